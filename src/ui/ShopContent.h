#pragma once
// The magic shop's list: thirteen magics, five summons and the reset magic. Filled in by the shop
// panel's own work; for now an empty list.
#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"

class ShopContent : public ke::Layer {
 public:
  static ShopContent* create();

  void update(float dt) override;
  bool onTouchBegan(const ke::Touch& touch);
  void onTouchMoved(const ke::Touch& touch);
  void onTouchEnded(const ke::Touch& touch);
  void setTouchEnable(bool on);
};
