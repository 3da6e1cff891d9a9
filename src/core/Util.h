#pragma once
// Screen constants of the game, computed at start-up from the visible area, and the drawing depths
// every screen uses. The constants belong to the engine context: each context (a shell's, a
// test's) computes its own, at Util::init or else on first use.
#include "engine/base/Geometry.h"

class Util {
 public:
  // Visible origin + half the visible size.
  static ke::Vec2 POINT_CENTER();
  // Visible origin + the visible size: the top-right corner of the visible area.
  static ke::Vec2 POINT_SCREEN();
  static constexpr int LAYER_BG = 0;
  static constexpr int LAYER_OBJ = 100;
  static constexpr int LAYER_UI = 500;

  // Computes the points from the scene runner and seeds lrand48 from the clock.
  static void init();
};
