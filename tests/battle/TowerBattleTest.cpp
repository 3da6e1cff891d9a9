// The whole tower driven as a player drives it: taps through the scene runner, fixed steps.
#include <string>

#include "BattleFixture.h"
#include "base/DataTables.h"
#include "battle/Hero.h"
#include "battle/InfoBar.h"
#include "battle/Treasure.h"
#include "core/Util.h"
#include "persistence/DataManager.h"
#include "widgets/CustomLabel.h"

namespace {

// The cast keeps comparisons with plain int literals from mixing signed and unsigned.
int heroCount(Tower* tower) { return static_cast<int>(tower->heroes.size()); }

TEST_F(BattleTest, TapSummonsOnReachedFloorsOnly) {
  play(0);
  tap(floorCentreOnScreen(1));
  EXPECT_EQ(heroCount(tower), 1);
  EXPECT_EQ(tower->heroes[0]->floorNo, 1);
  EXPECT_EQ(game().totalSummonHero, 1);

  // The lock is checked first, so the unchanged count below comes from the lock: the hero of the
  // first tap stays the only one.
  ASSERT_TRUE(floor(2)->isLocked());
  tap(floorCentreOnScreen(2));
  EXPECT_EQ(heroCount(tower), 1);
}

TEST_F(BattleTest, TapBelowTheBirthFloorSummonsNothing) {
  game().magicLv[1] = 1;  // birth floor 11
  game().currTopFloor = 15;
  // derive() runs after the levels are set, since birthFloor follows from them, and before the
  // tower is built.
  derive();
  play(0);
  ASSERT_EQ(game().birthFloor, 11);
  // Floor 5 lies under the top floor 15, so it is the birth floor 11 that refuses the tap. Floor
  // 12, between the two, accepts it.
  showFloor(5);
  tap(floorCentreOnScreen(5));
  EXPECT_EQ(heroCount(tower), 0);
  showFloor(12);
  tap(floorCentreOnScreen(12));
  ASSERT_EQ(heroCount(tower), 1);
  EXPECT_EQ(tower->heroes[0]->floorNo, 12);
}

TEST_F(BattleTest, ExtraHeroesPerTapStopAtTheFieldLimit) {
  play(0);
  ASSERT_EQ(game().maxHero, 5);
  for (int i = 0; i < 4; ++i) tap(floorCentreOnScreen(1));
  ASSERT_EQ(heroCount(tower), 4);
  // Set on the running game, so the next tap already uses it: 4 + 3 would be 7, and the limit cuts
  // it to 5.
  game().itemLv[16] = 2;  // three heroes a tap, but room for one
  tap(floorCentreOnScreen(1));
  EXPECT_EQ(heroCount(tower), 5);
  // With no room left a tap adds nobody, however many heroes it would bring.
  tap(floorCentreOnScreen(1));
  EXPECT_EQ(heroCount(tower), 5);
}

TEST_F(BattleTest, UnitAttacksOneFrameAfterItTouchesTheMonster) {
  play(0);
  tap(floorCentreOnScreen(1));
  Army* hero = tower->heroes.at(0);
  // Stops on the very frame the hero comes into reach, which is what lets the next checks tell
  // that frame from the following one.
  ASSERT_TRUE(stepUntil([&] { return hero->isBlocked; }, 300));
  // First frame in reach: its timer was 0, not below 0, so it only stops.
  EXPECT_TRUE(hero->isWalking);
  // The timer is compared first and lowered afterwards. It was 0 at the comparison, so no attack
  // began, and the frame's time then took it below 0.
  EXPECT_LT(hero->cooldownTimer, 0);
  step();
  EXPECT_FALSE(hero->isWalking);
  // The attack resets the timer to the full cooldown, and the same frame still takes off its own
  // kDt.
  EXPECT_NEAR(hero->cooldownTimer, hero->attkCooldown - kDt, 1e-4);
}

TEST_F(BattleTest, TwoHeroesShareOneMonster) {
  play(0);
  tap(floorCentreOnScreen(1));
  tap(floorCentreOnScreen(1));
  ASSERT_EQ(heroCount(tower), 2);
  Monster* monster = monsterOf(1);
  // Enough hit points to outlive both heroes' first blows. The maximum is raised too, so that hp
  // does not exceed it.
  monster->maxHP = TrillionNumber(100000);
  monster->hp = monster->maxHP;
  // One point per blow makes the sum readable: 100000 - 1 - 1 = 99998 needs a blow from each hero
  // or two from one, and the counter-hits below settle which.
  for (auto& hero : tower->heroes) hero->attkPower = TrillionNumber(1);
  const TrillionNumber heroHP = tower->heroes[0]->hp;

  // The wait uses <= so that it also ends if one frame takes more than expected; the exact value
  // is checked right after.
  ASSERT_TRUE(stepUntil([&] { return monster->hp <= TrillionNumber(99998); }, 400));
  EXPECT_EQ(monster->hp, TrillionNumber(99998));
  // Both took the monster's counter-hit (attack 2 on floor 1), so both fought it.
  for (auto& hero : tower->heroes) EXPECT_EQ(hero->hp, heroHP - TrillionNumber(2));
}

// The factor works out as 2.2 x 1.1 = 2.42, plus 0.12 = 2.54. The hero needs two blows for the
// kill, 4 to 2 to 0, so the test can look at the state after a blow that is answered and after one
// that kills.
TEST_F(BattleTest, KillingBlowCostsNothingAndPaysOnceWithTheFactors) {
  Game& g = game();
  g.summonActive[1] = 30;  // wolf summon level 3 with one wolf fruit: (2 + 0.2) x 1.1
  g.summonLv[1] = 3;
  g.itemLv[19] = 1;
  g.magicLv[3] = 2;  // + 0.12
  derive();
  play(0);
  tap(floorCentreOnScreen(1));
  Army* hero = tower->heroes.at(0);
  Monster* monster = monsterOf(1);
  // These two values make the fight exactly two blows long; the steps below rely on it.
  ASSERT_EQ(monster->hp, TrillionNumber(4));
  ASSERT_EQ(hero->attkPower, TrillionNumber(2));

  ASSERT_TRUE(stepUntil([&] { return monster->hp == TrillionNumber(2); }, 400));
  const TrillionNumber afterFirst = hero->hp;
  EXPECT_EQ(afterFirst, g.heroHP - TrillionNumber(2));  // a hit that does not kill is answered
  // Damage alone pays nothing; the coins come with the death.
  EXPECT_TRUE(g.currCoin.isZero());

  ASSERT_TRUE(stepUntil([&] { return monster->isDead; }, 400));
  EXPECT_EQ(hero->hp, afterFirst);
  // 3 coins x 2.54 = 7.62, truncated.
  for (const TrillionNumber* total :
       {&g.currCoin, &g.currRdTotalCoin, &g.allRdTotalCoin, &g.towerTotalCoin}) {
    // All four counters receive the same single payment, already multiplied and truncated.
    EXPECT_EQ(*total, TrillionNumber(7));
  }
  // One more second, in which a second payment for the same death would show.
  step(60);
  EXPECT_EQ(g.currCoin, TrillionNumber(7));
}

TEST_F(BattleTest, TopFloorDeathUnlocksAndSavesTheNextFloor) {
  // Set before play() so that the tower is built with floor 50 still locked.
  game().currTopFloor = 49;
  play(0);
  ASSERT_TRUE(floor(50)->isLocked());
  // A hit for the full maxHP kills without any hero, so only the reaction to the death is tested.
  monsterOf(49)->hurt(monsterOf(49)->maxHP);
  step(2);
  EXPECT_EQ(game().currTopFloor, 50);
  EXPECT_FALSE(floor(50)->isLocked());
  // The default of 1 differs from the expected 50, so a value that was never saved fails here.
  EXPECT_EQ(DataManager::loadData(CURR_TOP_FLOOR_KEY, 1), 50);
  EXPECT_EQ(game().allRdTopTowerFloor, 50);
  EXPECT_EQ(DataManager::loadData(ALL_RD_TOP_TOWER_FLOOR_KEY, 1), 50);
  EXPECT_FALSE(floor(50)->hasTreasure);  // 50 is not a chest floor
  EXPECT_EQ(game().treasureFloor, 0);
  step(10);
  EXPECT_EQ(game().currTopFloor, 50);  // the boss is alive: no further progress
  EXPECT_FALSE(game().towerCleared);
}

TEST_F(BattleTest, ReachingFloor25PlacesAndSavesAChest) {
  game().currTopFloor = 24;
  play(0);
  // Floor 24 is the top floor, so this death unlocks 25, and the chest is placed as part of that
  // unlocking.
  monsterOf(24)->hurt(monsterOf(24)->maxHP);
  step(2);
  ASSERT_EQ(game().currTopFloor, 25);
  EXPECT_TRUE(floor(25)->hasTreasure);
  // treasureFloor holds the floor of the unopened chest, and 0 when there is none. Saving it lets
  // a later start put the chest back.
  EXPECT_EQ(game().treasureFloor, 25);
  EXPECT_EQ(DataManager::loadData(TREASURE_FLOOR_KEY, 0), 25);
}

TEST_F(BattleTest, RestoredChestOnFloor25OpensAndSavesTheItem) {
  // A floor number set before play() stands for a chest left from an earlier run; the tower builds
  // it again from this value.
  game().treasureFloor = 25;
  game().currTopFloor = 25;
  play(0);
  ASSERT_TRUE(floor(25)->hasTreasure);
  Treasure* chest = floor(25)->treasure;
  ASSERT_FALSE(chest->isOpened);
  for (int k = 1; k <= 24; ++k) EXPECT_FALSE(floor(k)->hasTreasure) << k;

  monsterOf(25)->hurt(monsterOf(25)->maxHP);  // clear the way to the chest
  showFloor(25);
  tap(floorCentreOnScreen(25));
  ASSERT_EQ(heroCount(tower), 1);
  ASSERT_TRUE(stepUntil([&] { return chest->isOpened; }, 400));

  EXPECT_EQ(game().treasureFloor, 0);
  // The default is -1 because 0 is the expected value: a key that was never written would
  // otherwise pass.
  EXPECT_EQ(DataManager::loadData(TREASURE_FLOOR_KEY, -1), 0);
  int found = -1, total = 0;
  // The levels add up to 1 only if a single item rose by a single level, and found is then its
  // index.
  for (int i = 0; i < 24; ++i) {
    total += game().itemLv[i];
    if (game().itemLv[i] == 1) found = i;
  }
  // An ASSERT, because with nothing found the index would still be -1 and ITEM_NAME[found] below
  // would read out of range.
  ASSERT_EQ(total, 1);
  EXPECT_EQ(DataManager::loadData(DataManager::indexedKey(ITEM_LV_KEY, found).c_str(), 0), 1);
  EXPECT_EQ(screen->infoBar->label->text, "发现宝箱了！\n获得了[" + ITEM_NAME[found] + "]！");
  // An opened chest stays on its floor, hidden, and no longer stops anyone.
  step(60);
  EXPECT_TRUE(floor(25)->hasTreasure);
  EXPECT_FALSE(chest->boxSprite->isVisible());
}

TEST_F(BattleTest, BossKeepsOneHitPointTapFinishesItAndUnitsWalkOff) {
  game().currTopFloor = 50;
  play(0);
  // Raised after the tower is built, to a power that would fell the boss at once. It shows that
  // the boss is held at 1 hit point whatever the blow.
  game().heroAttk = TrillionNumber("1000000000000000");
  showFloor(50);
  tap(floorCentreOnScreen(50));
  ASSERT_EQ(heroCount(tower), 1);
  Army* hero = tower->heroes[0];
  const TrillionNumber fullHP = hero->hp;
  Monster* boss = monsterOf(50);
  ASSERT_TRUE(boss->isBoss);

  // isBeaten marks the boss as down to its last point but not dead; from here on only the player's
  // tap can finish it.
  ASSERT_TRUE(stepUntil([&] { return boss->isBeaten; }, 400));
  EXPECT_EQ(boss->hp, TrillionNumber(1));
  step(180);  // more hits and heal steps: it never falls and never hits back
  // The boss heals during these three seconds, yet does not get back to full and stays beaten.
  EXPECT_LT(boss->hp, boss->maxHP);
  EXPECT_TRUE(boss->isBeaten);
  EXPECT_FALSE(boss->isDead);
  EXPECT_EQ(hero->hp, fullHP);
  EXPECT_FALSE(game().towerCleared);

  tap(floorCentreOnScreen(50));  // finishes the boss instead of summoning
  EXPECT_TRUE(boss->isDead);
  EXPECT_EQ(heroCount(tower), 1);
  // The payment is already there right after the tap, before the tower counts as cleared.
  const TrillionNumber paid = game().currCoin;
  EXPECT_EQ(paid, boss->getCoinDrop());
  // A second tap before the tower counts as cleared pays nothing more.
  ke::Touch again(1, floorCentreOnScreen(50), {0, 0});
  // Called directly instead of through the runner, to see the return value: false means the tower
  // does not take the touch.
  EXPECT_FALSE(tower->onTouchBegan(again));
  EXPECT_EQ(game().currCoin, paid);
  // towerCleared may follow the boss's death by a few frames, which is why the second tap above is
  // tested on its own.
  ASSERT_TRUE(stepUntil([&] { return game().towerCleared; }, 5));

  // A refused touch must not change isTouching, or the tower could act as if a finger were held
  // down.
  const bool touching = tower->isTouching;
  ke::Touch late(0, floorCentreOnScreen(50), {0, 0});
  EXPECT_FALSE(tower->onTouchBegan(late));
  EXPECT_EQ(tower->isTouching, touching);
  tap(floorCentreOnScreen(50));
  EXPECT_EQ(heroCount(tower), 1);

  ASSERT_TRUE(stepUntil([&] { return tower->heroes.empty(); }, 600));
  // The same amount as after the boss, although the remaining monsters died in the meantime.
  EXPECT_EQ(game().currCoin, paid);
  // Every monster below is struck down once the tower is cleared, without paying.
  EXPECT_TRUE(monsterOf(10)->isDead);
}

TEST_F(BattleTest, FloorsAreCulledByScrollPosition) {
  play(0);
  const float y = floor(3)->positionY();
  // A floor is 187 high. This offset puts floor 3 at y - 187 - y = -187, just below the bottom
  // edge, and floor 4 at 0. One unit less, as further down, leaves a strip of floor 3 in view.
  screen->towerScrollView->setContentOffset({0, -187 - y}, false);
  // Visibility is read only after a frame has run with the new offset.
  step();
  EXPECT_FALSE(floor(3)->isVisible());
  EXPECT_TRUE(floor(4)->isVisible());
  screen->towerScrollView->setContentOffset({0, -186 - y}, false);
  step();
  EXPECT_TRUE(floor(3)->isVisible());
}

TEST_F(BattleTest, CompanionsAppearOnTheirTimers) {
  game().soldierLv[0] = 1;
  derive();
  play(0);
  const float interval = game().soldierAppearRate[0];
  ASSERT_GT(interval, 0);
  // Stops about two frames early: an interval of 1 s would give 60 - 2 = 58. The ten frames
  // allowed next absorb the rounding of the cast and of the summed times.
  step(static_cast<int>(interval / kDt) - 2);
  EXPECT_TRUE(tower->soldiers.empty());
  ASSERT_TRUE(stepUntil([&] { return !tower->soldiers.empty(); }, 10));
  EXPECT_EQ(tower->soldiers[0]->floorNo, game().birthFloor);
  EXPECT_FALSE(tower->soldiers[0]->isHero);
}

TEST_F(BattleTest, HoldSummonUnderTheWyvernFillsTheField) {
  Game& g = game();
  g.summonActive[3] = 60;
  g.summonLv[3] = 1;
  derive();
  ASSERT_EQ(g.maxHero, 55);
  play(0);
  // Only the start of the touch is queued, so the finger stays down; the matching end follows
  // below.
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Began, floorCentreOnScreen(1));
  step(60);  // one from the tap, then one every 1/10 s while the finger stays
  const int64_t held = g.totalSummonHero;
  // One hero from the tap and about 60 / 6 = 10 from holding make 11; the bounds leave room for
  // rounding to whole frames.
  EXPECT_GE(held, 10);
  EXPECT_LE(held, 13);
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Ended, floorCentreOnScreen(1));
  step(60);
  // One more is allowed for a summon on the frame that handles the release.
  EXPECT_LE(g.totalSummonHero, held + 1);  // letting go stops it
}

