// The web shell's frames: fixed 1/60 s steps from a display's irregular frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "FixedSteps.h"

namespace {

using platform::FixedSteps;

// Steps taken for each frame time given in seconds.
std::vector<int> stepsFor(const std::vector<double>& frames) {
  FixedSteps clock;
  std::vector<int> out;
  out.reserve(frames.size());
  for (double dt : frames) out.push_back(clock.advance(dt));
  return out;
}

TEST(FixedSteps, DisplaysOfEveryRateGiveSixtyStepsASecond) {
  struct Case {
    const char* name;
    double rate;
    double jitter;  // seconds, alternating early and late
  } cases[] = {{"60 Hz", 60, 0},       {"60 Hz with 1.5 ms jitter", 60, 0.0015},
               {"59.94 Hz", 59.94, 0}, {"120 Hz", 120, 0},
               {"90 Hz", 90, 0.0005},  {"30 Hz", 30, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(c.rate * 10) + 1);
    for (int i = 0; i < static_cast<int>(c.rate * 10); ++i)
      frames.push_back(1 / c.rate + (i % 2 ? c.jitter : -c.jitter));
    const std::vector<int> steps = stepsFor(frames);
    const int total = std::accumulate(steps.begin(), steps.end(), 0);
    EXPECT_NEAR(total, 600, 2);  // ten seconds
    if (c.rate == 60) {
      // One step each frame, never none and two.
      for (size_t i = 1; i < steps.size(); ++i) ASSERT_EQ(steps[i], 1) << "frame " << i;
    }
  }
}

TEST(FixedSteps, AStallCatchesUpABoundedNumberOfStepsAndBadTimesAreNoTime) {
  FixedSteps clock;
  EXPECT_EQ(clock.advance(3.0), FixedSteps::kMostSteps);  // a stalled tab: the rest is dropped
  EXPECT_EQ(clock.advance(1.0 / 60), 1);                  // and then on as before
  EXPECT_EQ(clock.advance(-5.0), 0);                      // a clock that went back
  EXPECT_EQ(clock.advance(std::nan("")), 0);
  EXPECT_EQ(clock.advance(1.0 / 60), 1);
  EXPECT_EQ(clock.advance(0.010), 0);  // owed time is kept ...
  EXPECT_EQ(clock.advance(0.010), 1);
  clock.advance(0.012);
  clock.reset();  // ... until the page is hidden
  EXPECT_EQ(clock.advance(0.010), 0);
}

}  // namespace
