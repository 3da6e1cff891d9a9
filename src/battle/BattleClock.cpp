#include "battle/BattleClock.h"

#include <new>
#include <utility>

#include "battle/Army.h"
#include "battle/Monster.h"
#include "battle/Tower.h"

HitRound* HitRound::create(Tower* tower) { return ke::autoreleased(new (std::nothrow) HitRound(tower)); }

HitRound::~HitRound() = default;

HitRound* HitRound::clone() const { return create(tower_); }

void HitRound::add(Army* unit, Monster* monster, float delay) {
  pending_.push_back(DelayedHit{unit, monster, delay, 0.0});
}

void HitRound::start(ke::Node* target) {
  Action::start(target);
  stepped_ = false;
}

void HitRound::stop() {
  // Stopped with the tower's actions, or done: whatever is still pending is dropped.
  pending_.clear();
  stepped_ = true;
  Action::stop();
}

void HitRound::step(float dt) {
  stepped_ = true;
  // Due exchanges leave the list, the others keep their order. The due one leaves before its
  // battle, so the list stays whole whatever the battle does; a battle that stops the tower's
  // actions stops this round too, which empties the list and ends the walk.
  for (size_t i = 0; i < pending_.size();) {
    if (!pending_[i].step(dt)) {
      ++i;
      continue;
    }
    DelayedHit due = std::move(pending_[i]);
    pending_.erase(pending_.begin() + static_cast<long>(i));
    tower_->battle(due.unit.get(), due.monster.get());
  }
}

BattleClock* BattleClock::create(Tower* tower) {
  return ke::autoreleased(new (std::nothrow) BattleClock(tower));
}

BattleClock::~BattleClock() = default;

BattleClock* BattleClock::clone() const { return create(tower_); }

void BattleClock::scheduleHit(Army* unit, Monster* monster, float delay) {
  if (!filling_ || filling_->hasStepped() || !filling_->isRunning()) {
    filling_ = nullptr;
    for (const auto& round : rounds_) {
      if (!round->isRunning()) {
        filling_ = round.get();
        break;
      }
    }
    if (!filling_) {
      HitRound* round = HitRound::create(tower_);
      if (!round) return;
      rounds_.emplace_back(round);
      filling_ = round;
    }
    tower_->runAction(filling_);
  }
  filling_->add(unit, monster, delay);
}

size_t BattleClock::pendingHits() const {
  size_t n = 0;
  for (const auto& round : rounds_) n += round->isRunning() ? round->pendingHits() : 0;
  return n;
}

void BattleClock::step(float dt) {
  for (const auto& unit : tower_->heroes) unit->advanceAnimations(dt);
  for (const auto& unit : tower_->soldiers) unit->advanceAnimations(dt);
}
