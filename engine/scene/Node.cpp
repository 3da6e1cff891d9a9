/*
 * Links nodes into a tree, tells them when they join or leave the running scene, works out their
 * transforms and tints, and draws them in z order. Actions and timed calls are passed on to the
 * runner found from the root of the tree. Geometry and order setters only mark cached results as
 * stale; the next read or draw brings them up to date. A child is linked before it is told to
 * enter, and is unlinked only after its exit and clean-up, so its callbacks can still reach the
 * scene.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/app/SceneRunner.h"
#include "engine/backend/Renderer.h"
#include "engine/base/Assert.h"
#include "engine/event/BackKeyListener.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Scene.h"

namespace ke {
namespace {

// One counter serves all nodes, so a later stamp is larger whichever parent it is for. It is a
// plain static without locking, so nodes must be made and added on one thread.
uint64_t nextArrival() {
  static uint64_t counter = 0;
  return ++counter;
}

// Copies the children with a reference each, so a callback that changes the tree cannot pull
// a node out from under the loop.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
  return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node* Node::create() { return createNode<Node>(); }

Node::Node() : arrival_(nextArrival()) {}

// Children get no exit or clean-up call here. Each loses its parent pointer before the release,
// because a child that someone else still holds lives on and must not point at a dead node.
Node::~Node() {
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  // A node released while the engine shuts down finds no runner and has nothing to unschedule.
  if (hasSchedules_) {
    EngineContext* c = EngineContext::find();
    if (SceneRunner* r = c ? c->peek<SceneRunner>() : nullptr) r->scheduler().unscheduleAll(this);
  }
}

bool Node::init() { return true; }

// Climbs to the root on each call, so the cost grows with the depth of the node. The role flag is
// what makes the static_cast to Scene valid, so only a Scene may carry it.
SceneRunner& Node::runner() const {
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  if (root->hasRole(Role::Scene)) {
    if (SceneRunner* r = static_cast<const Scene*>(root)->runner()) return *r;
  }
  // Not (yet) in a running scene: the runner of the engine context, which runs it once it is.
  return context().runner();
}

// --- geometry ---

void Node::setPosition(Vec2 position) {
  position_ = position;
  markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
  anchor_ = anchor;
  markTransformDirty();
}

// Clearing the pending flag lets an explicit size win over a measurement that has not run yet.
// measure() also delivers its result through here.
void Node::setContentSize(Size size) {
  sizePending_ = false;
  size_ = size;
  markTransformDirty();
}

void Node::measurePendingSize() const {
  // Must be cleared before measure(): a contentSize() call made inside it would otherwise start
  // measuring again without end.
  sizePending_ = false;
  // Reading a size is a const question; working it out is the node's own business.
  const_cast<Node*>(this)->measure();
}

void Node::setScaleX(float s) {
  scaleX_ = s;
  markTransformDirty();
}

void Node::setScaleY(float s) {
  scaleY_ = s;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  markTransformDirty();
}

void Node::setSkewX(float degrees) {
  skewX_ = degrees;
  markTransformDirty();
}

void Node::setSkewY(float degrees) {
  skewY_ = degrees;
  markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchor_ = ignore;
  markTransformDirty();
}

// The factors act on a point from right to left: anchor to origin, scale, skew, rotate, move. With
// size 100x50, anchor (0.5, 0.5), scale 2 and position (200, 100), the corner (0, 0) becomes (-50,
// -25), then (-100, -50), then (100, 50), while the anchor point (50, 25) lands on the position
// itself.
Affine Node::nodeToParentTransform() const {
  if (!transformDirty_) return localTransform_;
  // May run a pending measure(), which marks the transform dirty again, so the dirty flag can only
  // be cleared at the end.
  Vec2 ap = anchorPointInPoints();
  Vec2 pos = position_;
  // Cancels the anchor shift applied last below, so an unscaled, unrotated node has its
  // bottom-left corner at the position.
  if (ignoreAnchor_) pos += ap;
  Affine m = Affine::translation(pos.x, pos.y);
  if (rotation_ != 0) m = m * Affine::rotation(rotation_);
  if (skewX_ != 0 || skewY_ != 0) {
    constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
    Affine skew{1, std::tan(skewY_ * kRad), std::tan(skewX_ * kRad), 1, 0, 0};
    m = m * skew;
  }
  if (scaleX_ != 1 || scaleY_ != 1) m = m * Affine::scaling(scaleX_, scaleY_);
  if (ap.x != 0 || ap.y != 0) m = m * Affine::translation(-ap.x, -ap.y);
  localTransform_ = m;
  transformDirty_ = false;
  return m;
}

// Only the local transforms are cached, not this product, so moving a parent needs no invalidation
// of the nodes below it.
Affine Node::nodeToWorldTransform() const {
  Affine m = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
  return m;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
  return convertToNodeSpace(worldPoint) - anchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
  return convertToWorldSpace(nodePoint + anchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.location()); }

Rect Node::boundingBox() const {
  const Size size = contentSize();
  return nodeToParentTransform().applyRect(Rect(0, 0, size.width, size.height));
}

// A zero scale on the node or an ancestor makes the determinant 0; such a node covers no area and
// has no inverse, so it is never hit. Visibility is not considered here.
bool Node::hitTest(Vec2 worldPoint) const {
  if (worldToNodeTransform().determinant() == 0) return false;
  if (nodeToWorldTransform().determinant() == 0) return false;
  const Size size = contentSize();
  return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

// --- look ---

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

// The parent's flag decides, not the node's own, and the climb stops at the first parent that does
// not cascade. A node at 128 under a cascading parent at 128 shows at about 64.
uint8_t Node::displayedOpacity() const {
  uint8_t value = opacity_;
  if (parent_ && parent_->cascadeOpacity_) value = multiplyChannel(value, parent_->displayedOpacity());
  return value;
}

Color3B Node::displayedColor() const {
  Color3B value = color_;
  if (parent_ && parent_->cascadeColor_) value = multiply(value, parent_->displayedColor());
  return value;
}

// --- tree ---

void Node::addChild(Node* child) { insertChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) { insertChild(child, zOrder); }

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) return insertChild(child, zOrder);
  // Set before the insertion, since that may call onEnter(), which can then already see the tag.
  child->tag_ = tag;
  insertChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder, const std::string& name) {
  if (!child) return insertChild(child, zOrder);
  child->name_ = name;
  insertChild(child, zOrder);
}

// Refusing ancestors keeps the tree free of cycles, which would make every walk up the parents
// endless. All links, stamps and counts are in place before onEnter() runs, because that callback
// may look up the runner or change the tree.
void Node::insertChild(Node* child, int zOrder) {
  // Each of these is a mistake of the caller; a release build leaves the tree as it was.
  if (!KE_ASSERT(child, "Node: addChild of a null node ignored")) return;
  if (!KE_ASSERT(child != this, "Node: a node cannot be its own child")) return;
  if (!KE_ASSERT(!child->parent_, "Node: addChild of a node that already has a parent ignored")) return;
  for (const Node* p = parent_; p; p = p->parent_) {
    if (!KE_ASSERT(p != child, "Node: addChild of an ancestor ignored")) return;
  }
  child->retain();
  child->parent_ = this;
  child->zOrder_ = zOrder;
  // A fresh stamp puts the child after its siblings of equal z, even if it was created before
  // them.
  child->arrival_ = nextArrival();
  children_.push_back(child);
  childrenSorted_ = false;
  if (child->listenersBelow_) countListeners(static_cast<std::ptrdiff_t>(child->listenersBelow_));
  if (running_) {
    // onEnter() may remove the child and drop the parent's reference; this one keeps it alive for
    // the check that follows.
    RefPtr<Node> keep(child);
    child->onEnter();
    if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionFinished();
  }
}

// The index must be valid. Callbacks and clean-up run while the child is still linked, so runner()
// finds the scene that holds its actions and schedules.
void Node::detachChild(size_t index, bool cleanup) {
  RefPtr<Node> child(children_[index]);
  if (child->running_) {
    child->onExitTransitionStarted();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The callbacks above may have changed the list; find the child again.
  auto it = std::find(children_.begin(), children_.end(), child.get());
  // A callback has already removed the child, and that inner call gave back the parent's
  // reference; going on would release it twice.
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  // Takes off whatever listeners are left in the subtree; after a clean-up this is normally zero.
  if (child->listenersBelow_) countListeners(-static_cast<std::ptrdiff_t>(child->listenersBelow_));
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  // Last first, from a copy: a child's exit may change the list (even add a child back).
  std::vector<RefPtr<Node>> all = snapshot(children_);
  for (auto c = all.rbegin(); c != all.rend(); ++c) removeChild(c->get(), cleanup);
}

// The parent may hold the last reference, in which case this node is deleted before the call
// returns. A caller that goes on using it needs a reference of its own.
void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(childByTag(tag), cleanup); }

// The new stamp moves the child behind its equals in the list, and so in front of them on screen,
// even when its z stays the same.
void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->parent_ != this) return;
  child->zOrder_ = zOrder;
  child->arrival_ = nextArrival();
  childrenSorted_ = false;
}

void Node::setLocalZOrder(int zOrder) {
  if (parent_) {
    parent_->reorderChild(this, zOrder);
  } else {
    zOrder_ = zOrder;
  }
}

// Looks at direct children only and returns the first match in list order, which a sort can
// change. Untagged children all carry kNoTag, so asking for that finds the first of them.
Node* Node::childByTag(int tag) const {
  for (Node* c : children_) {
    if (c->tag_ == tag) return c;
  }
  return nullptr;
}

Node* Node::childByName(const std::string& name) const {
  for (Node* c : children_) {
    if (c->name_ == name) return c;
  }
  return nullptr;
}

// Sorting waits until the order is needed, so many additions cost one sort. Children with (z,
// arrival) of (0, 5), (0, 7) and (-1, 9) end up as 9, 5, 7.
void Node::sortChildren() {
  if (childrenSorted_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* x, const Node* y) {
    if (x->zOrder_ != y->zOrder_) return x->zOrder_ < y->zOrder_;
    return x->arrival_ < y->arrival_;
  });
  childrenSorted_ = true;
}

// --- lifecycle ---

void Node::onEnter() {
  // Set before the children are told, so a node added by one of their callbacks is entered by
  // insertChild(). The running_ test in the loop then keeps a child from being entered twice.
  running_ = true;
  for (auto& c : snapshot(children_)) {
    if (c->parent_ == this && !c->running_) c->onEnter();
  }
}

void Node::onEnterTransitionFinished() {
  transitionFinished_ = true;
  for (auto& c : snapshot(children_)) {
    if (c->parent_ == this) c->onEnterTransitionFinished();
  }
}

void Node::onExitTransitionStarted() {
  for (auto& c : snapshot(children_)) {
    if (c->parent_ == this) c->onExitTransitionStarted();
  }
}

void Node::onExit() {
  // Cleared first, so a child added by an exit callback is not entered. Actions, schedules and
  // listeners stay in place; only cleanup() drops them.
  running_ = false;
  transitionFinished_ = false;
  for (auto& c : snapshot(children_)) {
    if (c->parent_ == this && c->running_) c->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  removeAllListeners();
  for (auto& c : snapshot(children_)) c->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
  if (!KE_ASSERT(action, "Node: runAction of a null action ignored")) return nullptr;
  // The caller's action keeps running where it is and a copy starts here, so later calls such as
  // stopAction() need the returned pointer, not the one passed in.
  if (action->isRunning()) action = action->clone();
  runner().actions().add(action, this);
  return action;
}

void Node::stopAllActions() { runner().actions().removeAllFrom(this); }

void Node::stopAction(Action* action) {
  if (action && action->target() == this) runner().actions().remove(action);
}

void Node::stopActionByTag(int tag) { runner().actions().removeByTag(tag, this); }

Action* Node::actionByTag(int tag) const { return runner().actions().findByTag(tag, this); }

size_t Node::runningActionCount() const { return runner().actions().countFor(this); }

// --- per-frame work ---

void Node::scheduleUpdate() { runner().scheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() {
  // The flag saves the climb to the root for nodes that have nothing scheduled. This class only
  // reads it; Scheduler has access as a friend.
  if (hasSchedules_) runner().scheduler().unscheduleUpdate(this);
}

bool Node::isUpdateScheduled() const { return hasSchedules_ && runner().scheduler().isUpdateScheduled(this); }

void Node::update(float) {}

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval, int repeat,
                    float delay) {
  runner().scheduler().schedule(this, key, std::move(fn), interval, repeat, delay);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
  // Zero extra repeats means a single call, so the interval of 0 never matters. The key is shared
  // with schedule(), and reusing one replaces the earlier entry.
  schedule(key, std::move(fn), 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) {
  if (hasSchedules_) runner().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
  return hasSchedules_ && runner().scheduler().isScheduled(this, key);
}

void Node::unscheduleAll() {
  if (hasSchedules_) runner().scheduler().unscheduleAll(this);
}

// --- input ---

void Node::addTouchListener(TouchListener* listener) {
  if (!listener) return;
  for (auto& l : touchListeners_) {
    // Adding the same listener again changes nothing, so it is held and counted once and one
    // removal is enough.
    if (l.get() == listener) return;
  }
  touchListeners_.emplace_back(listener);
  countListeners(1);
}

void Node::removeTouchListener(TouchListener* listener) {
  const size_t removed =
      std::erase_if(touchListeners_, [&](const RefPtr<TouchListener>& l) { return l.get() == listener; });
  if (removed) countListeners(-static_cast<std::ptrdiff_t>(removed));
}

void Node::addBackKeyListener(BackKeyListener* listener) {
  if (!listener) return;
  for (auto& l : backKeyListeners_) {
    if (l.get() == listener) return;
  }
  backKeyListeners_.emplace_back(listener);
  countListeners(1);
}

void Node::removeBackKeyListener(BackKeyListener* listener) {
  const size_t removed =
      std::erase_if(backKeyListeners_, [&](const RefPtr<BackKeyListener>& l) { return l.get() == listener; });
  if (removed) countListeners(-static_cast<std::ptrdiff_t>(removed));
}

void Node::removeAllListeners() {
  // Counted before the lists are emptied, so the ancestors can be corrected in a single walk.
  const size_t removed = touchListeners_.size() + backKeyListeners_.size();
  touchListeners_.clear();
  backKeyListeners_.clear();
  if (removed) countListeners(-static_cast<std::ptrdiff_t>(removed));
}

// Keeps each node's count equal to its own listeners plus those of its children's subtrees.
// Attaching a subtree with 3 listeners adds 3 to this node and to each ancestor; a change that
// skipped this would make the input router pass over live listeners or walk empty subtrees.
void Node::countListeners(std::ptrdiff_t change) {
  for (Node* n = this; n; n = n->parent_)
    n->listenersBelow_ = static_cast<size_t>(static_cast<std::ptrdiff_t>(n->listenersBelow_) + change);
}

// --- drawing ---

DrawTint Node::childTint(const DrawTint& own) const {
  DrawTint t;
  if (cascadeColor_) t.color = own.color;
  if (cascadeOpacity_) t.opacity = own.opacity;
  return t;
}

// The parent's world transform and tint come in ready-made, so drawing a tree costs one
// multiplication per node instead of a climb to the root for each.
void Node::visit(Renderer& renderer, const Affine& parentWorld, const DrawTint& parentTint) {
  if (!visible_) return;
  Affine world = parentWorld * nodeToParentTransform();
  DrawTint tint{multiply(color_, parentTint.color), multiplyChannel(opacity_, parentTint.opacity)};
  visitChildrenAround(renderer, world, tint);
}

void Node::visitChildrenAround(Renderer& renderer, const Affine& world, const DrawTint& tint) {
  if (children_.empty()) {
    draw(renderer, world, tint);
    return;
  }
  // The loops below rely on ascending z: with z of -1, 0 and 3, the first stops at index 1, the
  // node draws itself, and the second draws the other two.
  sortChildren();
  DrawTint down = childTint(tint);
  size_t i = 0;
  // Drawing must not change the tree, but a careless draw() might; index checks keep it safe.
  for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, world, down);
  draw(renderer, world, tint);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, down);
}

void Node::draw(Renderer&, const Affine&, const DrawTint&) {}

// Rebuilds from the ancestors what a normal visit would have been handed. The parent's tint goes
// through childTint(), so a parent that does not cascade leaves the subtree untinted. Hidden
// ancestors do not stop the drawing; only this node's own visibility and that of the nodes below
// it count.
void Node::visitInPlace(Renderer& renderer) {
  Affine parentWorld;
  DrawTint parentTint;
  if (parent_) {
    parentWorld = parent_->nodeToWorldTransform();
    parentTint = parent_->childTint({parent_->displayedColor(), parent_->displayedOpacity()});
  }
  visit(renderer, parentWorld, parentTint);
}

}  // namespace ke
