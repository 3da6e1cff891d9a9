#pragma once
// The movie-ad offer of the main screen: a button that waits above the screen's top edge, slides
// down playing its animation when a reward video is offered, bobs while it is, and slides back up
// when it is taken or after a minute. The main screen decides when to offer it and what taking
// it does.
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Sprite.h"

class MovieAdsOffer : public ke::Sprite {
 public:
  static constexpr float kOfferSeconds = 60.0f;

  static MovieAdsOffer* create();

  // Slides down into sight, then bobs: offered from the end of the slide.
  void offer();
  // Back up out of sight (at once when not animated); no longer offered.
  void withdraw(bool animated);
  // Counts the time offered; withdraws the offer after kOfferSeconds.
  void count(float dt);
  // Down and bobbing, so a tap on it takes it.
  bool isOffered() const { return offered_; }

 private:
  bool setup();
  void bounce();
  ke::Vec2 restingPlace() const;

  bool offered_ = false;
  float timer_ = 0;
  ke::RefPtr<ke::FrameAnimation> animation_;
};
