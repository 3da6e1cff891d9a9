/*
 * Shows a movable part of a larger container and turns touches, glides and timed moves into one
 * content offset. The two ScrollAxis members hold that offset: the touch handlers feed them finger
 * travel, update() advances them or the running tween, and applyOffset() carries the result to the
 * container and the delegate. The dragging_ flag ties a touch sequence together, so moves and ends
 * without an accepted begin do nothing. Bounds are worked out again as touches and frames arrive,
 * because the container can be resized or scaled without the view being told.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>

#include "engine/backend/Renderer.h"

namespace ke {

// init() has already installed an empty container, so one passed in here replaces it. A failed
// init deletes the view and gives null.
ScrollView* ScrollView::create(Size viewSize, Node* container) {
  auto* view = new (std::nothrow) ScrollView();
  if (!view || !view->init()) {
    delete view;
    return nullptr;
  }
  view->setViewSize(viewSize);
  if (container) view->setContainer(container);
  view->autorelease();
  return view;
}

bool ScrollView::init() {
  if (!Layer::init()) return false;
  // Taken before setContainer(), which overwrites the view's own content size with the
  // container's.
  viewSize_ = contentSize();
  Node* container = Node::create();
  if (!container) return false;
  setContainer(container);
  listener_ = TouchListener::create();
  if (!listener_) return false;
  listener_->setSwallowTouches(false);
  listener_->onBegan = [this](const Touch& t) { return onTouchBegan(t); };
  listener_->onMoved = [this](const Touch& t) { onTouchMoved(t); };
  listener_->onEnded = [this](const Touch& t) { onTouchEnded(t); };
  listener_->onCancelled = [this](const Touch& t) { onTouchCancelled(t); };
  addTouchListener(listener_.get());
  x_.setBounce(bounce_);
  y_.setBounce(bounce_);
  scheduleUpdate();
  return true;
}

void ScrollView::onEnter() {
  Layer::onEnter();
  // A view taken out with clean-up and added again gets its updates and listener back.
  if (!isUpdateScheduled()) scheduleUpdate();
  // The list is searched first, so a listener that is still registered is not added twice.
  if (listener_) {
    bool present = false;
    for (const auto& l : touchListeners()) present = present || l.get() == listener_.get();
    if (!present) addTouchListener(listener_.get());
  }
}

// A drag left open here would keep dragging_ set, and onTouchBegan() would then refuse every later
// touch.
void ScrollView::onExit() {
  if (dragging_) {
    dragging_ = false;
    x_.cancel();
    y_.cancel();
  }
  Layer::onExit();
}

void ScrollView::setViewSize(Size size) {
  viewSize_ = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
  refreshBounds();
}

void ScrollView::setContainer(Node* container) {
  if (!container || container == container_) return;
  // Holds the new container through the removals below: its old parent, or the old container above
  // it, may have the last reference.
  RefPtr<Node> keep(container);
  if (container_) removeChild(container_, true);
  container_ = container;
  if (container_->parent()) container_->removeFromParent(false);
  // With the anchor out of play, the container's position is its bottom-left corner, which is what
  // the content offset means.
  container_->setIgnoreAnchorPointForPosition(true);
  container_->setAnchorPoint({0, 0});
  addChild(container_);
  // The base version is called on purpose: the override would hand the size straight back to the
  // container.
  Node::setContentSize(container_->contentSize());
  tween_.active = false;
  x_.jumpTo(0);
  y_.jumpTo(0);
  refreshBounds();
  // Places the container without telling the delegate.
  applyOffset(false);
}

void ScrollView::setContentSize(Size size) {
  Node::setContentSize(size);
  if (container_) container_->setContentSize(size);
  refreshBounds();
}

void ScrollView::setBounceable(bool bounce) {
  bounce_ = bounce;
  x_.setBounce(bounce);
  y_.setBounce(bounce);
}

void ScrollView::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  if (listener_) listener_->setEnabled(enabled);
  if (!enabled && dragging_) {
    dragging_ = false;
    x_.cancel();
    y_.cancel();
  }
}

// Uses the scaled content size. A view 100 wide over content 300 wide at scale 1 gives x the range
// -200 to 0.
void ScrollView::refreshBounds() {
  Size content = container_ ? container_->contentSize() : Size();
  float cw = content.width * (container_ ? container_->scaleX() : 1.0f);
  float ch = content.height * (container_ ? container_->scaleY() : 1.0f);
  // Horizontally a short content rests at its left edge; vertically at its top (lists read down).
  float xlo = viewSize_.width - cw;
  x_.setBounds(std::min(xlo, 0.0f), 0.0f);
  // For a view 100 high and content 40 high, lo is 60 and hi is 0; setBounds() reads that as the
  // single point 60, which puts the content's top at the view's top.
  y_.setBounds(viewSize_.height - ch, 0.0f);
}

Vec2 ScrollView::minContentOffset() const {
  Size content = container_ ? container_->contentSize() : Size();
  return {std::min(0.0f, viewSize_.width - content.width * (container_ ? container_->scaleX() : 1.0f)),
          viewSize_.height - content.height * (container_ ? container_->scaleY() : 1.0f)};
}

// With short content the lower end is above zero, so both ends give the same y.
Vec2 ScrollView::maxContentOffset() const {
  Vec2 lo = minContentOffset();
  return {0.0f, std::max(0.0f, lo.y)};
}

Vec2 ScrollView::contentOffset() const { return {x_.offset(), y_.offset()}; }

// shown_ is updated before the delegate is called, so a delegate that sets the offset again from
// its callback is compared with the current value, and setting the same offset ends there.
void ScrollView::applyOffset(bool notify) {
  Vec2 now = contentOffset();
  if (container_) container_->setPosition(now);
  bool changed = !(now == shown_);
  shown_ = now;
  if (notify && changed && delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    animateContentOffset(offset, kAnimatedOffsetDuration);
    return;
  }
  tween_.active = false;
  refreshBounds();
  x_.jumpTo(offset.x);
  y_.jumpTo(offset.y);
  applyOffset(true);
}

// The negated test also sends NaN to the immediate path, and keeps update() from dividing by a
// zero duration.
void ScrollView::animateContentOffset(Vec2 offset, float seconds) {
  if (!(seconds > 0)) {
    setContentOffset(offset, false);
    return;
  }
  refreshBounds();
  // halt() and not cancel(), which could start a spring back; the tween begins wherever the
  // content stands.
  x_.halt();
  y_.halt();
  tween_.active = true;
  tween_.from = contentOffset();
  tween_.to = offset;
  tween_.duration = seconds;
  tween_.time = 0;
}

bool ScrollView::isScrolling() const { return tween_.active || x_.moving() || y_.moving(); }

void ScrollView::stopScrolling() {
  tween_.active = false;
  x_.halt();
  y_.halt();
}

Rect ScrollView::viewRectInWorld() const {
  return nodeToWorldTransform().applyRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

// The walk starts at the parent, so a scroll view passed as `node` is not tested against its own
// rectangle. The cast relies on the ScrollView role being given only to ScrollView objects.
bool insideScrollViewClips(const Node* node, Vec2 worldPoint) {
  for (Node* n = node ? node->parent() : nullptr; n; n = n->parent()) {
    if (!n->hasRole(Node::Role::ScrollView)) continue;
    auto* outer = static_cast<ScrollView*>(n);
    if (outer->isClipping() && !outer->viewRectInWorld().containsPoint(worldPoint)) return false;
  }
  return true;
}

bool ScrollView::moves(bool xAxis) const {
  if (direction_ == ScrollDirection::Both) return true;
  return xAxis ? direction_ == ScrollDirection::Horizontal : direction_ == ScrollDirection::Vertical;
}

// A second finger is refused while one is followed. Both axes begin a drag even when only one may
// move, so a glide on either stops.
bool ScrollView::onTouchBegan(const Touch& touch) {
  if (!touchEnabled_ || !isVisibleInTree() || dragging_) return false;
  Vec2 p = touch.location();
  if (!viewRectInWorld().containsPoint(p) || !insideScrollViewClips(this, p)) return false;
  // A finger on a moving list stops it where it is.
  tween_.active = false;
  refreshBounds();
  x_.beginDrag();
  y_.beginDrag();
  dragging_ = true;
  return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
  if (!dragging_ || !touchEnabled_) return;
  // The finger's travel carried into the view's own space (the view may be scaled).
  Vec2 delta = worldToNodeTransform().applyVector(touch.location() - touch.previousLocation());
  // Travel is in view units by now: at a view scale of 2, a finger move of 10 shifts the content
  // by 5.
  refreshBounds();
  if (moves(true)) x_.dragBy(delta.x);
  if (moves(false)) y_.dragBy(delta.y);
  applyOffset(true);
}

// Only picks the next motion, a glide, a spring back or rest; update() carries it out.
void ScrollView::onTouchEnded(const Touch& touch) {
  if (!dragging_) return;
  (void)touch;
  dragging_ = false;
  refreshBounds();
  x_.endDrag();
  y_.endDrag();
}

void ScrollView::onTouchCancelled(const Touch& touch) {
  if (!dragging_) return;
  (void)touch;
  dragging_ = false;
  x_.cancel();
  y_.cancel();
}

// A running tween drives the offset alone and the axes are not stepped. Otherwise they are stepped
// even during a drag, since that is where finger travel becomes the release speed.
void ScrollView::update(float dt) {
  if (tween_.active) {
    tween_.time += dt;
    float t = std::min(1.0f, tween_.time / tween_.duration);
    Vec2 at = tween_.from + (tween_.to - tween_.from) * t;
    // Fixed steps that add up to the duration end on that step, whatever the float sum says.
    if (t >= 1.0f - 1e-4f) {
      tween_.active = false;
      at = tween_.to;
    }
    x_.jumpTo(at.x);
    y_.jumpTo(at.y);
    applyOffset(true);
    return;
  }
  refreshBounds();
  bool changed = x_.step(dt);
  // y_.step() stands first so that it runs even when x changed; the other way round, || would skip
  // it.
  changed = y_.step(dt) || changed;
  if (changed) applyOffset(true);
}

void ScrollView::visit(Renderer& renderer, const Affine& parentWorld, const DrawTint& parentTint) {
  if (!isVisible()) return;
  if (!clipping_) {
    Layer::visit(renderer, parentWorld, parentTint);
    return;
  }
  // Needed for the clip only. Layer::visit() is still given the parent's transform, and the clip
  // must be popped after it so that later siblings are not cut.
  Affine world = parentWorld * nodeToParentTransform();
  renderer.pushClip(world.applyRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
  Layer::visit(renderer, parentWorld, parentTint);
  renderer.popClip();
}

}  // namespace ke
