#include <gtest/gtest.h>

#include "Letterbox.h"

namespace {

using platform::ViewRect;

// Whatever size the window has, from the start or after a resize, the view is the design aspect
// as large as fits, centred; the rest of the window is bars.
TEST(Letterbox, ViewKeepsTheDesignAspectCentredInAnyWindow) {
  struct Case {
    int w, h;
    bool tablet;
    ViewRect expected;
  } cases[] = {
      {640, 960, false, {0, 0, 640, 960}},     // the design aspect fills the window
      {320, 480, false, {0, 0, 320, 480}},     // and so does any size of it
      {640, 1136, false, {0, 88, 640, 960}},   // a taller window: bars above and below
      {400, 800, false, {0, 100, 400, 600}},   // as tall as 1:2, started so or resized to it
      {1000, 600, false, {300, 0, 400, 600}},  // too wide: bars left and right
      {768, 1024, true, {0, 0, 768, 1024}},    // a 3:4 tablet fills the window
      {1200, 800, true, {300, 0, 600, 800}},   // landscape tablet window: bars at the sides
      {600, 1000, true, {0, 100, 600, 800}},   // a tall tablet window: bars above and below
      {0, 500, false, {0, 0, 0, 500}},         // a window without area stays so, no division
      {500, 0, true, {0, 0, 500, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.tablet ? " tablet" : " phone"));
    EXPECT_EQ(platform::letterboxToAspect(c.w, c.h, platform::designAspect(c.tablet)), c.expected);
  }
}

// A browser's viewport: a phone in portrait is filled up to the tallest phone aspect, a wide
// viewport (a tablet, a desktop browser) plays the tablet layout at 4:3, and one without area
// falls back to the design aspect.
TEST(Letterbox, BrowserViewportPicksTheLayoutAndTheAspect) {
  struct Case {
    int w, h;
    bool tabletFlag;
    bool prefersTablet;
    double aspect;
  } cases[] = {
      {1170, 2532, false, false, 2532.0 / 1170.0},  // a 390 x 844 phone at pixel ratio 3: filled
      {640, 960, false, false, 1.5},                // the design aspect itself
      {640, 930, false, false, 1.5},                // a little wider than 2:3: bars at the sides
      {600, 1800, false, false, 2.2},               // taller than any phone: bars above and below
      {1536, 2048, false, true, 4.0 / 3.0},         // a tablet in portrait
      {1920, 1080, false, true, 4.0 / 3.0},         // a desktop browser
      {1170, 2532, true, false, 4.0 / 3.0},         // --tablet on a phone
      {0, 0, false, false, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.tabletFlag ? " --tablet" : ""));
    EXPECT_EQ(platform::prefersTablet(c.w, c.h), c.prefersTablet);
    EXPECT_DOUBLE_EQ(platform::viewAspectFor(c.w, c.h, c.tabletFlag || c.prefersTablet), c.aspect);
  }
}

TEST(Letterbox, FirstWindowFollowsTheScreen) {
  int w = 0, h = 0;
  platform::initialWindowSize(1080, false, w, h);
  EXPECT_EQ(h, 918);
  EXPECT_EQ(w, 612);
  platform::initialWindowSize(2160, true, w, h);
  EXPECT_EQ(h, 960);  // never above the design height
  EXPECT_EQ(w, 720);
  platform::initialWindowSize(0, false, w, h);  // unknown screen
  EXPECT_EQ(h, 960);
  EXPECT_EQ(w, 640);
}

}  // namespace
