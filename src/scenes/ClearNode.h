#pragma once
// The tower-clear sequence over the main screen. Filled in by the scenes' own work; for now a node
// that never asks for a tap.
#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"

namespace ke {
class ScrollView;
}
class Tower;

class ClearNode : public ke::Layer {
 public:
  static ClearNode* create(Tower* tower, ke::ScrollView* scrollView, float roofY);
  bool setup(Tower* tower, ke::ScrollView* scrollView, float roofY);

  void prepareToShowClear();
  bool onTouchBegan(const ke::Touch& touch);

  bool isTalking = false;
  bool isEndingStory = false;
  Tower* tower = nullptr;
  ke::ScrollView* scrollView = nullptr;
  float roofY = 0;
};
