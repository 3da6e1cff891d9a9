#pragma once
// The tower's battle timing. The clock is the tower's first running action: every frame, where
// the engine steps its actions (before the per-frame updates), it advances every unit's
// animations and attack timeline. The damage exchanges of one frame's attacks go into one small
// action of the tower, started when the first of them is made, so they are stepped at the place
// in the frame where waiting actions started at that moment would be: after the actions that were
// already running, before those started later (an ad's prize draw, say). Each exchange draws
// lrand48 for its critical hit, so that order decides which draw goes where.
#include <cstdint>
#include <vector>

#include "battle/DelayedHit.h"
#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

class Army;
class Monster;
class Tower;

// The pending exchanges of the attacks made in one frame, in the order they were made; done
// once all have landed. Stopping it drops the ones still pending.
class HitRound : public ke::Action {
 public:
  // Autoreleased.
  static HitRound* create(Tower* tower);
  ~HitRound() override;

  void add(Army* unit, Monster* monster, float delay);
  size_t pendingHits() const { return pending_.size(); }
  // True once it has been stepped: exchanges made from then on go into a new round.
  bool hasStepped() const { return stepped_; }

  // A round of the same tower with nothing pending.
  HitRound* clone() const override;
  void start(ke::Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return pending_.empty(); }

 private:
  explicit HitRound(Tower* tower) : tower_(tower) {}
  Tower* tower_;  // runs this round: it outlives it
  std::vector<DelayedHit> pending_;
  uint32_t stops_ = 0;  // counts stops, so a step sees one made from inside a battle
  bool stepped_ = false;
};

class BattleClock : public ke::Action {
 public:
  // Autoreleased.
  static BattleClock* create(Tower* tower);
  ~BattleClock() override;

  // The exchange between `unit` and `monster`, `delay` seconds from the next step on.
  void scheduleHit(Army* unit, Monster* monster, float delay);
  size_t pendingHits() const;

  // A clock of the same tower with nothing pending.
  BattleClock* clone() const override;
  void step(float dt) override;
  bool isDone() const override { return false; }

 private:
  explicit BattleClock(Tower* tower) : tower_(tower) {}
  Tower* tower_;  // runs this clock: it outlives it
  // Every round this clock has started, running or finished; finished ones are run again.
  std::vector<ke::RefPtr<HitRound>> rounds_;
  HitRound* filling_ = nullptr;  // the round this frame's exchanges go into, until it is stepped
};
