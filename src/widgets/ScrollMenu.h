#pragma once
// A menu that lies inside a scroll view. It does not swallow touches, so the scroll view behind it
// follows the same finger, and a touch that has been dragged 10 points or more (measured between
// view locations) activates nothing when it is lifted.
#include <initializer_list>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/widgets/Menu.h"

class ScrollMenu : public ke::Menu {
 public:
  static constexpr float kDragDistance = 10.0f;

  static ScrollMenu* create(std::initializer_list<ke::MenuItem*> items);
  static ScrollMenu* createWithItems(ke::MenuItem* firstItem, const std::vector<ke::MenuItem*>& rest);
  static ScrollMenu* createWithArray(const std::vector<ke::MenuItem*>& items);
  bool initWithArray(const std::vector<ke::MenuItem*>& items);

  bool onTouchBegan(const ke::Touch& touch) override;
  void onTouchMoved(const ke::Touch& touch) override;
  void onTouchEnded(const ke::Touch& touch) override;
  void onTouchCancelled(const ke::Touch& touch) override;

  bool moved = false;
  ke::Vec2 touchStartLocation;
};
