/*
 * Turns the time of each step into progress from 0 to 1: interval actions add up dt, divide by the
 * duration and pass the fraction to update(), while instant ones pass 1 straight away. start() has
 * to come before stepping, as it clears the done flag that blocks further work.
 */
#include "engine/action/Action.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace ke {
namespace {
// Sums of fixed float steps land a hair short of round durations; this much counts as there.
constexpr double kEndTolerance = 1e-6;
}  // namespace

Action* Action::reverse() const {
  log("Action: this action has no reverse; running it forwards");
  return clone();
}

void Action::start(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

FiniteTimeAction* FiniteTimeAction::reverse() const {
  log("Action: this action has no reverse; running it forwards");
  return clone();
}

void IntervalAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  done_ = false;
}

void IntervalAction::step(float dt) {
  if (done_) return;
  elapsed_ += std::max(0.0f, dt);
  const double d = duration();
  // A duration of 0 ends here, so the division below never sees it.
  if (d <= 0 || elapsed_ >= d - kEndTolerance) {
    done_ = true;
    update(1.0f);
    return;
  }
  update(static_cast<float>(elapsed_ / d));
}

double IntervalAction::overshoot() const { return std::max(0.0, elapsed_ - duration()); }

void InstantAction::start(Node* target) {
  Action::start(target);
  done_ = false;
}

void InstantAction::step(float) { update(1.0f); }

void InstantAction::update(float t) {
  if (done_ || t < 1.0f) return;
  // Set before fire(), so a nested update() cannot fire twice.
  done_ = true;
  fire();
}

}  // namespace ke
