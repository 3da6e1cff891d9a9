/*
 * Runs child actions inside a parent action by giving each its own share of the parent's time.
 * Sequence, Spawn and Repeat receive a fraction t, multiply it by their duration to get seconds,
 * and turn those into a fraction for the child; RepeatForever has no end and keeps its own clock.
 * Children are driven by start(), update() and stop(), not by step(). A child's update() may stop
 * the parent, so the state is checked again after that call before going on.
 */
#include "engine/action/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/scene/Node.h"

namespace ke {
namespace {
// In seconds. t is a float, so t * duration() can miss a child's end slightly; without this the
// child would finish a step late.
constexpr double kEndTolerance = 1e-6;
// A huge dt (a debugger pause) must not spin a short RepeatForever for ages.
constexpr int kMaxRunsPerStep = 10000;
}  // namespace

// --- Sequence ---

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  Sequence* s = autoreleased(new (std::nothrow) Sequence());
  if (!s) return nullptr;
  float total = 0;
  for (FiniteTimeAction* a : actions) {
    if (!KE_ASSERT(a, "Sequence: null action skipped")) continue;
    s->actions_.emplace_back(a);
    total += a->duration();
    // Durations 1, 0.5 and 2 give ends of 1, 1.5 and 3.5. Each child begins at the end before it,
    // and the last end equals the total duration.
    s->ends_.push_back(total);
  }
  s->setDuration(total);
  return s;
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (auto& a : actions_) copies.push_back(a->clone());
  return create(copies);
}

Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  // Undoing needs both the order and each child reversed: A then B becomes reversed B, then
  // reversed A.
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) reversed.push_back((*it)->reverse());
  return create(reversed);
}

void Sequence::start(Node* target) {
  IntervalAction::start(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Only the current child can be under way: earlier ones were stopped when they ended and later
  // ones have not started.
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  currentStarted_ = false;
  IntervalAction::stop();
}

void Sequence::update(float t) {
  const double now = static_cast<double>(t) * duration();
  // Finishes every child whose end has been passed, then updates the one in progress. With
  // children of 1 and 2 seconds and t = 0.5, now is 1.5: the first gets update(1) and stop(), the
  // second starts and gets (1.5 - 1) / 2 = 0.25.
  while (current_ < actions_.size()) {
    if (!target_) return;  // a step inside stopped the whole sequence
    RefPtr<FiniteTimeAction> child = actions_[current_];
    const double begin = current_ == 0 ? 0.0 : ends_[current_ - 1];
    const double end = ends_[current_];
    if (!currentStarted_) {
      child->start(target_);
      currentStarted_ = true;
    }
    if (t >= 1.0f || now >= end - kEndTolerance) {
      child->update(1.0f);
      // stop() has already stopped the child and cleared the flag; going on would stop it a second
      // time.
      if (!currentStarted_) return;  // stopped from inside
      child->stop();
      currentStarted_ = false;
      ++current_;
      continue;
    }
    const double length = end - begin;
    child->update(length > 0 ? static_cast<float>(std::clamp((now - begin) / length, 0.0, 1.0)) : 1.0f);
    return;
  }
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  Spawn* s = autoreleased(new (std::nothrow) Spawn());
  if (!s) return nullptr;
  float longest = 0;
  for (FiniteTimeAction* a : actions) {
    if (!KE_ASSERT(a, "Spawn: null action skipped")) continue;
    s->actions_.emplace_back(a);
    longest = std::max(longest, a->duration());
  }
  s->setDuration(longest);
  return s;
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (auto& a : actions_) copies.push_back(a->clone());
  return create(copies);
}

Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (auto& a : actions_) reversed.push_back(a->reverse());
  return create(reversed);
}

void Spawn::start(Node* target) {
  IntervalAction::start(target);
  finished_.assign(actions_.size(), false);
  for (auto& a : actions_) a->start(target);
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    // Children that ended earlier were stopped in update() and must not be stopped again.
    if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
  }
  finished_.assign(actions_.size(), true);
  IntervalAction::stop();
}

