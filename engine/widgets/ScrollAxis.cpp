#include "engine/widgets/ScrollAxis.h"

#include <algorithm>
#include <cmath>

namespace ke {

void ScrollAxis::setBounds(float lo, float hi) {
  lo_ = lo;
  hi_ = std::max(lo, hi);
}

float ScrollAxis::clamped(float v) const { return std::clamp(v, lo_, hi_); }

void ScrollAxis::jumpTo(float offset) {
  offset_ = bounce_ ? offset : clamped(offset);
  halt();
}

void ScrollAxis::halt() {
  mode_ = Mode::Idle;
  velocity_ = 0;
  pending_ = 0;
}

void ScrollAxis::beginDrag() {
  mode_ = Mode::Dragging;
  velocity_ = 0;
  pending_ = 0;
  sawStep_ = false;
}

void ScrollAxis::dragBy(float delta) {
  if (mode_ != Mode::Dragging) beginDrag();
  pending_ += delta;
  if (!bounce_) {
    offset_ = clamped(offset_ + delta);
    return;
  }
  // Split the move into the part inside the range (followed fully) and the part past an end.
  float target = offset_ + delta;
  if (offset_ >= lo_ && offset_ <= hi_) {
    float inside = clamped(target);
    offset_ = inside + (target - inside) * kRubberBand;
  } else if ((offset_ > hi_ && delta < 0) || (offset_ < lo_ && delta > 0)) {
    // Coming back from past an end: the finger pulls the band in at the same ratio.
    float edge = offset_ > hi_ ? hi_ : lo_;
    float needed = (edge - offset_) / kRubberBand;
    if (std::fabs(delta) <= std::fabs(needed)) {
      offset_ += delta * kRubberBand;
    } else {
      offset_ = clamped(edge + (delta - needed));
    }
  } else {
    offset_ += delta * kRubberBand;
  }
}

void ScrollAxis::endDrag() {
  if (mode_ != Mode::Dragging) return;
  // Travel since the last frame counts as one more frame of movement.
  if (pending_ != 0) {
    float v = pending_ / lastDt_;
    velocity_ = sawStep_ ? velocity_ * 0.4f + v * 0.6f : v;
    pending_ = 0;
  }
  if (std::fabs(velocity_) >= kMinFlingSpeed && !outside()) {
    mode_ = Mode::Gliding;
    return;
  }
  velocity_ = 0;
  mode_ = Mode::Idle;
  if (outside()) startReturn();
}

void ScrollAxis::cancel() {
  bool was = mode_ == Mode::Dragging || mode_ == Mode::Gliding;
  halt();
  if (was && outside()) startReturn();
}

void ScrollAxis::startReturn() {
  if (!bounce_) {
    offset_ = clamped(offset_);
    return;
  }
  returnFrom_ = offset_;
  returnTo_ = clamped(offset_);
  returnTime_ = 0;
  velocity_ = 0;
  mode_ = Mode::Returning;
}

bool ScrollAxis::step(float dt) {
  if (dt <= 0) return false;
  float before = offset_;
  switch (mode_) {
    case Mode::Idle:
      break;
    case Mode::Dragging: {
      // The speed of the finger, smoothed over the last few frames; a resting finger fades it out.
      float v = pending_ / dt;
      velocity_ = sawStep_ ? velocity_ * 0.4f + v * 0.6f : v;
      sawStep_ = true;
      pending_ = 0;
      lastDt_ = dt;
      break;
    }
    case Mode::Gliding: {
      offset_ += velocity_ * dt;
      if (!bounce_ && outside()) {
        offset_ = clamped(offset_);
        velocity_ = 0;
        mode_ = Mode::Idle;
        break;
      }
      float decay = outside() ? kOutsideDecayPerSecond : kDecayPerSecond;
      velocity_ *= std::pow(decay, dt);
      if (std::fabs(velocity_) < kStopSpeed) {
        velocity_ = 0;
        mode_ = Mode::Idle;
        if (outside()) startReturn();
      }
      break;
    }
    case Mode::Returning: {
      returnTime_ += dt;
      float t = std::min(1.0f, returnTime_ / kBounceDuration);
      float eased = 1.0f - (1.0f - t) * (1.0f - t);
      offset_ = returnFrom_ + (returnTo_ - returnFrom_) * eased;
      if (t >= 1.0f) {
        offset_ = returnTo_;
        mode_ = Mode::Idle;
      }
      break;
    }
  }
  return offset_ != before;
}

}  // namespace ke
