#pragma once
// A hired companion of job 0-8; it appears by itself on the tower's timers.
#include <vector>

#include "battle/Army.h"

class Soldier : public Army {
 public:
  static Soldier* create(int job, const std::vector<Floor*>& floors);
  bool setup(int job, const std::vector<Floor*>& floors);

  void setSpeed() override;
  void setAttkPower() override;
  void setHP() override;
  void setAttkRange() override;
  void setAttkCooldown() override;

  Game* soldierGame = nullptr;
};
