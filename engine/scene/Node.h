#pragma once
// The scene-graph node: a transform (position, anchor, size, scale, rotation, skew), visibility,
// opacity and colour (optionally cascading to the children), children ordered by z, actions,
// per-frame updates and input listeners.
//
// Transform: the anchor point (fractions of the content size) is the point that sits at
// `position` and about which the node scales and rotates. With ignoreAnchorPointForPosition the
// bottom-left corner sits at `position` instead (rotation and scale still turn about the anchor).
// Rotation is in degrees, clockwise on screen.
//
// Drawing order: children by z-order, equal z in the order they were added (or last re-ordered);
// children with negative z are drawn before their parent, the rest after.
//
// Lifetime: the parent keeps a reference to each child. Removing a child "with clean-up" also
// stops its actions, per-frame updates and listeners (recursively).
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace ke {

class Action;
class BackKeyListener;
class Renderer;
class SceneRunner;
class Touch;
class TouchListener;

// The node's displayed colour and opacity as handed down while drawing.
struct DrawTint {
  Color3B color;
  uint8_t opacity = 255;
};

// new T(args...), init(), autorelease: the body of a static create(). Null when init fails (the
// half-made object is destroyed).
template <class T, class... Args>
T* createNode(Args&&... args) {
  T* node = new (std::nothrow) T(std::forward<Args>(args)...);
  if (!node) return nullptr;
  if (!node->init()) {
    node->release();
    return nullptr;
  }
  node->autorelease();
  return node;
}

class Node : public Ref {
 public:
  static constexpr int kNoTag = -1;

  static Node* create();  // autoreleased; null when init fails
  Node();
  ~Node() override;
  // Subclasses build themselves here; false means creation failed.
  virtual bool init();

  // --- geometry ---
  void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  Vec2 position() const { return position_; }
  float positionX() const { return position_.x; }
  float positionY() const { return position_.y; }

  virtual void setAnchorPoint(Vec2 anchor);
  Vec2 anchorPoint() const { return anchor_; }
  Vec2 anchorPointInPoints() const {
    const Size size = contentSize();
    return {anchor_.x * size.width, anchor_.y * size.height};
  }
  virtual void setContentSize(Size size);
  Size contentSize() const {
    if (sizePending_) measurePendingSize();
    return size_;
  }

  void setScale(float s) {
    setScaleX(s);
    setScaleY(s);
  }
  void setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
  }
  void setScaleX(float s);
  void setScaleY(float s);
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  float scale() const { return scaleX_; }  // meaningful when x and y are equal
  void setRotation(float degreesClockwise);
  float rotation() const { return rotation_; }
  void setSkewX(float degrees);
  void setSkewY(float degrees);
  float skewX() const { return skewX_; }
  float skewY() const { return skewY_; }
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool ignoresAnchorPointForPosition() const { return ignoreAnchor_; }

  // Parent space <-> node space.
  Affine nodeToParentTransform() const;
  Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
  // Design (world) space <-> node space, through every ancestor.
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The same, measured from the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
  Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch& touch) const;
  // The content rectangle carried into the parent's space (axis-aligned bounds).
  Rect boundingBox() const;
  // Whether a design-space point falls on the content rectangle.
  bool hitTest(Vec2 worldPoint) const;

  // --- look ---
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  // Visible itself and every ancestor visible.
  bool isVisibleInTree() const;
  virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  uint8_t opacity() const { return opacity_; }
  virtual void setColor(Color3B color) { color_ = color; }
  Color3B color() const { return color_; }
  // With cascading on, a node's opacity (colour) multiplies into its children's.
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // What is drawn: own values times those cascaded from the ancestors.
  uint8_t displayedOpacity() const;
  Color3B displayedColor() const;

  // --- tree ---
  void addChild(Node* child);  // keeps the child's z-order
  void addChild(Node* child, int zOrder);
  void addChild(Node* child, int zOrder, int tag);
  void addChild(Node* child, int zOrder, const std::string& name);
  void removeChild(Node* child, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void reorderChild(Node* child, int zOrder);
  void setLocalZOrder(int zOrder);
  int localZOrder() const { return zOrder_; }
  Node* parent() const { return parent_; }
  // In drawing order once the node has been drawn or sortChildren() called; else in insertion order.
  const std::vector<Node*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Node* childByTag(int tag) const;
  Node* childByName(const std::string& name) const;
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& name() const { return name_; }
  // Orders children by (z, arrival).
  void sortChildren();

  // --- lifecycle (the scene runner calls these down the tree) ---
  // The node joined the running scene: actions and updates start to run.
  virtual void onEnter();
  // The scene's fade-in ended (at once for the first scene, or for nodes added later).
  virtual void onEnterTransitionFinished();
  // The scene is about to be replaced: its fade-out starts.
  virtual void onExitTransitionStarted();
  // The node left the running scene.
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Stops actions, updates and listeners of this node and all below it.
  virtual void cleanup();

  // --- actions ---
  // Runs an action on this node (it starts stepping with the next frame while the node is
  // running). An action already running elsewhere is copied. Returns the action that runs.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* actionByTag(int tag) const;
  size_t runningActionCount() const;

  // --- per-frame work (runs only while the node is running, in the order scheduled) ---
  // Calls update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  bool isUpdateScheduled() const;
  virtual void update(float dt);
  // Calls `fn` every `interval` seconds (0: every frame), `repeat` extra times after the first
  // (-1: forever), the first time after `delay`. A key already in use is replaced.
  void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0.0f, int repeat = -1,
                float delay = 0.0f);
  void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAll();  // update() included

  // --- input ---
  // The node keeps the listener; it hears touches while this node is running and visible.
  void addTouchListener(TouchListener* listener);
  void removeTouchListener(TouchListener* listener);
  void addBackKeyListener(BackKeyListener* listener);
  void removeBackKeyListener(BackKeyListener* listener);
  void removeAllListeners();
  const std::vector<RefPtr<TouchListener>>& touchListeners() const { return touchListeners_; }
  const std::vector<RefPtr<BackKeyListener>>& backKeyListeners() const { return backKeyListeners_; }
  // Touch and back-key listeners of this node and every node below it: the input router skips a
  // subtree without any (a battle's thousand units) instead of walking it for every touch.
  size_t listenersInSubtree() const { return listenersBelow_; }

  // --- drawing ---
  // Draws this node and its subtree. `parentWorld` is the parent's node->design transform and
  // `parentTint` what the parent cascades down (white/255 when it does not cascade). Invisible
  // nodes draw nothing. Override to wrap the children (clipping) or to draw them differently.
  virtual void visit(Renderer& renderer, const Affine& parentWorld, const DrawTint& parentTint);
  // Draws this node alone; `world` is its node->design transform, `tint` its displayed values.
  virtual void draw(Renderer& renderer, const Affine& world, const DrawTint& tint);
  // Draws the subtree as it stands in the scene (ancestors' transforms and cascades applied),
  // e.g. into a render target.
  void visitInPlace(Renderer& renderer);

  // What a few kinds of node are, told without a dynamic_cast: finding a node's scene, the scroll
  // views above a menu and a menu's items are asked on every touch and every action started.
  enum class Role : uint8_t { Scene = 1, ScrollView = 2, MenuItem = 4 };
  bool hasRole(Role role) const { return (roles_ & static_cast<uint8_t>(role)) != 0; }

 protected:
  // Set by the constructor of the class that plays the role.
  void addRole(Role role) { roles_ |= static_cast<uint8_t>(role); }
  // For a node whose size is costly to know (a label's text layout): the size is worked out by
  // measure() the first time anything reads it (drawing, a bounding box, a hit test, a caller),
  // so a node that nobody reads or draws never pays for it.
  void markSizePending() {
    sizePending_ = true;
    transformDirty_ = true;
  }
  bool sizePending() const { return sizePending_; }
  // Works the size out and sets it (setContentSize); called once per markSizePending.
  virtual void measure() {}
  // The tint this node hands its children.
  DrawTint childTint(const DrawTint& own) const;
  // Visits children with z < 0, draws self, visits the rest.
  void visitChildrenAround(Renderer& renderer, const Affine& world, const DrawTint& tint);

 private:
  // The runner of this node's scene (the context's while the node is in no running scene).
  SceneRunner& runner() const;
  void insertChild(Node* child, int zOrder);
  void detachChild(size_t index, bool cleanup);
  void markTransformDirty() { transformDirty_ = true; }
  void measurePendingSize() const;

  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skewX_ = 0, skewY_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = false, cascadeColor_ = false;
  int zOrder_ = 0;
  uint64_t arrival_ = 0;
  int tag_ = kNoTag;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;  // each retained
  bool childrenSorted_ = true;
  bool running_ = false;
  bool transitionFinished_ = false;
  bool hasSchedules_ = false;
  uint8_t roles_ = 0;
  friend class Scheduler;
  mutable bool transformDirty_ = true;
  mutable bool sizePending_ = false;
  mutable Affine localTransform_;
  std::vector<RefPtr<TouchListener>> touchListeners_;
  std::vector<RefPtr<BackKeyListener>> backKeyListeners_;
  size_t listenersBelow_ = 0;
  // Adds to the listener count of this node and of every ancestor.
  void countListeners(std::ptrdiff_t change);
};

}  // namespace ke
