#include "battle/DelayedHit.h"

#include <new>

#include "battle/Army.h"
#include "battle/Monster.h"
#include "battle/Tower.h"

DelayedHit* DelayedHit::create(Tower* tower) {
  auto* hit = new (std::nothrow) DelayedHit(tower);
  if (hit) hit->autorelease();
  return hit;
}

DelayedHit::DelayedHit(Tower* tower) : IntervalAction(0), tower_(tower) {}

DelayedHit::~DelayedHit() = default;

void DelayedHit::aim(Army* unit, Monster* monster, float delay) {
  unit_ = unit;
  monster_ = monster;
  setDuration(delay);
}

DelayedHit* DelayedHit::clone() const {
  DelayedHit* copy = create(tower_);
  if (copy) copy->aim(unit_.get(), monster_.get(), duration());
  return copy;
}

void DelayedHit::start(ke::Node* target) {
  IntervalAction::start(target);
  fired_ = false;
}

void DelayedHit::update(float t) {
  if (fired_ || t < 1.0f) return;
  fired_ = true;
  // Let go of both fighters before the tower may run this action again.
  ke::RefPtr<Army> unit = std::move(unit_);
  ke::RefPtr<Monster> monster = std::move(monster_);
  tower_->battle(unit.get(), monster.get());
  tower_->spareHits.push_back(this);
}
