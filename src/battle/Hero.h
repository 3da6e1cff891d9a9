#pragma once
// A hero summoned by the player's tap. One in a hundred (more with MAGIC_SUPER_HERO and ITEM_PRAYER_RING) is
// a super hero with three times the attack and hit points and pictures of its own.
#include <vector>

#include "battle/Army.h"

class Hero : public Army {
 public:
  static Hero* create(const std::vector<Floor*>& floors);
  bool setup(const std::vector<Floor*>& floors);

  void setSpeed() override;
  void setAttkPower() override;
  void setHP() override;
  void setAttkRange() override;
  void setAttkCooldown() override;

  Game* heroGame = nullptr;
};