TEST_F(BattleTest, DeadUnitsAreRemovedFromListsAndTree) {
  play(0);
  // With 1 hit point the first counter-hit, 2 on floor 1, kills the hero. It is set before the tap
  // because the hero takes its hit points when summoned.
  game().heroHP = TrillionNumber(1);
  tap(floorCentreOnScreen(1));
  // Holds a reference of its own, so the hero can still be examined after the tower has let go of
  // it.
  ke::RefPtr<Army> hero = tower->heroes.at(0);
  ASSERT_TRUE(stepUntil([&] { return hero->isDead; }, 400));
  // Death and removal are separate moments: isDead comes first, and the hero leaves the list
  // later, shrunk to scale 0.
  ASSERT_TRUE(stepUntil([&] { return tower->heroes.empty(); }, 200));
  EXPECT_EQ(hero->parent(), nullptr);
  EXPECT_EQ(hero->scale(), 0);
}

}  // namespace

namespace {

TEST_F(BattleTest, InfoBarSlidesInAndBackAndStacksMessages) {
  play(0);
  InfoBar* bar = screen->infoBar;
  const float top = Util::POINT_SCREEN().y;
  ASSERT_FLOAT_EQ(bar->positionY(), top);
  bar->show("发现宝箱了！\n获得了[熏制肉]！");
  EXPECT_EQ(bar->label->lines.size(), 2u);
  // The text is split at the line break, and the square brackets do not appear in the line shown.
  EXPECT_EQ(bar->label->lines[1]->string(), "获得了熏制肉！");
  step(30);  // 0.5 s: fully in
  EXPECT_NEAR(bar->positionY(), top - 110, 0.01);
  // Sent while the first message is still in, so the bar moves by another 110: 2 x 110 = 220 below
  // the top.
  bar->show("second");  // moves once more on top of the first
  step(30);
  EXPECT_NEAR(bar->positionY(), top - 220, 0.01);
  step(180);
  // Both moves are undone, so the bar ends at its starting height and not 110 off.
  EXPECT_NEAR(bar->positionY(), top, 0.01);
}

TEST_F(BattleTest, RoofAnimationsOfTheClearSequence) {
  play(0);
  ke::Sprite* sky = tower->skySprite;
  ke::Sprite* cassette = tower->cassetteSprite;
  const ke::Vec2 skyAt = sky->position(), cassetteAt = cassette->position();
  EXPECT_TRUE(tower->controllerSprite->isVisible());  // tower 0 not beaten yet
  EXPECT_FALSE(cassette->isVisible());
  // The three animations are started by hand, so no boss has to be beaten first.
  tower->moveSky();
  tower->dropCassette();
  tower->pickUpController();
  // Read after pickUpController() but before a frame runs, so the rise of 200 is measured from
  // where the movement begins.
  const ke::Vec2 controllerAt = tower->controllerSprite->position();
  step(150);
  EXPECT_NEAR(sky->positionY(), skyAt.y - 350, 0.05);  // 640 x 960 is not a tall screen
  EXPECT_TRUE(cassette->isVisible());
  // The cassette ends at the place it had while hidden; the drop only brings it there.
  EXPECT_NEAR(cassette->positionY(), cassetteAt.y, 0.05);
  EXPECT_NEAR(tower->controllerSprite->positionY(), controllerAt.y + 200, 0.05);
  EXPECT_EQ(tower->controllerSprite->opacity(), 0);
  for (ke::Sprite* flag : tower->flagSprites) EXPECT_EQ(flag, nullptr);  // flags only on tall screens
}

TEST_F(BattleTest, TallScreensGetFlagsAndALongerScroll) {
  struct Case {
    ke::Size view;
    // 1136 and 1138 lie on either side of the limit, so a shifted comparison would fail one of
    // them.
    bool tall;
  } cases[] = {{{640, 960}, false}, {{640, 1136}, false}, {{640, 1138}, true}};
  for (const Case& c : cases) {
    // The runner is set up again for each view, and Util::init() comes after the resolution and
    // before play(), so the scene is laid out for the new screen.
    ke::context().runner().reset();
    ke::context().runner().setViewSize(c.view);
    ke::context().runner().setDesignResolution({640, 960}, ke::FitPolicy::FixedWidth);
    Util::init();
    ASSERT_EQ(game().isTallScreenSize(), c.tall) << c.view.height;
    play(0);
    const float height = screen->towerScrollView->container()->contentSize().height;
    // 50 floors of 187 make 9350; the room beyond them brings it to 10410 on a tall screen and
    // 10240 otherwise.
    EXPECT_FLOAT_EQ(height, 50 * 187.0f + (c.tall ? 1060 : 890)) << c.view.height;
    EXPECT_EQ(tower->flagSprites[0] != nullptr, c.tall);
    if (c.tall) {
      // Unbeaten tower: the flags wait behind the roof until the clear sequence raises them.
      const float roof = tower->getRoofPosY();
      EXPECT_FLOAT_EQ(tower->flagSprites[1]->positionY(), roof - 150);
      tower->showFlag();
      step(60);
      // The flags climb 225 in all, from 150 below the roof line to 75 above it.
      EXPECT_NEAR(tower->flagSprites[1]->positionY(), roof + 75, 0.01);
    }
  }
}

TEST_F(BattleTest, ThePlayScreenBotClimbsAndEarns) {
  game().soldierLv[0] = 1;
  derive();
  play(0);
  screen->autoPlay = true;
  // 1200 frames, or 20 seconds of play. The checks on floor and coins are lower bounds, as the
  // exact course of the fights is not what matters here.
  step(60 * 20);
  EXPECT_GE(game().currTopFloor, 3);
  EXPECT_GT(game().currCoin, TrillionNumber(0));
  // Compared with the live value and not a fixed number, as the bot may get further than floor 3.
  EXPECT_EQ(DataManager::loadData(CURR_TOP_FLOOR_KEY, 1), game().currTopFloor);
  // The view followed the climb: the highest floor is on screen.
  EXPECT_TRUE(floor(game().currTopFloor)->isVisible());
  // The stage saved the coins on its 5-second timer.
  EXPECT_NE(DataManager::loadData(CURR_COIN_KEY, "0"), "0");
}

}  // namespace
