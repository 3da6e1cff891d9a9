// The header's counters and the summon buttons: what each shows, pressing one, and its timers.
#include <cstdio>

#include "MainScreenFixture.h"
#include "base/DataTables.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

namespace {

constexpr int kSummonCount = 5;

TEST_F(MainScreenTest, SummonButtonsShowTheirStateAndTime) {
  struct Case {
    int level;
    float cooldown, running;
    bool button, lock, active;
    const char* label;  // null: hidden
  } cases[] = {
      {0, 0, 0, false, true, false, nullptr},            // not bought
      {1, 0, 0, true, false, false, nullptr},            // ready
      {1, 600, 30, false, true, true, "00:31"},          // just started: running time, plus one
      {1, 600, 0.3f, false, true, true, "00:01"},        // the last moments of the boost
      {1, 599.5f, -0.01f, false, true, false, "10:00"},  // cooling down
      {1, 3000, -0.01f, false, true, false, "50:01"},
      {0, 120, 0, false, true, false, "02:01"},  // reset while cooling down: the wait goes on
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.cooldown << " " << c.running);
    game().summonLv[2] = c.level;
    game().summonCooldown[2] = c.cooldown;
    game().summonActive[2] = c.running;
    screen->updateHeaderNode();
    EXPECT_EQ(screen->header()->summonButton(2)->isVisible(), c.button);
    EXPECT_EQ(screen->header()->summonLock(2)->isVisible(), c.lock);
    EXPECT_EQ(screen->header()->summonRunning(2)->isVisible(), c.active);
    EXPECT_EQ(screen->header()->summonTime(2)->isVisible(), c.label != nullptr);
    if (c.label) {
      EXPECT_EQ(screen->header()->summonTime(2)->string(), c.label);
    }
  }
}

TEST_F(MainScreenTest, ASummonNotBoughtIgnoresAPressWhereItsButtonWouldBe) {
  open();
  tap(centreOf(screen->header()->summonLock(0)));
  stepSeconds(1.2f);
  EXPECT_EQ(game().summonActive[0], 0);
  EXPECT_EQ(game().summonCooldown[0], 0);
  EXPECT_TRUE(screen->touchListener->isEnabled());
}

TEST_F(MainScreenTest, ASummonPlaysItsCutInThenRunsAndOnlyThenCoolsDown) {
  game().summonLv[0] = 1;
  game().itemLv[9] = 7;   // the item of summon 0's running time
  game().itemLv[10] = 4;  // another summon's: no effect on summon 0
  open();
  const ke::Sprite* cutin = screen->summonCutin(0);
  const ke::Vec2 resting = cutin->position();
  EXPECT_GT(resting.x, 640) << "the cut-in waits off the right edge";

  tap(centreOf(screen->header()->summonButton(0)));
  // Input is off for the cut-in's second.
  EXPECT_FALSE(screen->touchListener->isEnabled());
  EXPECT_FALSE(screen->header()->isMenuEnabled());
  stepSeconds(0.5f);
  EXPECT_LT(cutin->positionX(), resting.x);
  EXPECT_EQ(game().summonActive[0], 0);
  stepSeconds(0.55f);
  EXPECT_EQ(cutin->position(), resting);
  EXPECT_TRUE(screen->touchListener->isEnabled());
  EXPECT_FLOAT_EQ(game().summonCooldown[0], 600);
  EXPECT_NEAR(game().summonActive[0], 37, 0.1f);
  EXPECT_EQ(screen->header()->summonTime(0)->string(), "00:37");

  // 30 s later the cooldown has not moved.
  stepSeconds(30);
  EXPECT_FLOAT_EQ(game().summonCooldown[0], 600);
  EXPECT_NEAR(game().summonActive[0], 7, 0.1f);
  stepSeconds(7.1f);
  EXPECT_LT(game().summonActive[0], 0);
  EXPECT_GT(game().summonCooldown[0], 599);
  EXPECT_FALSE(screen->header()->summonRunning(0)->isVisible());
  stepSeconds(10);
  EXPECT_NEAR(game().summonCooldown[0], 590, 0.2f);
  EXPECT_EQ(screen->header()->summonTime(0)->string(), "09:50");
  EXPECT_FALSE(screen->header()->summonButton(0)->isVisible());
}

TEST_F(MainScreenTest, EverySummonRunsForItsOwnItemsSeconds) {
  const int items[kSummonCount] = {7, 4, 11, 2, 13};  // items 9..13, one per summon
  for (int i = 0; i < kSummonCount; ++i) {
    game().summonLv[i] = 1;
    game().itemLv[9 + i] = items[i];
  }
  open();
  for (int i = 0; i < kSummonCount; ++i) {
    SCOPED_TRACE(i);
    tap(centreOf(screen->header()->summonButton(i)));
    ASSERT_TRUE(stepUntil([&] { return game().summonActive[i] > 0; }, 120));
    EXPECT_NEAR(game().summonActive[i], 30 + items[i], 0.05f);
    ASSERT_TRUE(stepUntil([&] { return screen->touchListener->isEnabled(); }, 120));
  }
}

