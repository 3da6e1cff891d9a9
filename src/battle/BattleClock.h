#pragma once
// The tower's one running action. Every frame, where the engine steps its actions (before the
// per-frame updates), it advances every unit's animations and attack timeline and then the
// pending damage exchanges, in the order they were scheduled. It stands for the thousands of
// small actions a battle would otherwise run, and keeps their timing.
#include <vector>

#include "battle/DelayedHit.h"
#include "engine/action/Action.h"

class Army;
class Monster;
class Tower;

class BattleClock : public ke::Action {
 public:
  // Autoreleased.
  static BattleClock* create(Tower* tower);
  ~BattleClock() override;

  // The exchange between `unit` and `monster`, `delay` seconds from the next step on.
  void scheduleHit(Army* unit, Monster* monster, float delay);
  size_t pendingHits() const { return pending_.size(); }

  // A clock of the same tower with nothing pending.
  BattleClock* clone() const override;
  void step(float dt) override;
  bool isDone() const override { return false; }

 private:
  explicit BattleClock(Tower* tower) : tower_(tower) {}
  Tower* tower_;  // runs this clock: it outlives it
  std::vector<DelayedHit> pending_;
};
