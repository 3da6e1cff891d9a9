#pragma once
// The motion of one axis of a scroll view, free of any node: the finger drags the offset (with a
// rubber band past the ends when bouncing), a release with speed keeps it gliding and slowing down,
// and an offset left past an end springs back to it. Time only advances through step(dt).
namespace ke {

class ScrollAxis {
 public:
  // Speeds in design units per second; durations in seconds.
  static constexpr float kMinFlingSpeed = 60.0f;          // slower releases do not glide
  static constexpr float kStopSpeed = 15.0f;              // a glide slower than this ends
  static constexpr float kDecayPerSecond = 0.05f;         // a glide keeps this share of its speed after 1 s
  static constexpr float kOutsideDecayPerSecond = 1e-6f;  // much stronger past an end
  static constexpr float kBounceDuration = 0.25f;         // spring back to the nearest end
  static constexpr float kRubberBand = 0.5f;              // past an end the content follows half the finger

  // The range the offset rests in; lo > hi is read as a single resting point at lo.
  void setBounds(float lo, float hi);
  float lo() const { return lo_; }
  float hi() const { return hi_; }
  void setBounce(bool on) { bounce_ = on; }
  bool bounce() const { return bounce_; }

  float offset() const { return offset_; }
  // Puts the offset somewhere at once and ends any motion (clamped when not bouncing).
  void jumpTo(float offset);

  void beginDrag();
  void dragBy(float delta);
  // Ends the drag: a quick release glides, a slow one stops (springing back if past an end).
  void endDrag();
  // Ends a drag or glide with no glide at all; an offset past an end still springs back.
  void cancel();
  // Stops every motion where it stands (no spring back).
  void halt();

  // Advances the motion; returns whether the offset changed.
  bool step(float dt);

  bool dragging() const { return mode_ == Mode::Dragging; }
  bool moving() const { return mode_ == Mode::Gliding || mode_ == Mode::Returning; }
  float velocity() const { return velocity_; }
  bool outside() const { return offset_ < lo_ || offset_ > hi_; }
  float clamped(float v) const;

 private:
  enum class Mode { Idle, Dragging, Gliding, Returning };
  void startReturn();

  float lo_ = 0, hi_ = 0;
  bool bounce_ = true;
  float offset_ = 0;
  Mode mode_ = Mode::Idle;
  float velocity_ = 0;
  float pending_ = 0;  // finger travel since the last step
  float lastDt_ = 1.0f / 60.0f;
  bool sawStep_ = false;
  float returnFrom_ = 0, returnTo_ = 0, returnTime_ = 0;
};

}  // namespace ke
