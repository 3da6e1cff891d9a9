// What a return to the game keeps and refreshes: the tutorial step of the running screen, and the
// army values once offline time has ended a summon's boost.
#include <cstdint>

#include "UiFixture.h"
#include "core/AppDelegate.h"
#include "persistence/DataManager.h"
#include "persistence/WallClock.h"

namespace {

class ReturnFromAwayTest : public UiTest {};

TEST_F(ReturnFromAwayTest, TheForegroundKeepsTheTutorialStepOfTheRunningScreen) {
  struct Case {
    const char* stored;  // what the store holds for the step ("" = nothing)
    int running;         // the step the screen is in
  } cases[] = {{"", 2}, {"3", 7}, {"3", 5}, {"", 0}};
  for (const Case& c : cases) {
    freshInstall();
    if (*c.stored) DataManager::encryptAndSave(TU_INDEX_KEY, c.stored);
    game().tuIndex = c.running;
    AppDelegate::getInstance()->onEnterForeground();
    EXPECT_EQ(game().tuIndex, c.running) << "stored " << c.stored;
  }
}

TEST_F(ReturnFromAwayTest, ABoostThatRanOutWhileAwayEndsItsHeroAllowance) {
  int64_t now = 1'800'000'000;
  setWallClock([&now] { return now; });
  Game& g = game();
  g.tuFinished = g.opFinished = true;
  g.summonLv[3] = 1;
  g.summonActive[3] = 120;  // the wyvern's boost: 50 more heroes
  g.updateGameValue();
  ASSERT_EQ(g.maxHero, 55);
  g.lastSaveTime = now;
  now += 600;  // ten minutes away: the boost ran out
  g.actionDuringSleep();
  EXPECT_EQ(g.summonActive[3], 0);
  EXPECT_EQ(g.maxHero, 5);

  // A boost that still runs keeps its allowance.
  g.summonActive[3] = 900;
  g.updateMaxHero();
  g.lastSaveTime = now;
  now += 100;
  g.actionDuringSleep();
  EXPECT_EQ(g.summonActive[3], 800);
  EXPECT_EQ(g.maxHero, 55);
}

}  // namespace
