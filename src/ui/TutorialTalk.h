#pragma once
// The tutorial's speech panel on the main screen: the footer's background with a line of
// instruction over it. It waits below the footer, slides up to say a line and slides back down.
#include <string>

#include "engine/scene/Node.h"

namespace ke {
class Label;
}

class TutorialTalk : public ke::Node {
 public:
  // How far below its shown place the panel waits (the resting hand waits as far down).
  static constexpr float kRestDrop = 300;

  static TutorialTalk* create();

  // Slides up over `delay` seconds, the line showing once it is up; with autoHide it slides down
  // again `showTime` seconds later.
  void say(const std::string& text, float delay, float showTime, bool autoHide);
  // The line goes at once, the panel slides down over `duration`.
  void hide(float duration);
  // Drops (over 0.2 s) until its top is no higher than `top`, its line kept a little above
  // `lineFloor` (world heights); nothing when it is low enough already.
  void dropBelow(float top, float lineFloor);

  // For tests: the line and whether it shows.
  const std::string& text() const;
  bool isTextShown() const;

 private:
  bool setup();

  ke::Node* background_ = nullptr;
  ke::Label* label_ = nullptr;
};
