#include <gtest/gtest.h>

#include "engine/widgets/ScrollAxis.h"

namespace {

using ke::ScrollAxis;
constexpr float kDt = 1.0f / 60.0f;

// A vertical list: offset 0 shows the bottom, -1000 the top.
ScrollAxis makeAxis(bool bounce) {
  ScrollAxis a;
  a.setBounds(-1000, 0);
  a.setBounce(bounce);
  a.jumpTo(-500);
  return a;
}

void run(ScrollAxis& a, int frames) {
  for (int i = 0; i < frames; ++i) a.step(kDt);
}

TEST(ScrollAxis, DragFollowsTheFingerInsideTheRange) {
  ScrollAxis a = makeAxis(true);
  a.beginDrag();
  a.dragBy(30);
  a.step(kDt);
  a.dragBy(-12.5f);
  EXPECT_FLOAT_EQ(a.offset(), -482.5f);
}

TEST(ScrollAxis, PastTheEndRubberBandsOrClamps) {
  struct Case {
    bool bounce;
    float drag;
    float want;
  } cases[] = {
      {true, 600, 50},      // 500 inside, 100 past the end at half
      {false, 600, 0},      // clamped at the end
      {true, -700, -1100},  // 500 inside, 200 past the other end at half
      {false, -700, -1000},
  };
  for (const auto& c : cases) {
    ScrollAxis a = makeAxis(c.bounce);
    a.beginDrag();
    a.dragBy(c.drag);
    EXPECT_FLOAT_EQ(a.offset(), c.want) << c.bounce << " " << c.drag;
  }
}

TEST(ScrollAxis, PullingBackFromPastTheEndReturnsInsideAtFullSpeedAfterTheEdge) {
  ScrollAxis a = makeAxis(true);
  a.beginDrag();
  a.dragBy(600);   // 50 past the end
  a.dragBy(-100);  // 100 of finger pulls the band in, nothing more
  EXPECT_FLOAT_EQ(a.offset(), 0);
  a.dragBy(-40);
  EXPECT_FLOAT_EQ(a.offset(), -40);
}

TEST(ScrollAxis, SlowReleasePastTheEndSpringsBackAndStays) {
  ScrollAxis a = makeAxis(true);
  a.beginDrag();
  a.dragBy(700);  // 100 past the end
  run(a, 20);     // finger rests: no speed left
  a.endDrag();
  EXPECT_TRUE(a.moving());
  a.step(ScrollAxis::kBounceDuration / 2);
  EXPECT_GT(a.offset(), 0);
  EXPECT_LT(a.offset(), 100);
  run(a, 30);
  EXPECT_FLOAT_EQ(a.offset(), 0);
  EXPECT_FALSE(a.moving());
}

TEST(ScrollAxis, FlingGlidesSlowsAndStops) {
  ScrollAxis a = makeAxis(true);
  a.beginDrag();
  for (int i = 0; i < 10; ++i) {
    a.dragBy(-10);  // 600 units per second downwards
    a.step(kDt);
  }
  float atRelease = a.offset();
  a.endDrag();
  EXPECT_NEAR(a.velocity(), -600, 1);
  float last = atRelease;
  float lastStep = 1e9f;
  for (int i = 0; i < 600 && a.moving(); ++i) {
    a.step(kDt);
    float stepLen = last - a.offset();
    EXPECT_GT(stepLen, 0);         // keeps the direction
    EXPECT_LE(stepLen, lastStep);  // and slows down
    lastStep = stepLen;
    last = a.offset();
  }
  EXPECT_FALSE(a.moving());
  EXPECT_LT(a.offset(), atRelease - 100);
  EXPECT_GE(a.offset(), -1000);
}

TEST(ScrollAxis, RestingFingerBeforeReleaseGivesNoGlide) {
  ScrollAxis a = makeAxis(true);
  a.beginDrag();
  for (int i = 0; i < 10; ++i) {
    a.dragBy(-10);
    a.step(kDt);
  }
  run(a, 10);
  float at = a.offset();
  a.endDrag();
  run(a, 60);
  EXPECT_FLOAT_EQ(a.offset(), at);
}

TEST(ScrollAxis, FlingIntoTheEndBouncesBackOrStopsThere) {
  for (bool bounce : {true, false}) {
    ScrollAxis a = makeAxis(bounce);
    a.beginDrag();
    for (int i = 0; i < 5; ++i) {
      a.dragBy(-60);  // fast, towards the top end
      a.step(kDt);
    }
    a.endDrag();
    float furthest = a.offset();
    for (int i = 0; i < 600 && a.moving(); ++i) {
      a.step(kDt);
      furthest = std::min(furthest, a.offset());
    }
    EXPECT_FALSE(a.moving());
    EXPECT_FLOAT_EQ(a.offset(), -1000) << bounce;
    if (bounce) {
      EXPECT_LT(furthest, -1000);  // it went past the end before coming back
    } else {
      EXPECT_FLOAT_EQ(furthest, -1000);
    }
  }
}

TEST(ScrollAxis, CancelStopsTheGlideAndReturnsFromPastTheEnd) {
  ScrollAxis a = makeAxis(true);
  a.beginDrag();
  a.dragBy(700);
  a.step(kDt);
  a.cancel();
  run(a, 60);
  EXPECT_FLOAT_EQ(a.offset(), 0);

  ScrollAxis b = makeAxis(true);
  b.beginDrag();
  b.dragBy(-20);
  b.step(kDt);
  b.dragBy(-20);
  b.cancel();
  run(b, 60);
  EXPECT_FLOAT_EQ(b.offset(), -540);  // no glide after a cancel
}

TEST(ScrollAxis, ContentShorterThanTheViewRestsAtOnePoint) {
  ScrollAxis a;
  a.setBounds(81, 0);  // view taller than the content: lo > hi
  EXPECT_FLOAT_EQ(a.lo(), 81);
  EXPECT_FLOAT_EQ(a.hi(), 81);
  a.jumpTo(81);
  a.beginDrag();
  a.dragBy(40);
  a.endDrag();
  run(a, 60);
  EXPECT_FLOAT_EQ(a.offset(), 81);
}

}  // namespace
