#include "battle/BattleClock.h"

#include <new>
#include <utility>

#include "battle/Army.h"
#include "battle/Monster.h"
#include "battle/Tower.h"

BattleClock* BattleClock::create(Tower* tower) {
  return ke::autoreleased(new (std::nothrow) BattleClock(tower));
}

BattleClock::~BattleClock() = default;

BattleClock* BattleClock::clone() const { return create(tower_); }

void BattleClock::scheduleHit(Army* unit, Monster* monster, float delay) {
  pending_.push_back(DelayedHit{unit, monster, delay, 0.0});
}

void BattleClock::step(float dt) {
  for (const auto& unit : tower_->heroes) unit->advanceAnimations(dt);
  for (const auto& unit : tower_->soldiers) unit->advanceAnimations(dt);

  // Due exchanges leave the list, the others keep their order. An exchange may schedule nothing,
  // but the list is walked by index all the same.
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
  }
  pending_.erase(pending_.begin() + static_cast<long>(kept), pending_.begin() + static_cast<long>(count));
}
