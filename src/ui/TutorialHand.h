#pragma once
// The tutorial's pointing hand on the main screen: it rises with the speech panel, moves to the
// one thing the player should touch and taps at it until the next step.
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Sprite.h"

class TutorialHand : public ke::Sprite {
 public:
  static TutorialHand* create();

  // Rises into sight with the speech panel, waits, then moves to `at` over `seconds` and taps.
  void rise(ke::Vec2 at, float seconds);
  // From where it is, after `delay` seconds, moves to `at` over `seconds` and taps.
  void pointAt(ke::Vec2 at, float seconds, float delay = 0);
  // Taps where it is, until told otherwise.
  void tap();
  // Back down to where it waits, out of sight.
  void rest();
  // Out of sight where it is: the tutorial is over.
  void putAway();

 private:
  bool setup();
  ke::Vec2 restingPlace() const;

  ke::RefPtr<ke::FrameAnimation> tapAnimation_;
};