TEST_F(MainScreenTest, AnEndingWyvernGivesBackTheNormalHeroMaximum) {
  // The wyvern (summon 3) is the one boost of the hero maximum: 2 per level of magic 0, plus 5.
  struct Case {
    int wyvernLv, item21;
    int boosted;
  } cases[] = {{1, 0, 9 + 50}, {4, 0, 9 + 65}, {2, 10, 9 + 82}};
  game().magicLv[0] = 2;
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wyvernLv << " " << c.item21);
    game().summonLv[3] = c.wyvernLv;
    game().itemLv[21] = c.item21;
    game().summonActive[3] = 0.5f;
    // Another boost still runs when the wyvern's ends, and ends after it.
    game().summonActive[0] = 1.0f;
    game().updateMaxHero();
    ASSERT_EQ(game().maxHero, c.boosted);
    stepSeconds(0.7f);
    EXPECT_LE(game().summonActive[3], 0);
    EXPECT_EQ(game().maxHero, 9) << "derived again the frame the wyvern's time ran out";
    stepSeconds(0.5f);
    EXPECT_EQ(game().maxHero, 9) << "the other boost's end keeps it";
    // A boost of another summon that ends while the wyvern runs keeps the boosted maximum.
    game().summonActive[3] = 2.0f;
    game().summonActive[1] = 0.2f;
    game().updateMaxHero();
    stepSeconds(0.5f);
    EXPECT_EQ(game().maxHero, c.boosted);
    game().summonActive[3] = 0;
    game().updateMaxHero();
  }
}

TEST_F(MainScreenTest, ItemFiveShortensEveryCooldown) {
  struct Case {
    int summon, item5;
    float seconds;
  } cases[] = {{0, 0, 600}, {4, 0, 3000}, {4, 10, 2000}, {1, 20, 450}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(GameScene::summonCooldownSeconds(c.summon, c.item5), c.seconds)
        << c.summon << " " << c.item5;
  }
}

// Minutes and seconds, rounded up, at least two digits each (the longest cooldown is 50 minutes,
// the shortest remainder a fraction of a second).
TEST(SummonTime, ReadsAsMinutesAndSecondsRoundedUp) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{0.0f, "00:01"},     {0.4f, "00:01"},    {58.99f, "00:59"},  {59.0f, "01:00"},
               {589.5f, "09:50"},   {2999.5f, "50:00"}, {5998.0f, "99:59"}, {5999.0f, "100:00"},
               {7199.0f, "120:00"}, {-1.5f, "00:00"},   {-3.0f, "00:-2"}};
  for (const Case& c : cases) EXPECT_EQ(GameScene::summonTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(MainScreenTest, HeaderCountsFloorsCoinsAndHeroes) {
  game().currTopFloor = 12;
  game().currCoin = TrillionNumber("123456789");  // 1億 2345万 6789
  open();
  EXPECT_EQ(screen->header()->topFloorDigits()->string(), "12");
  EXPECT_EQ(screen->header()->totalFloorDigits()->string(), "50");
  // Right-aligned against the "F": the total's right edge meets the mark's left edge, and so on.
  const ke::Node* floorMark = findNode(screen->header(), "floorMark");
  ASSERT_NE(floorMark, nullptr);
  EXPECT_FLOAT_EQ(screen->header()->totalFloorDigits()->boundingBox().maxX(),
                  floorMark->boundingBox().minX());
  EXPECT_LT(screen->header()->topFloorDigits()->boundingBox().maxX(),
            screen->header()->totalFloorDigits()->boundingBox().minX());

  EXPECT_EQ(screen->header()->coinDigits(0)->string(), "1");
  EXPECT_EQ(screen->header()->coinDigits(1)->string(), "2345");
  EXPECT_TRUE(screen->header()->coinUnit(0)->isVisible());
  EXPECT_TRUE(screen->header()->coinUnit(1)->isVisible());
  // The header keeps the coins clear of the tower title even for the widest two units.
  game().currCoin = TrillionNumber("99999999999999999999");
  step();
  EXPECT_LT(screen->header()->coinG()->boundingBox().maxX(), 346);
  game().currCoin = TrillionNumber();
  step();
  EXPECT_EQ(screen->header()->coinDigits(0)->string(), "0");
  EXPECT_FALSE(screen->header()->coinUnit(0)->isVisible());
  EXPECT_TRUE(screen->header()->coinG()->isVisible());

  tap(floorCentre(1));
  char max[16];
  std::snprintf(max, sizeof max, "%d", game().maxHero);
  EXPECT_EQ(screen->header()->heroCount()->string(), "1");
  EXPECT_EQ(screen->header()->maxHero()->string(), max);
  EXPECT_FLOAT_EQ(screen->header()->heroCount()->boundingBox().maxX(),
                  screen->header()->heroSlash()->boundingBox().minX());
  // A maximum with one more digit, the heroes on the field unchanged: both move left of it.
  game().magicLv[MAGIC_HERO_COUNT] = 50;
  game().updateMaxHero();
  ASSERT_GE(game().maxHero, 100);
  step();
  std::snprintf(max, sizeof max, "%d", game().maxHero);
  EXPECT_EQ(screen->header()->maxHero()->string(), max);
  EXPECT_FLOAT_EQ(screen->header()->heroSlash()->boundingBox().maxX(),
                  screen->header()->maxHero()->boundingBox().minX());
  EXPECT_FLOAT_EQ(screen->header()->heroCount()->boundingBox().maxX(),
                  screen->header()->heroSlash()->boundingBox().minX());
}

}  // namespace
