#pragma once
// The status panel: statistics of the current tower (coins earned, play time, floor reached) and
// of the whole game (coins, play time, heroes summoned, the highest floor, towers cleared). It
// starts hidden; the main screen shows it and refreshes it every frame while it is visible.
#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

class Game;

namespace ke {
class Label;
}

class StatusNode : public ke::Node {
 public:
  static StatusNode* create();
  void setup();
  void update();
  void show();
  void hide();

  // "h:mm:ss" of a number of seconds.
  static std::string timeText(int64_t seconds);

  Game* game = nullptr;
  ke::Label* towerCoinValue = nullptr;
  ke::Label* towerTimeValue = nullptr;
  ke::Label* towerFloorValue = nullptr;
  ke::Label* totalCoinValue = nullptr;
  ke::Label* totalTimeValue = nullptr;
  ke::Label* heroCountValue = nullptr;
  ke::Label* topFloorValue = nullptr;
  ke::Label* clearCountValue = nullptr;

 private:
  using ke::Node::update;
  // A name at `at` with its value 380 to the right; returns the value label.
  ke::Label* addRow(const std::string& name, const std::string& placeholder, ke::Vec2 at, bool coin);
};
