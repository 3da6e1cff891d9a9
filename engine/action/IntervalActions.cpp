/*
 * Changes a node's position, scale, rotation, opacity or colour as a progress value t runs from 0
 * to 1. start() records what the action begins from, and update(t) works out the new value, so
 * start() has to come first. Moves and Bézier paths add only the difference since their last step,
 * so several can share a node. The other changes are computed from the recorded start and
 * overwrite the node's value, so of two on the same property the later update wins. clone() and
 * reverse() build new actions from the parameters and carry no progress over.
 */
#include "engine/action/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace ke {
namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounds instead of cutting off: 0 to 255 at t = 0.5 gives 127.5, stored as 128. The clamp has to
// come before the cast, because converting a float outside the range of uint8_t is undefined.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
  float v = std::round(lerp(a, b, t));
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// The sum is made in float, so it can't wrap: 250 + 20 ends at 255 and 10 - 30 at 0.
uint8_t addClamped(uint8_t base, float delta) {
  return static_cast<uint8_t>(std::clamp(std::round(base + delta), 0.0f, 255.0f));
}

// Weights the points by the cubic Bernstein polynomials. At t = 0.5 they are 0.375, 0.375 and
// 0.125; at t = 1 only b3 is left, so the path finishes on its end point.
Vec2 bezier(const BezierPath& p, float t) {
  float u = 1 - t;
  // The start is the origin, so its term drops out.
  float b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
  return p.control1 * b1 + p.control2 * b2 + p.end * b3;
}

}  // namespace

// --- MoveBy / MoveTo ---

MoveBy* MoveBy::create(float duration, Vec2 delta) {
  return autoreleased(new (std::nothrow) MoveBy(duration, delta));
}
MoveBy* MoveBy::clone() const { return create(duration(), delta_); }
MoveBy* MoveBy::reverse() const { return create(duration(), -delta_); }

void MoveBy::start(Node* target) {
  IntervalAction::start(target);
  // A second run has to begin with nothing applied, or its first step would take the previous
  // run's offset back out.
  applied_ = Vec2();
}

void MoveBy::update(float t) {
  if (!target_) return;
  // With a delta of 100, going from t = 0.25 to 0.5 wants 50, has 25 and adds 25. Whatever else
  // moved the node in between is kept.
  Vec2 want = delta_ * t;
  target_->setPosition(target_->position() + (want - applied_));
  applied_ = want;
}

MoveTo* MoveTo::create(float duration, Vec2 destination) {
  return autoreleased(new (std::nothrow) MoveTo(duration, destination));
}
MoveTo* MoveTo::clone() const { return create(duration(), destination_); }

void MoveTo::start(Node* target) {
  MoveBy::start(target);
  // The offset is fixed here, after the base start: a node at 30 with destination 100 gets a delta
  // of 70. Starting again from another place gives a new offset.
  delta_ = target ? destination_ - target->position() : Vec2();
}

void MoveTo::update(float t) {
  MoveBy::update(t);
  if (!target_ || t < 1.0f) return;
  // Only the rounding is taken away: a move running beside this one still adds its own part.
  const Vec2 off = target_->position() - destination_;
  // Both axes must be within 0.01. A larger gap is taken as movement from elsewhere and left
  // alone.
  if (std::fabs(off.x) < 1e-2f && std::fabs(off.y) < 1e-2f) target_->setPosition(destination_);
}

// --- scale and rotation ---

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
  return autoreleased(new (std::nothrow) ScaleTo(duration, sx, sy));
}
ScaleTo* ScaleTo::clone() const { return create(duration(), endX_, endY_); }

void ScaleTo::start(Node* target) {
  IntervalAction::start(target);
  if (target) {
    startX_ = target->scaleX();
    startY_ = target->scaleY();
  }
}

void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
  return autoreleased(new (std::nothrow) ScaleBy(duration, fx, fy));
}
ScaleBy* ScaleBy::clone() const { return create(duration(), fx_, fy_); }
// Uses reciprocals, so a factor of 4 is undone by 0.25. Zero has no reciprocal and stays 0, which
// avoids the division.
ScaleBy* ScaleBy::reverse() const {
  return create(duration(), fx_ != 0 ? 1 / fx_ : 0, fy_ != 0 ? 1 / fy_ : 0);
}

void ScaleBy::start(Node* target) {
  IntervalAction::start(target);
  if (target) {
    startX_ = target->scaleX();
    startY_ = target->scaleY();
  }
}

void ScaleBy::update(float t) {
  if (!target_) return;
  // The factor applies to the scale at the start and the way there is linear: start 2, factor 3
  // and t = 0.5 give 4.
  target_->setScale(lerp(startX_, startX_ * fx_, t), lerp(startY_, startY_ * fy_, t));
}