void Spawn::update(float t) {
  const double now = static_cast<double>(t) * duration();
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!target_) return;
    if (finished_[i]) continue;
    RefPtr<FiniteTimeAction> child = actions_[i];
    const double d = child->duration();
    // With children of 1 and 2 seconds and t = 0.75, now is 1.5: the first finishes and the second
    // gets 0.75. A child of no duration finishes on the first update, so the division below only
    // sees d above 0.
    if (t >= 1.0f || now >= d - kEndTolerance) {
      child->update(1.0f);
      if (finished_.size() <= i || finished_[i]) continue;  // stopped from inside
      child->stop();
      finished_[i] = true;
    } else {
      child->update(static_cast<float>(now / d));
    }
  }
}

// --- Repeat ---

Repeat::Repeat(FiniteTimeAction* a, unsigned times) : IntervalAction(0), inner_(a), times_(times) {
  setDuration(a ? a->duration() * static_cast<float>(times) : 0);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!KE_ASSERT(action, "Repeat: null action")) return nullptr;
  return autoreleased(new (std::nothrow) Repeat(action, times));
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }
Repeat* Repeat::reverse() const { return create(inner_->reverse(), times_); }

void Repeat::start(Node* target) {
  IntervalAction::start(target);
  completed_ = 0;
  if (times_ > 0) inner_->start(target);
}

void Repeat::stop() {
  // While completed_ is below times_ a run of the inner action is open. Raising it to times_
  // closes that, so a later update() or stop() leaves the inner action alone.
  if (completed_ < times_) inner_->stop();
  completed_ = times_;
  IntervalAction::stop();
}

void Repeat::update(float t) {
  if (completed_ >= times_) return;
  const double d = inner_->duration();
  const double now = static_cast<double>(t) * d * times_;
  // With d = 2, three runs and t = 0.75, now is 4.5: the runs ending at 2 and 4 complete, and the
  // third gets (4.5 - 4) / 2 = 0.25. If d is 0, all runs happen in one update.
  while (completed_ < times_ && (t >= 1.0f || now >= (completed_ + 1) * d - kEndTolerance)) {
    inner_->update(1.0f);
    if (!target_ || completed_ >= times_) return;  // stopped from inside
    inner_->stop();
    ++completed_;
    if (completed_ < times_) inner_->start(target_);
  }
  if (completed_ < times_ && d > 0) {
    inner_->update(static_cast<float>(std::clamp((now - completed_ * d) / d, 0.0, 1.0)));
  }
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!KE_ASSERT(action, "RepeatForever: null action")) return nullptr;
  return autoreleased(new (std::nothrow) RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }
RepeatForever* RepeatForever::reverse() const { return create(inner_->reverse()); }

void RepeatForever::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  inner_->start(target);
}

void RepeatForever::stop() {
  // A null target means there is no open run to stop; this must be read before Action::stop()
  // clears it.
  if (target_) inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  if (!target_) return;
  const double d = inner_->duration();
  // Handled apart because subtracting a d of 0 would never bring elapsed_ down in the loop below.
  if (d <= 0) {
    inner_->update(1.0f);
    if (!target_) return;
    inner_->stop();
    inner_->start(target_);
    return;
  }
  elapsed_ += std::max(0.0f, dt);
  int runs = 0;
  // With d = 0.5 and elapsed_ at 1.2, two runs complete and 0.2 is left, so the new run gets t =
  // 0.4.
  while (elapsed_ >= d - kEndTolerance) {
    inner_->update(1.0f);
    if (!target_) return;
    inner_->stop();
    // The tolerance can end a run slightly early, which would leave a negative remainder.
    elapsed_ = std::max(0.0, elapsed_ - d);
    inner_->start(target_);
    if (++runs >= kMaxRunsPerStep) {
      // Drops the whole runs still owed but keeps the position within the current one.
      elapsed_ = std::fmod(elapsed_, d);
      break;
    }
  }
  inner_->update(static_cast<float>(elapsed_ / d));
}

}  // namespace ke
