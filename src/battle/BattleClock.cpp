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
  ++stops_;
  Action::stop();
}

void HitRound::step(float dt) {
  stepped_ = true;
  // Due exchanges leave the list, the others keep their order. A battle cannot add to a round
  // that has been stepped, but it may stop the tower's actions and this round with them, which
  // drops the list: the walk ends there.
  const uint32_t stops = stops_;
  const size_t count = pending_.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!pending_[i].step(dt)) {
      if (kept != i) pending_[kept] = std::move(pending_[i]);
      ++kept;
      continue;
    }
    DelayedHit due = std::move(pending_[i]);
    tower_->battle(due.unit.get(), due.monster.get());
    if (stops_ != stops) return;
  }
  pending_.erase(pending_.begin() + static_cast<long>(kept), pending_.end());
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
