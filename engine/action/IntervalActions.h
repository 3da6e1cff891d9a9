#pragma once
// Actions that run over a duration. Moves are relative and add up: two MoveBy running at once on
// one node both apply. "To" actions take their starting value when they start.
#include <array>

#include "engine/action/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace ke {

class MoveBy : public IntervalAction {
 public:
  static MoveBy* create(float duration, Vec2 delta);
  MoveBy* clone() const override;
  MoveBy* reverse() const override;
  void start(Node* target) override;
  void update(float t) override;

 protected:
  MoveBy(float duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
  Vec2 delta_;
  Vec2 applied_;  // part of delta_ already added to the target
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, Vec2 destination);
  MoveTo* clone() const override;
  void start(Node* target) override;
  // Ends exactly on the destination: the steps of a move add up a hair off in floats, and a
  // panel must sit at exactly its open place.
  void update(float t) override;

 private:
  MoveTo(float duration, Vec2 destination) : MoveBy(duration, {}), destination_(destination) {}
  Vec2 destination_;
};

class ScaleTo : public IntervalAction {
 public:
  static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  void start(Node* target) override;
  void update(float t) override;

 private:
  ScaleTo(float d, float sx, float sy) : IntervalAction(d), endX_(sx), endY_(sy) {}
  float endX_, endY_, startX_ = 1, startY_ = 1;
};

class ScaleBy : public IntervalAction {
 public:
  static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
  static ScaleBy* create(float duration, float factorX, float factorY);
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;
  void start(Node* target) override;
  void update(float t) override;

 private:
  ScaleBy(float d, float fx, float fy) : IntervalAction(d), fx_(fx), fy_(fy) {}
  float fx_, fy_, startX_ = 1, startY_ = 1;
};

class RotateBy : public IntervalAction {
 public:
  static RotateBy* create(float duration, float degreesClockwise);
  RotateBy* clone() const override;
  RotateBy* reverse() const override;
  void start(Node* target) override;
  void update(float t) override;

 private:
  RotateBy(float d, float deg) : IntervalAction(d), delta_(deg) {}
  float delta_, start_ = 0;
};

class RotateTo : public IntervalAction {
 public:
  static RotateTo* create(float duration, float degreesClockwise);
  RotateTo* clone() const override;
  void start(Node* target) override;
  void update(float t) override;

 private:
  RotateTo(float d, float deg) : IntervalAction(d), end_(deg) {}
  float end_, start_ = 0;
};

// Opacity from its value at the start to `opacity`.
class FadeTo : public IntervalAction {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  void start(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(float d, uint8_t opacity) : IntervalAction(d), end_(opacity) {}
  uint8_t end_, start_ = 255;
};

class FadeIn : public FadeTo {  // to 255
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;

 private:
  explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {  // to 0
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;

 private:
  explicit FadeOut(float d) : FadeTo(d, 0) {}
};

// Colour change by a signed amount per channel (clamped to 0..255), from the colour at the start.
class TintBy : public IntervalAction {
 public:
  static TintBy* create(float duration, int16_t deltaR, int16_t deltaG, int16_t deltaB);
  TintBy* clone() const override;
  TintBy* reverse() const override;
  void start(Node* target) override;
  void update(float t) override;

 private:
  TintBy(float d, int16_t r, int16_t g, int16_t b) : IntervalAction(d), delta_{r, g, b} {}
  std::array<int16_t, 3> delta_;
  Color3B start_;
};

class TintTo : public IntervalAction {
 public:
  static TintTo* create(float duration, Color3B color);
  TintTo* clone() const override;
  void start(Node* target) override;
  void update(float t) override;

 private:
  TintTo(float d, Color3B c) : IntervalAction(d), end_(c) {}
  Color3B end_, start_;
};

// Waits.
class DelayTime : public IntervalAction {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
  void update(float) override {}

 private:
  explicit DelayTime(float d) : IntervalAction(d) {}
};

// Cubic Bézier path relative to the start position: start, control1, control2, end (all three
// offsets from the start).
struct BezierPath {
  Vec2 control1, control2, end;
};

class BezierBy : public IntervalAction {
 public:
  static BezierBy* create(float duration, const BezierPath& path);
  BezierBy* clone() const override;
  BezierBy* reverse() const override;
  void start(Node* target) override;
  void update(float t) override;

 protected:
  BezierBy(float d, const BezierPath& p) : IntervalAction(d), path_(p) {}
  BezierPath path_;
  Vec2 previous_;  // path offset applied so far
};

// The same with absolute points, turned into offsets when it starts.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierPath& absolutePath);
  BezierTo* clone() const override;
  void start(Node* target) override;

 private:
  BezierTo(float d, const BezierPath& p) : BezierBy(d, p), absolute_(p) {}
  BezierPath absolute_;
};

}  // namespace ke
