#pragma once
// How many fixed 1/60 s steps a frame of a display takes, from the time that passed since the
// last one: the browser's requestAnimationFrame comes at the display's rate (60, 90, 120 Hz, with
// jitter) and stops while the page is hidden. A frame a little early still takes its step, so a
// 60 Hz display gives one step per frame rather than an alternation of none and two; after a stall
// at most kMostSteps are caught up and the rest of the time is dropped (units move per step, and a
// long catch-up would only freeze the page longer).
namespace platform {

class FixedSteps {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMostSteps = 4;
  static constexpr double kSlack = 0.002;  // seconds early that still count as due

  // The steps to take now, `elapsed` seconds after the previous call (a clock that went back
  // counts as no time).
  int advance(double elapsed);
  // Forgets the time owed (the page was hidden, or the game paused).
  void reset() { owed_ = 0; }

 private:
  double owed_ = 0;
};

}  // namespace platform
