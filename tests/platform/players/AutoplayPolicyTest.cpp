// The players' policies decide from the game's numbers: here without a screen, on a fresh Game.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "AutoplayPolicy.h"
#include "core/Game.h"

namespace {

struct WindowCase {
  const char* what;
  double window;
  std::vector<std::pair<double, double>> sightings;  // game time, coins earned since the start
  double perSecond;
};

// Five minutes of tapping (1e6 coins), six hours away, 1e7 offline coins collected on return.
const std::vector<std::pair<double, double>> kSessionThenAway = {
    {0, 0}, {60, 2e5}, {300, 1e6}, {21900, 1.1e7}};

}  // namespace

TEST(IncomeWindow, CountsWhatCameInOverTheWholeWindow) {
  const WindowCase cases[] = {
      {"nothing seen yet", 600, {}, 0},
      {"one sighting", 600, {{10, 500}}, 0},
      {"shorter than the window: over what was seen", 21600, {{0, 0}, {100, 1000}}, 10},
      // The session's 3333 a second is not what six hours bring: the time away counts too.
      {"a session and the time away", 21600, kSessionThenAway, 1e7 / 21600},
      {"sightings before the window drop out", 600, {{0, 0}, {600, 600}, {900, 3600}, {1200, 6600}}, 10},
      {"coins that do not rise", 600, {{0, 50}, {300, 50}}, 0},
      // Uneven sightings: the one exactly at the window's start is where the window counts from,
      // neither the one before it nor the one after.
      {"a sighting right at the window's start", 600, {{0, 0}, {100, 0}, {450, 2000}, {700, 6000}}, 10},
      {"uneven sightings over a window", 600, {{0, 0}, {300, 600}, {600, 3000}, {900, 3600}}, 5},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.what);
    IncomeWindow w(c.window);
    for (const auto& [t, earned] : c.sightings) w.see(t, earned);
    EXPECT_NEAR(w.perSecond(), c.perSecond, 1e-9 * (1 + c.perSecond));
  }
}

// A player that saves over six hours counts on six hours of what it really earns: with coins for a
// lesser magic in hand, it buys it instead of waiting for an attack magic those six hours will not
// pay for (and that only the session's tapping rate would).
TEST(IncomeWindow, IdlePlayerBuysWhatItCanPayRatherThanSavingOnASessionsRate) {
  Game g;
  const AutoplayPolicy idle = AutoplayPolicy::named("idle").value();
  ASSERT_EQ(idle.saveHorizonSeconds, 21600);
  const std::vector<Offer> offers = {
      {Offer::Kind::Magic, 10, TrillionNumber(30'000'000), nullptr},  // more attack: best per coin
      {Offer::Kind::Magic, 2, TrillionNumber(1'900'000), nullptr},
  };
  ASSERT_GT(idle.gainOf(g, offers[0]) / 3e7, idle.gainOf(g, offers[1]) / 1.9e6);
  const TrillionNumber coins(2'000'000);

  IncomeWindow w(idle.saveHorizonSeconds);
  for (const auto& [t, earned] : kSessionThenAway) w.see(t, earned);
  EXPECT_EQ(idle.choose(g, offers, coins, w.perSecond()), 1);
  // The tapping rate alone would have it wait for the attack magic.
  const double sessionRate = 1e6 / 300;
  EXPECT_EQ(idle.choose(g, offers, coins, sessionRate), -1);
}

// The best policy feeds the highest companion job hired (and hires the one above it first) while
// the coins pay for it, where the active policy buys by value for money; with the coins short of
// that job's price it buys by value too.
TEST(BestPolicy, FeedsTheHighestCompanionJobWhileTheCoinsPayForIt) {
  Game g;
  g.soldierLv[0] = 40;
  g.soldierLv[3] = 5;
  g.updateGameValue();
  const AutoplayPolicy best = AutoplayPolicy::named("best").value();
  const AutoplayPolicy active = AutoplayPolicy::named("active").value();
  const TrillionNumber top = g.soldierPrice[3], hire = g.calSoldierPrice(4, 0);
  ASSERT_LT(top, hire);
  const std::vector<Offer> offers = {
      {Offer::Kind::Magic, 10, TrillionNumber(300), nullptr},  // far more attack per coin than any level
      {Offer::Kind::Companion, 0, g.soldierPrice[0], nullptr},
      {Offer::Kind::Companion, 3, top, nullptr},
      {Offer::Kind::Companion, 4, hire, nullptr},
  };
  struct Case {
    const char* what;
    TrillionNumber coins;
    int best, active;
  } cases[] = {
      {"coins for the next job", hire, 3, 0},
      {"coins for the top job's level only", top, 2, 0},
      {"coins short of the top job", TrillionNumber(400), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(best.choose(g, offers, c.coins, 1e3), c.best);
    EXPECT_EQ(active.choose(g, offers, c.coins, 1e3), c.active);
  }
  // Holding the top job's button, it buys every level the coins pay for (at most 200); a lower
  // job's levels stop where another offer is worth more.
  TrillionNumber coins = top;
  for (int lv = 6; lv < 6 + 30; ++lv) coins += g.calSoldierPrice(3, lv);
  EXPECT_EQ(best.levelsInARow(g, offers, 2, coins, 1e3), 31);
  EXPECT_EQ(best.levelsInARow(g, offers, 1, coins, 1e3), 1);
}
