#pragma once
// A window onto a larger container. The view rectangle (0, 0)-(view size) is placed by its
// bottom-left corner (like every layer, the view ignores its anchor for its position); the
// container sits inside it with its bottom-left corner at the content offset. Offset (0, 0) shows
// the container's bottom-left corner in the view's bottom-left corner; offset (view - content)
// shows its top-right corner.
//
// The finger drags the container along the allowed direction; past an end it follows at half
// speed when bouncing (and springs back on release), or stops at the end otherwise. A quick release
// keeps it gliding and slowing down. The view claims a touch that begins inside its rectangle but
// never swallows it, so the listeners behind it (the screen's own, an outer scroll view) see the
// same touch. Drawing is clipped to the view rectangle (nested views intersect their clips).
//
// The content size is the container's size. Offsets set by code are kept as given (clamped to the
// ends only when not bouncing); nothing springs back until the next touch ends.
#include "engine/base/RefPtr.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/ScrollAxis.h"

namespace ke {

class ScrollView;

// Whether a design-space point lies inside the view rectangle of every clipping scroll view above
// `node`: what is scrolled out of sight takes no touches.
bool insideScrollViewClips(const Node* node, Vec2 worldPoint);

// Told whenever the content offset changes (drag, glide, spring back, animation or code).
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
  // There is no zooming; kept so delegates can share one shape with other views.
  virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer {
 public:
  ScrollView() { addRole(Role::ScrollView); }
  static constexpr float kAnimatedOffsetDuration = 0.15f;

  // Autoreleased. Without a container the view makes an empty node as its container.
  static ScrollView* create(Size viewSize, Node* container = nullptr);
  bool init() override;

  void setViewSize(Size size);
  Size viewSize() const { return viewSize_; }
  // The new container replaces (and removes) the old one; it is placed at offset (0, 0).
  void setContainer(Node* container);
  Node* container() const { return container_; }
  // Sets the container's content size (the scrollable extent). No offset changes.
  void setContentSize(Size size) override;

  void setDirection(ScrollDirection direction) { direction_ = direction; }
  ScrollDirection direction() const { return direction_; }
  void setBounceable(bool bounce);
  bool isBounceable() const { return bounce_; }
  void setClipping(bool clip) { clipping_ = clip; }
  bool isClipping() const { return clipping_; }
  // Off: the view claims no touches and lets go of the one it follows (springing back if past an
  // end, no glide).
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }  // not owned
  ScrollViewDelegate* delegate() const { return delegate_; }

  Vec2 contentOffset() const;
  // At once, or animated over kAnimatedOffsetDuration. Stops any glide or earlier animation.
  void setContentOffset(Vec2 offset, bool animated = false);
  // Moves there evenly over `seconds` (at once when seconds <= 0).
  void animateContentOffset(Vec2 offset, float seconds);
  // The offsets that show the top-right (min) and bottom-left (max) ends of the content. When the
  // content is shorter than the view, the resting offset shows its top (vertical) or left edge.
  Vec2 minContentOffset() const;
  Vec2 maxContentOffset() const;

  bool isDragging() const { return dragging_; }
  // Gliding, springing back or animating.
  bool isScrolling() const;
  // Ends every motion where it stands.
  void stopScrolling();
  // The view rectangle in design (world) space.
  Rect viewRectInWorld() const;

  TouchListener* touchListener() const { return listener_.get(); }
  // The view's touch handling; other screens may call these directly to forward a touch.
  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);

  void update(float dt) override;
  void onEnter() override;
  void onExit() override;
  void visit(Renderer& renderer, const Affine& parentWorld, const DrawTint& parentTint) override;

 private:
  void refreshBounds();
  void applyOffset(bool notify);
  bool moves(bool xAxis) const;

  Size viewSize_;
  Node* container_ = nullptr;  // a child, kept by the tree
  ScrollDirection direction_ = ScrollDirection::Both;
  bool bounce_ = true;
  bool clipping_ = true;
  bool touchEnabled_ = true;
  bool dragging_ = false;
  ScrollViewDelegate* delegate_ = nullptr;
  RefPtr<TouchListener> listener_;
  ScrollAxis x_, y_;
  Vec2 shown_;  // the offset the container was last put at

  struct Tween {
    bool active = false;
    Vec2 from, to;
    float duration = 0, time = 0;
  } tween_;
};

}  // namespace ke
