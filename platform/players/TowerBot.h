#pragma once
// A player for engineers and long runs: keeps the highest reached floor a third of the way up the
// screen and taps it every 0.4 s, straight into the tower (no touch routing, no panels).
#include <functional>

#include "engine/scene/Node.h"

namespace ke {
class ScrollView;
}
class Tower;

class TowerBot : public ke::Node {
 public:
  static TowerBot* create(Tower* tower, ke::ScrollView* scrollView);
  bool setup(Tower* tower, ke::ScrollView* scrollView);
  void update(float dt) override;

  // What the shell does before each tap to close what covers the tower (an interstitial the
  // platform shows over the screen); none by default.
  static void setCoverCloser(std::function<void()> closer);

  // One frame of play; `timer` carries the time since the last tap.
  static void playStep(Tower* tower, ke::ScrollView* scrollView, float dt, float& timer);

  Tower* tower = nullptr;
  ke::ScrollView* scrollView = nullptr;
  float tapTimer = 0;
};
