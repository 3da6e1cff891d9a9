#include <gtest/gtest.h>

#include "Letterbox.h"

namespace {

using platform::ViewRect;

TEST(Letterbox, ViewKeepsAnAllowedAspectCentredInTheWindow) {
  struct Case {
    int w, h;
    bool tablet;
    ViewRect expected;
  } cases[] = {
      {640, 960, false, {0, 0, 640, 960}},     // the design aspect fills the window
      {640, 1136, false, {0, 0, 640, 1136}},   // a taller phone shows more height
      {1000, 600, false, {300, 0, 400, 600}},  // too wide: bars left and right
      {400, 1000, false, {0, 55, 400, 889}},   // taller than 9:20: bars above and below
      {768, 1024, true, {0, 0, 768, 1024}},    // a 3:4 tablet fills the window
      {1200, 800, true, {200, 0, 800, 800}},   // landscape tablet window: square view
      {600, 1000, true, {0, 50, 600, 900}},    // a tablet never narrower than the design
      {0, 500, false, {0, 0, 0, 500}},         // a window without area stays so, no division
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.tablet ? " tablet" : " phone"));
    EXPECT_EQ(platform::letterbox(c.w, c.h, c.tablet), c.expected);
  }
}

TEST(Letterbox, AResizedWindowKeepsTheAspectTheGameWasLaidOutFor) {
  const double designAspect = 960.0 / 640.0;
  struct Case {
    int w, h;
    ViewRect expected;
  } cases[] = {
      {640, 960, {0, 0, 640, 960}},     // the same aspect fills the window
      {640, 1136, {0, 88, 640, 960}},   // a taller window gets bars above and below, not more height
      {1000, 600, {300, 0, 400, 600}},  // a wider one bars at the sides
      {0, 500, {0, 0, 0, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(platform::letterboxToAspect(c.w, c.h, designAspect), c.expected);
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
