#pragma once
// The damage exchange of one attack, half an attack-duration after it starts: an action of the
// tower that waits and then calls Tower::battle. Finished ones go back to the tower's spares and
// are run again for the next attack, so a battle of thousands of units does not make a new
// action for every hit.
#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

class Army;
class Monster;
class Tower;

class DelayedHit : public ke::IntervalAction {
 public:
  // Autoreleased.
  static DelayedHit* create(Tower* tower);
  ~DelayedHit() override;
  // Sets who fights whom and after how long; the action is then run on the tower.
  void aim(Army* unit, Monster* monster, float delay);

  DelayedHit* clone() const override;
  void start(ke::Node* target) override;
  void update(float t) override;

 private:
  explicit DelayedHit(Tower* tower);
  Tower* tower_;  // the tower runs this action and keeps the spares: it outlives them
  ke::RefPtr<Army> unit_;
  ke::RefPtr<Monster> monster_;
  bool fired_ = false;
};
