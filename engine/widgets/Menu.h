#pragma once
// A layer of menu items. A touch that lands on an enabled, visible item is claimed and the item is
// selected while the finger is on it; the item is activated when the finger is lifted over it. A
// release elsewhere, a cancelled touch, or a menu disabled half-way activates nothing.
//
// By default the menu swallows the touches it claims. Subclasses may turn that off (a menu that
// lies in a scroll view lets the view see the same touch) and override the touch handlers, calling
// these for the ordinary handling.
#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/MenuItem.h"

namespace ke {

class Menu : public Layer {
 public:
  static Menu* create();  // autoreleased, empty
  static Menu* create(std::initializer_list<MenuItem*> items);
  static Menu* createWithItems(const std::vector<MenuItem*>& items);

  // Layer set-up, items added as children with z-order 0, 1, 2 ... in list order (null items are
  // skipped), enabled, nothing selected, cascading colour and opacity, and the touch listener.
  // Like every layer it covers the visible area; place it at (0, 0) to keep item positions in
  // screen coordinates.
  virtual bool initWithItems(const std::vector<MenuItem*>& items);
  bool init() override { return initWithItems({}); }

  void addItem(MenuItem* item);
  void addItem(MenuItem* item, int zOrder);

  // A disabled menu claims no touches; disabling it during a touch drops that touch unactivated.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setSwallowTouches(bool swallow);
  bool swallowsTouches() const;

  MenuItem* selectedItem() const { return selected_.get(); }
  bool isTracking() const { return tracking_; }
  // The front-most enabled, visible item under a design-space point, or null.
  MenuItem* itemAt(Vec2 worldPoint) const;

  TouchListener* touchListener() const { return listener_.get(); }

  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);

  // A menu taken out with clean-up and added again gets its listener back.
  void onEnter() override;
  void onExit() override;

 private:
  void reset();

  RefPtr<TouchListener> listener_;
  RefPtr<MenuItem> selected_;  // kept even if it leaves the menu mid-touch
  bool enabled_ = true;
  bool tracking_ = false;
};

}  // namespace ke
