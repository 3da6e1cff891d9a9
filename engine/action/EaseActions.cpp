/*
 * Bends the fraction t with a power curve before passing it to the inner action's update(). The
 * wrapper takes over the inner action's duration and does the timekeeping, so the inner action is
 * started and stopped with it but never stepped here. Each curve maps 1 to 1, which lets the inner
 * action reach its end.
 */
#include "engine/action/EaseActions.h"

#include <cmath>

#include "engine/base/Assert.h"

namespace ke {

// A rate of 0 or less becomes 1, which leaves t unchanged and keeps 1 / rate_ finite.
EaseRate::EaseRate(FiniteTimeAction* inner, float rate)
    : IntervalAction(inner ? inner->duration() : 0), inner_(inner), rate_(rate > 0 ? rate : 1.0f) {}

void EaseRate::start(Node* target) {
  IntervalAction::start(target);
  inner_->start(target);
}

void EaseRate::stop() {
  if (target_) inner_->stop();
  IntervalAction::stop();
}

EaseIn* EaseIn::create(FiniteTimeAction* inner, float rate) {
  if (!KE_ASSERT(inner, "EaseIn: null action")) return nullptr;
  return autoreleased(new (std::nothrow) EaseIn(inner, rate));
}
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
EaseRate* EaseIn::reverse() const { return EaseOut::create(inner_->reverse(), rate_); }
void EaseIn::update(float t) { inner_->update(std::pow(t, rate_)); }

EaseOut* EaseOut::create(FiniteTimeAction* inner, float rate) {
  if (!KE_ASSERT(inner, "EaseOut: null action")) return nullptr;
  return autoreleased(new (std::nothrow) EaseOut(inner, rate));
}
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
EaseRate* EaseOut::reverse() const { return EaseIn::create(inner_->reverse(), rate_); }
void EaseOut::update(float t) { inner_->update(std::pow(t, 1.0f / rate_)); }

EaseInOut* EaseInOut::create(FiniteTimeAction* inner, float rate) {
  if (!KE_ASSERT(inner, "EaseInOut: null action")) return nullptr;
  return autoreleased(new (std::nothrow) EaseInOut(inner, rate));
}
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
EaseInOut* EaseInOut::reverse() const { return create(inner_->reverse(), rate_); }
void EaseInOut::update(float t) {
  float u = t * 2;
  // The halves meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
  float v = u < 1 ? 0.5f * std::pow(u, rate_) : 1.0f - 0.5f * std::pow(2.0f - u, rate_);
  inner_->update(v);
}

}  // namespace ke