RotateBy* RotateBy::create(float duration, float deg) {
  return autoreleased(new (std::nothrow) RotateBy(duration, deg));
}
RotateBy* RotateBy::clone() const { return create(duration(), delta_); }
RotateBy* RotateBy::reverse() const { return create(duration(), -delta_); }

void RotateBy::start(Node* target) {
  IntervalAction::start(target);
  if (target) start_ = target->rotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float deg) {
  return autoreleased(new (std::nothrow) RotateTo(duration, deg));
}
RotateTo* RotateTo::clone() const { return create(duration(), end_); }

void RotateTo::start(Node* target) {
  IntervalAction::start(target);
  if (target) start_ = target->rotation();
}

void RotateTo::update(float t) {
  // Plain interpolation with no wrap at 360: from 350 to 10 the node turns back through 340
  // degrees, not forward through 20.
  if (target_) target_->setRotation(lerp(start_, end_, t));
}

// --- fades ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return autoreleased(new (std::nothrow) FadeTo(duration, opacity));
}
FadeTo* FadeTo::clone() const { return create(duration(), end_); }

void FadeTo::start(Node* target) {
  IntervalAction::start(target);
  if (target) start_ = target->opacity();
}

void FadeTo::update(float t) {
  // Works from start_ and not from the node's present opacity, so rounding to whole steps doesn't
  // pile up.
  if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) { return autoreleased(new (std::nothrow) FadeIn(duration)); }
FadeIn* FadeIn::clone() const { return create(duration()); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration()); }

FadeOut* FadeOut::create(float duration) { return autoreleased(new (std::nothrow) FadeOut(duration)); }
FadeOut* FadeOut::clone() const { return create(duration()); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration()); }

// --- tints ---

TintBy* TintBy::create(float duration, int16_t r, int16_t g, int16_t b) {
  return autoreleased(new (std::nothrow) TintBy(duration, r, g, b));
}
TintBy* TintBy::clone() const { return create(duration(), delta_[0], delta_[1], delta_[2]); }
// Negates the amounts, not the visible change: if 250 + 20 was cut to 255, the reverse goes on
// from 255 to 235.
TintBy* TintBy::reverse() const {
  return create(duration(), static_cast<int16_t>(-delta_[0]), static_cast<int16_t>(-delta_[1]),
                static_cast<int16_t>(-delta_[2]));
}

void TintBy::start(Node* target) {
  IntervalAction::start(target);
  if (target) start_ = target->color();
}

void TintBy::update(float t) {
  if (!target_) return;
  target_->setColor({addClamped(start_.r, delta_[0] * t), addClamped(start_.g, delta_[1] * t),
                     addClamped(start_.b, delta_[2] * t)});
}

TintTo* TintTo::create(float duration, Color3B color) {
  return autoreleased(new (std::nothrow) TintTo(duration, color));
}
TintTo* TintTo::clone() const { return create(duration(), end_); }

void TintTo::start(Node* target) {
  IntervalAction::start(target);
  if (target) start_ = target->color();
}

void TintTo::update(float t) {
  if (!target_) return;
  target_->setColor(
      {lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

// --- delay ---

DelayTime* DelayTime::create(float duration) { return autoreleased(new (std::nothrow) DelayTime(duration)); }
DelayTime* DelayTime::clone() const { return create(duration()); }
DelayTime* DelayTime::reverse() const { return create(duration()); }

// --- Bézier ---

BezierBy* BezierBy::create(float duration, const BezierPath& path) {
  return autoreleased(new (std::nothrow) BezierBy(duration, path));
}
BezierBy* BezierBy::clone() const { return create(duration(), path_); }
BezierBy* BezierBy::reverse() const {
  // The same curve walked from its end, with points measured from there, so the controls swap
  // places. Controls at 10 and 60 with the end at 100 become -40, -90 and -100.
  BezierPath r{path_.control2 - path_.end, path_.control1 - path_.end, -path_.end};
  return create(duration(), r);
}

void BezierBy::start(Node* target) {
  IntervalAction::start(target);
  previous_ = Vec2();
}

void BezierBy::update(float t) {
  if (!target_) return;
  Vec2 now = bezier(path_, t);
  // Adds the step between two points of the path, as MoveBy does, so other moves on the node stay.
  target_->setPosition(target_->position() + (now - previous_));
  previous_ = now;
}

BezierTo* BezierTo::create(float duration, const BezierPath& absolutePath) {
  return autoreleased(new (std::nothrow) BezierTo(duration, absolutePath));
}
BezierTo* BezierTo::clone() const { return create(duration(), absolute_); }

void BezierTo::start(Node* target) {
  BezierBy::start(target);
  Vec2 from = target ? target->position() : Vec2();
  // absolute_ is left untouched, so a repeated start works out fresh offsets from the node's new
  // place. From 20, an absolute end of 100 becomes 80.
  path_ = {absolute_.control1 - from, absolute_.control2 - from, absolute_.end - from};
}

}  // namespace ke
