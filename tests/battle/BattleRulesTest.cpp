// The battle's formulas and the single units and monsters, each against hand-worked values.
#include <cstdlib>
#include <vector>

#include "BattleFixture.h"
#include "base/DataTables.h"
#include "battle/Hero.h"
#include "battle/Soldier.h"
#include "battle/Treasure.h"
#include "core/Tuning.h"
#include "engine/widgets/AtlasLabel.h"

namespace {

// Level 0 gives the base values. The rows fit a first level that adds the larger share and further
// levels that add less: magic 5 gives 1.3 + 3 = 4.3, then 1 a level (6.3 at level 3), and magic 6
// gives 1.3 + 0.05 = 1.35, then 0.02 a level (1.55 at level 11).
TEST_F(BattleTest, CriticalChanceAndFactorFollowMagics5And6) {
  struct Case {
    int magic5, magic6;
    float chance, factor;
  } cases[] = {{0, 0, 1.3f, 1.3f}, {1, 1, 4.3f, 1.35f}, {3, 11, 6.3f, 1.55f}};
  for (const Case& c : cases) {
    game().magicLv[5] = c.magic5;
    game().magicLv[6] = c.magic6;
    EXPECT_FLOAT_EQ(BattleRules::criticalChance(game()), c.chance) << c.magic5;
    EXPECT_FLOAT_EQ(BattleRules::criticalFactor(game()), c.factor) << c.magic6;
  }
}

// With a chance of 1.3 and whole draws from 0 to 99, draws 0 and 1 fall below it and 2 does not.
// The hero is created before the generator is seeded, so a draw made during its creation cannot
// use up the one under test.
TEST_F(BattleTest, CriticalHitOnDrawsZeroAndOneNotTwo) {
  play(0);
  Hero* hero = Hero::create(tower->floors);
  hero->attkPower = TrillionNumber(1000);
  // Find seeds whose first draw is 0, 1 and 2, then let the hero draw with each.
  std::vector<long> seedFor(3, -1);
  // The search ends as soon as all three draws have a seed. The r < 3 test must come before
  // seedFor[r], which has only three places, and a draw never found stays -1 and fails the
  // ASSERT_GE below.
  for (long s = 1; s < 200000 && (seedFor[0] < 0 || seedFor[1] < 0 || seedFor[2] < 0); ++s) {
    srand48(s);
    const long r = lrand48() % 100;
    if (r < 3 && seedFor[r] < 0) seedFor[r] = s;
  }
  // A critical hit multiplies the attack of 1000 set above by 1.3, giving 1300; draw 2 leaves it
  // at 1000.
  const TrillionNumber expected[3] = {TrillionNumber(1300), TrillionNumber(1300), TrillionNumber(1000)};
  for (int r = 0; r < 3; ++r) {
    ASSERT_GE(seedFor[r], 0);
    // Seeded again right before the call, so the critical roll must be the first draw
    // getFinalDamage makes; another draw ahead of it would shift the result.
    srand48(seedFor[r]);
    EXPECT_EQ(hero->getFinalDamage(), expected[r]) << "draw " << r;
  }
}

// In the coin rows the wolf counts only while its time is above 0: level 3 gives 2.2, item 19
// multiplies that by 1.1 to 2.42, and magic 3 at level 2 is then added as 0.12 for 2.54. The last
// row has the wolf inactive, so its level and item 19 drop out and only magic 3 is left, at 1.1.
TEST_F(BattleTest, CoinAndCounterHitFactors) {
  Game& g = game();
  struct Coin {
    float wolf;
    int wolfLv, item19, magic3;
    float k;
  } coins[] = {
      {0, 0, 0, 0, 1.0f}, {5, 1, 0, 0, 2.0f}, {5, 3, 1, 0, 2.42f}, {5, 3, 1, 2, 2.54f}, {0, 4, 3, 1, 1.1f}};
  for (const Coin& c : coins) {
    g.summonActive[1] = c.wolf;
    g.summonLv[1] = c.wolfLv;
    g.itemLv[19] = c.item19;
    g.magicLv[3] = c.magic3;
    EXPECT_NEAR(BattleRules::coinFactor(g), c.k, 1e-5) << c.wolfLv << "/" << c.item19 << "/" << c.magic3;
  }
  struct Divisor {
    float odin;
    int odinLv, item22, item7;
    float m;
  } divisors[] = {
      {0, 5, 5, 0, 1.0f}, {9, 1, 0, 0, 1.2f}, {9, 3, 0, 0, 1.3f}, {9, 1, 2, 0, 1.32f}, {0, 0, 0, 2, 1.1f}};
  // Odin follows the same pattern: inactive, neither his level 5 nor item 22 counts and the
  // divisor is 1. Active at level 1 he gives 1.2, which item 22 at level 2 multiplies by 1.1 to
  // 1.32. Item 7 works without him.
  for (const Divisor& d : divisors) {
    g.summonActive[4] = d.odin;
    g.summonLv[4] = d.odinLv;
    g.itemLv[22] = d.item22;
    g.itemLv[7] = d.item7;
    EXPECT_NEAR(BattleRules::counterHitDivisor(g), d.m, 1e-5)
        << d.odinLv << "/" << d.item22 << "/" << d.item7;
  }
}

// Each floor's value is the one below times a factor picked by the floor being reached, and
// fractions are cut off: hit points go 2600 * 1.2 = 3120, coins 280 * 1.08 = 302.4, kept as 302. A
// tower's first floor continues the count of the towers before it, so floor 1 of tower 1 is 46.
TEST_F(BattleTest, MonsterCurvesStepAtTheRunningIndex) {
  EXPECT_EQ(BattleRules::monsterHP(10, 0), TrillionNumber(2600));
  EXPECT_EQ(BattleRules::monsterHP(11, 0), TrillionNumber(3120));
  EXPECT_EQ(BattleRules::monsterAttk(11, 0), TrillionNumber(516));
  EXPECT_EQ(BattleRules::monsterCoinDrop(10), TrillionNumber(280));
  EXPECT_EQ(BattleRules::monsterCoinDrop(11), TrillionNumber(302));
  EXPECT_EQ(BattleRules::globalFloor(1, 1), 46);
  EXPECT_EQ(BattleRules::globalFloor(7, 4), 367);
  // Up to 49 the towers agree; at 50 tower 0 takes its 4.0 step where tower 1 takes 2.0.
  EXPECT_EQ(BattleRules::monsterHP(49, 1), BattleRules::monsterHP(49, 0));
  EXPECT_EQ(BattleRules::monsterHP(50, 0), BattleRules::monsterHP(49, 0) * 4.0f);
  EXPECT_EQ(BattleRules::monsterHP(50, 1), BattleRules::monsterHP(49, 1) * 2.0f);
  // Tower 1 takes its 4.0 step at 80 instead, so the large step depends on the tower as well as on
  // the floor.
  EXPECT_EQ(BattleRules::monsterHP(80, 1), BattleRules::monsterHP(79, 1) * 4.0f);
  EXPECT_EQ(BattleRules::monsterAttk(55, 0), BattleRules::monsterAttk(54, 0) * 1.4f);
}

TEST_F(BattleTest, TheMonsterFactorsOfATuningReplaceTheGamesOwn) {
  Tuning t;
  std::string error;
  ASSERT_TRUE(Tuning::fromJson(R"({"monster_floor_factor": 1.1, "monster_every_10_factor": 3,
                                   "monster_coin_factor": 1.5, "golden_coin_factor": 5})",
                               t, error))
      << error;
  // Taken before the tuning applies, to compare with the value after the scope has closed.
  const TrillionNumber defaultAt55 = BattleRules::monsterHP(55, 0);
  {
    const ScopedTuning scope(t);
    // One check for each kind of step: 11 is an ordinary floor and takes the 1.1, 20 takes the
    // factor of every tenth floor, while 55 and tower 0's 4.0 step at 50 are not covered by the
    // tuning and stay as they were.
    EXPECT_EQ(BattleRules::monsterHP(11, 0), TrillionNumber(2600) * 1.1f);
    EXPECT_EQ(BattleRules::monsterHP(20, 0), BattleRules::monsterHP(19, 0) * 3.0f);
    EXPECT_EQ(BattleRules::monsterHP(55, 0), BattleRules::monsterHP(54, 0) * 1.4f)
        << "the 5th floors keep theirs";
    EXPECT_EQ(BattleRules::monsterHP(50, 0), BattleRules::monsterHP(49, 0) * 4.0f);
    EXPECT_EQ(BattleRules::monsterCoinDrop(11), TrillionNumber(280) * 1.5f);
    game().magicLv[4] = 300;  // every monster above floor 10 golden
    Monster* golden = Monster::create(11, 0, 0);
    EXPECT_EQ(golden->getCoinDrop(), golden->coinDrop * 5.0f);
  }
  // The scope has ended, so the game's own factors must be back; a curve remembered from inside
  // the scope would show up here.
  EXPECT_EQ(BattleRules::monsterHP(55, 0), defaultAt55);
  EXPECT_EQ(BattleRules::monsterCoinDrop(11), TrillionNumber(302));
}

TEST_F(BattleTest, MonsterValuesComeFromItsGlobalFloor) {
  game().currTower = 1;
  game().itemLv[14] = 2;  // hit points x 1 / 1.1
  Monster* monster = Monster::create(1, 0, 1);
  // Floor 1 of tower 1 is global floor 46. The factor is written as the float of 1 / 1.1, not as a
  // division, so that the product is cut off at the same digit as the monster's. Item 14 leaves
  // attack and coins alone.
  TrillionNumber hp = BattleRules::monsterHP(46, 1) * static_cast<float>(1 / 1.1);
  EXPECT_EQ(monster->maxHP, hp);
  EXPECT_EQ(monster->hp, hp);
  EXPECT_EQ(monster->attkPower, BattleRules::monsterAttk(46, 1));
  EXPECT_EQ(monster->coinDrop, BattleRules::monsterCoinDrop(46));
  EXPECT_FALSE(monster->isBoss);
}

// A hit larger than the boss's hit points leaves 1 and sets isBeaten, not isDead, and later hits
// cannot take that last point. Being beaten is therefore a state of its own and cannot be read
// from hp or isDead.
TEST_F(BattleTest, BossKeepsOneHitPointAndNeverRevives) {
  Monster* boss = Monster::create(50, 0, 0);
  ASSERT_TRUE(boss->isBoss);
  EXPECT_EQ(boss->bodyOffsetX, 90);
  boss->hurt(boss->maxHP + TrillionNumber(5));
  EXPECT_EQ(boss->hp, TrillionNumber(1));
  EXPECT_TRUE(boss->isBeaten);
  EXPECT_FALSE(boss->isDead);
  boss->hurt(TrillionNumber(1000));
  EXPECT_EQ(boss->hp, TrillionNumber(1));
  // Wounded, it heals like any monster but stays beaten.
  boss->update(3.2f, true);
  EXPECT_GT(boss->hp, TrillionNumber(1));
  EXPECT_TRUE(boss->isBeaten);

  // Set by hand, because hurt leaves a boss alive. Ten seconds of updates are well past the three
  // after which an ordinary monster revives.
  boss->isDead = true;
  for (int i = 0; i < 10; ++i) boss->update(1.0f, true);
  EXPECT_TRUE(boss->isDead);
}

// The heal timer must pass 3 s, not just reach it: 3.0 changes nothing, 3.05 heals. A tenth of 4
// is 0.4, cut to 0, so the minimum of 1 takes the monster from 2 to 3.
TEST_F(BattleTest, MonsterHealsAtLeastOneAndRevivesAfterThreeSeconds) {
  Monster* monster = Monster::create(1, 0, 0);  // 4 hit points: a tenth truncates to 0
  monster->hurt(TrillionNumber(2));
  monster->update(3.0f, true);  // not yet above 3 s
  EXPECT_EQ(monster->hp, TrillionNumber(2));
  monster->update(0.05f, true);
  EXPECT_EQ(monster->hp, TrillionNumber(3));

  // The hit of 10 exceeds the 3 points left, and hp stops at 0. Coins can still be read from the
  // dead monster.
  monster->hurt(TrillionNumber(10));
  ASSERT_TRUE(monster->isDead);
  EXPECT_EQ(monster->getCoinDrop(), TrillionNumber(3));
  monster->update(3.0f, false);
  EXPECT_EQ(monster->hp, TrillionNumber());
  monster->update(0.05f, false);  // revives: full hit points, still dead until its animation ends
  EXPECT_EQ(monster->hp, monster->maxHP);
  EXPECT_TRUE(monster->isDead);
  // Revival has two stages: update refills hp, and only this call, made here in place of the
  // animation's end, clears isDead. Code that asks whether a monster can fight must look at
  // isDead, not at hp.
  monster->reviveCompleted();
  EXPECT_FALSE(monster->isDead);
}

TEST_F(BattleTest, FloorsOneToTenAreNeverGoldenAndGoldenPaysThreefold) {
  game().magicLv[4] = 300;  // a golden chance far above 100 %
  Monster* low = Monster::create(10, 0, 0);
  EXPECT_FALSE(low->isGolden);
  Monster* high = Monster::create(11, 0, 0);
  EXPECT_TRUE(high->isGolden);
  EXPECT_EQ(high->bodyOffsetX, 35);
  // coinDrop keeps the plain amount and getCoinDrop applies the golden factor when asked, so
  // multiplying the field as well would count it twice.
  EXPECT_EQ(high->getCoinDrop(), high->coinDrop * 3.0f);
}

TEST_F(BattleTest, UnitHurtKillsAtExactlyZeroAndIgnoreChangesNothing) {
  play(0);
  Hero* hero = Hero::create(tower->floors);
  hero->hp = TrillionNumber(6);
  hero->hurt(TrillionNumber(100), true);
  EXPECT_EQ(hero->hp, TrillionNumber(6));
  EXPECT_FALSE(hero->isDead);
  // 6 - 5 leaves 1 and the unit lives; the next point brings it to exactly 0, which already counts
  // as dead.
  hero->hurt(TrillionNumber(5), false);
  EXPECT_FALSE(hero->isDead);
  hero->hurt(TrillionNumber(1), false);
  EXPECT_TRUE(hero->isDead);
}

TEST_F(BattleTest, AUnitWithNoFloorAboveLeavesTheField) {
  play(0);
  Hero* hero = Hero::create(tower->floors);
  hero->moveToFloor(50);
  ASSERT_EQ(hero->floorNo, 50);
  // Floor 50 is the last of tower 0. The floor number stays at 50 instead of running past the list
  // of floors, and the unit is hidden by a scale of 0 and its visibility.
  hero->moveToNextFloor();
  EXPECT_EQ(hero->floorNo, 50);
  EXPECT_EQ(hero->scale(), 0);
  EXPECT_FALSE(hero->isVisible());
}

TEST_F(BattleTest, SuperHeroValuesAndTheMeatItem) {
  play(0);
  Game& g = game();
  // Item 6 is owned from the start to show that it does nothing for a plain hero: the first one
  // still has exactly heroHP.
  g.itemLv[6] = 2;
  Hero* plain = Hero::create(tower->floors);  // no magic 2, no item 2: never super
  EXPECT_FALSE(plain->isSuper);
  EXPECT_EQ(plain->hp, g.heroHP);
  EXPECT_EQ(plain->picturePrefix(), "Game/char/00");

  g.itemLv[2] = 20;  // 100 %
  Hero* strong = Hero::create(tower->floors);
  ASSERT_TRUE(strong->isSuper);
  // Multiplied in the same order as the hero does it, first 3.0 and then 1.2, since each product
  // is cut to a whole number. The meat item raises hit points only; attack stays at three times.
  EXPECT_EQ(strong->hp, g.heroHP * 3.0f * 1.2f);
  EXPECT_EQ(strong->attkPower, g.heroAttk * 3.0f);
  EXPECT_EQ(strong->deadPicture(), "Game/char/00super_dead.png");
  ASSERT_NE(strong->auraSprite, nullptr);
  g.itemLv[6] = 0;
  Hero* noMeat = Hero::create(tower->floors);
  EXPECT_EQ(noMeat->hp, g.heroHP * 3.0f);
}

TEST_F(BattleTest, SuperHeroRollFollowsTheChanceExactly) {
  play(0);
  Game& g = game();
  struct Case {
    int magic2, item2;
    int minSupers, maxSupers;  // out of 2000 heroes
  } cases[] = {
      {0, 0, 0, 0},      // no bonus: not one super hero, not even on a roll of 0
      {0, 4, 340, 460},  // 20 %
      {8, 0, 130, 230},  // magic 2 at level 8: 10 %
  };
  // Seeded once for all the cases, so they share one sequence of draws, and reordering or adding
  // cases changes the counts. At 20 % about 400 of 2000 heroes are expected, with room of 60
  // either way.
  srand48(11);
  for (const auto& c : cases) {
    g.magicLv[2] = c.magic2;
    g.itemLv[2] = c.item2;
    int supers = 0;
    for (int i = 0; i < 2000; ++i) supers += Hero::create(tower->floors)->isSuper ? 1 : 0;
    EXPECT_GE(supers, c.minSupers) << "magic " << c.magic2 << " item " << c.item2;
    EXPECT_LE(supers, c.maxSupers) << "magic " << c.magic2 << " item " << c.item2;
    step();  // lets the pool release the heroes
  }
}

TEST_F(BattleTest, EachCompanionTakesItsJobsHitPoints) {
  play(0);
  for (int job = 0; job < 9; ++job) game().soldierLv[job] = 12;
  derive();
  for (int job = 0; job < 9; ++job) {
    SCOPED_TRACE(job);
    // If a job's hit points and attack were equal, a unit that mixed up the two would pass the
    // checks below.
    ASSERT_NE(game().soldierHP[job], game().soldierAttk[job]);
    Soldier* unit = Soldier::create(job, tower->floors);
    EXPECT_EQ(unit->hp, game().soldierHP[job]);
    EXPECT_EQ(unit->attkPower, game().soldierAttk[job]);
  }
}

TEST_F(BattleTest, HealingStopsExactlyAtFull) {
  Monster* monster = Monster::create(140, 0, 4);  // a tenth of its hit points is far more than 1
  ASSERT_GT(monster->maxHP * 0.1f, TrillionNumber(1));
  // Only one point is missing while the heal step is larger, so without a limit the heal would go
  // past maxHP.
  monster->hurt(TrillionNumber(1));
  ASSERT_LT(monster->hp, monster->maxHP);
  monster->update(BattleRules::regenInterval(game()) + 0.05f, true);
  EXPECT_EQ(monster->hp, monster->maxHP);
}

// The gauge is set only when the hit points change, so every kind of change must reach it: a hit
// on screen, a hit while the floor is scrolled away (shown once it is back), a heal, a death and
// a revive. Between changes a shown gauge keeps its value.
TEST_F(BattleTest, MonsterGaugeFollowsEveryChangeOfItsHitPoints) {
  Monster* monster = Monster::create(140, 0, 4);
  const float heal = BattleRules::regenInterval(game()) + 0.05f;
  const TrillionNumber half = monster->maxHP * 0.5f;
  struct Step {
    const char* what;
    void (*act)(Monster*, const TrillionNumber&);
    float dt;
    bool onScreen;
  } steps[] = {
      {"full health", [](Monster*, const TrillionNumber&) {}, 0.01f, true},
      {"hit on screen", [](Monster* m, const TrillionNumber& d) { m->hurt(d); }, 0.01f, true},
      {"hit off screen", [](Monster* m, const TrillionNumber& d) { m->hurt(d * 0.5f); }, 0.01f, false},
      {"back on screen", [](Monster*, const TrillionNumber&) {}, 0.01f, true},
      {"heal step", [](Monster*, const TrillionNumber&) {}, heal, true},
      {"after the heal", [](Monster*, const TrillionNumber&) {}, 0.01f, true},
      {"killed", [](Monster* m, const TrillionNumber&) { m->hurt(m->maxHP); }, 0.01f, true},
      {"revived off screen", [](Monster*, const TrillionNumber&) {}, 3.1f, false},
      {"revived, shown", [](Monster*, const TrillionNumber&) {}, 0.01f, true},
  };
  float shown = -1;
  // The gauge reads 100, then 50 after the hit. The hit off screen lowers hp to a quarter, but the
  // gauge stays at 50 until the floor is back and shows 25. The heal frame still shows 25 and the
  // next one the healed value. Death shows 0, kept through the unseen revival, and the last step
  // shows 100.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(monster, half);
    const TrillionNumber hpBefore = monster->hp;
    monster->update(s.dt, s.onScreen);
    if (s.onScreen) {
      // Set from the hit points the frame began with (a heal in this frame shows next frame).
      shown = (hpBefore / monster->maxHP) * 100;
    }
    EXPECT_FLOAT_EQ(monster->hpGauge->percentage(), shown);
  }
  // Confirms that the 3.1 s step really revived the monster and that the final 100 is not a
  // leftover value.
  EXPECT_EQ(monster->hp, monster->maxHP);
  EXPECT_FLOAT_EQ(shown, 100);
}

// Healing starts again with every new wound and stops at full health: the wound is noted by the
// hit, not looked for every frame.
TEST_F(BattleTest, MonsterHealsAgainAfterEveryNewWound) {
  Monster* monster = Monster::create(140, 0, 4);
  const float interval = BattleRules::regenInterval(game());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    monster->hurt(TrillionNumber(1));
    ASSERT_LT(monster->hp, monster->maxHP);
    monster->update(interval + 0.05f, false);
    EXPECT_EQ(monster->hp, monster->maxHP);
    // The timer must be back at 0 once the monster is full, or time left on it would let the next
    // wound heal too early.
    EXPECT_EQ(monster->regenTimer, 0.0f);
    monster->update(interval + 0.05f, false);  // at full health the heal timer stays still
    EXPECT_EQ(monster->regenTimer, 0.0f);
  }
}

namespace {
// Every value the derived-value refresh writes that an item can change.
std::string derivedValues(const Game& g) {
  // All values are joined into one string so that two snapshots compare with a single ==. The
  // separators keep neighbours apart, as 1 and 23 would otherwise read like 12 and 3.
  // std::to_string gives floating-point values six decimals, so a smaller change goes unnoticed.
  std::string s = g.heroHP.toNumString() + "/" + g.heroAttk.toNumString() + "/" + g.heroPrice.toNumString() +
                  "/" + std::to_string(g.heroSpeed) + "/" + std::to_string(g.maxHero);
  for (int j = 0; j < 9; ++j)
    s += "|" + g.soldierHP[j].toNumString() + "/" + g.soldierAttk[j].toNumString() + "/" +
         g.soldierPrice[j].toNumString() + "/" + std::to_string(g.soldierSpeed[j]) + "/" +
         std::to_string(g.soldierAppearRate[j]);
  for (const auto& price : g.magicPrice) s += "|" + price.toNumString();
  for (const auto& price : g.summonPrice) s += "|" + price.toNumString();
  return s;
}
}  // namespace

TEST_F(BattleTest, AChestsItemTakesEffectTheMomentItIsFound) {
  play(0);
  game().heroLv = 30;
  // Levels above zero give the items something to act on; derive then brings the values up to date
  // before the first snapshot.
  for (int job = 0; job < 9; ++job) game().soldierLv[job] = 10;
  derive();
  Treasure* chest = Treasure::create();
  srand48(5);
  int effective = 0;
  for (int i = 0; i < 40; ++i) {
    const std::string before = derivedValues(game());
    const int item = chest->open();
    // Read before updateGameValue is called here. If open has already refreshed the values, the
    // extra refresh changes nothing and the two strings agree; an item whose effect was left
    // waiting makes them differ.
    const std::string after = derivedValues(game());
    game().updateGameValue();
    EXPECT_EQ(after, derivedValues(game())) << "item " << item;
    if (after != before) ++effective;
  }
  EXPECT_GT(effective, 0);  // the draws found items that change the values
}

TEST_F(BattleTest, UnitsBelowTheBirthFloorWalkThreeTimesAsFast) {
  game().magicLv[1] = 1;
  game().currTopFloor = 20;
  derive();
  play(0);
  // Units walk towards smaller x, so the distance is the old position minus the new one. isBorn is
  // set by hand so that the unit walks in its very first update.
  auto walkedOneFrame = [&](int floorNo) {
    Soldier* unit = Soldier::create(0, tower->floors);
    unit->isBorn = true;
    unit->moveToFloor(floorNo);
    const float x = unit->positionX();
    unit->update(kDt);
    return x - unit->positionX();
  };
  // With magic 1 at level 1 the birth floor lies above 5 but not above 12, so floor 12 gives the
  // ordinary pace and floor 5 the tripled one.
  const float normal = walkedOneFrame(12), below = walkedOneFrame(5);
  EXPECT_NEAR(normal, game().soldierSpeed[0] * 350 * kDt, 1e-3);
  EXPECT_NEAR(below, 3 * normal, 1e-3);

  game().summonActive[0] = 10;  // griffin level 1: companions walk 1.3 times as fast
  game().summonLv[0] = 1;
  // Measured on floor 12 again, where the threefold pace does not apply, so the 1.3 is the
  // griffin's alone.
  EXPECT_NEAR(walkedOneFrame(12), 1.3f * normal, 1e-3);
}

TEST_F(BattleTest, TheGriffinShortensTheWaitBetweenCompanions) {
  game().soldierLv[0] = 1;
  derive();
  const float base = game().soldierAppearRate[0];
  EXPECT_FLOAT_EQ(BattleRules::companionInterval(game(), 0), base);
  game().summonActive[0] = 10;
  game().summonLv[0] = 1;
  // The wait is divided by 1.5, a different factor from the 1.3 for walking; the first check shows
  // that an inactive griffin leaves the wait unchanged.
  EXPECT_NEAR(BattleRules::companionInterval(game(), 0), base / 1.5f, 1e-4);
}

TEST_F(BattleTest, ChestFloorsAndRoofLine) {
  struct Case {
    int tower, floor;
    bool chest;
  } cases[] = {{0, 25, true}, {0, 45, true}, {0, 30, false}, {0, 50, false},
               {1, 30, true}, {2, 60, true}, {4, 150, true}, {3, 45, false}};
  // The rule needs both numbers: floor 45 holds a chest in tower 0 but not in tower 3, and floor
  // 30 in tower 1 but not in tower 0.
  for (const Case& c : cases)
    EXPECT_EQ(BattleRules::isChestFloor(c.tower, c.floor), c.chest) << c.tower << "/" << c.floor;
}

TEST_F(BattleTest, ChestOnFirstClimbAlwaysOnReplayOneTimeInTen) {
  Game& g = game();
  // Current and top tower being equal means a first climb, where a chest floor is certain to get
  // its chest. Floor 31 shows that this does not extend to other floors.
  g.currTower = 2;
  g.topTower = 2;
  EXPECT_TRUE(BattleRules::placesChest(g, 30));
  EXPECT_FALSE(BattleRules::placesChest(g, 31));
  g.topTower = 3;  // tower 2 played again
  int placed = 0;
  for (int i = 0; i < 4000; ++i) placed += BattleRules::placesChest(g, 30) ? 1 : 0;
  EXPECT_GT(placed, 365);  // 10 %: 400 expected (9 % would give 360)
  EXPECT_LT(placed, 440);
  g.currTower = 3;
  g.topTower = 2;  // a tower beyond the unlocked one (a damaged save): never
  // One call would prove little: under the one-in-ten rule of a replay it would be false nine
  // times in ten. A hundred in a row would come out false only about 3 times in 100000.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(BattleRules::placesChest(g, 30));
}

TEST_F(BattleTest, FloorShowsDiagonalDigitsAndHasNoMonsterBelowTheBirthFloor) {
  Floor* seven = Floor::create(7);
  std::vector<ke::AtlasLabel*> digits;
  for (ke::Node* child : seven->children()) {
    if (auto* d = dynamic_cast<ke::AtlasLabel*>(child)) digits.push_back(d);
  }
  // An ASSERT, because the next lines index the three labels. They are taken in child order, the
  // hundreds first, and each later digit is meant to sit higher, giving the diagonal.
  ASSERT_EQ(digits.size(), 3u);
  EXPECT_EQ(digits[0]->string() + digits[1]->string() + digits[2]->string(), "007");
  EXPECT_LT(digits[0]->positionY(), digits[2]->positionY());
  EXPECT_EQ(seven->monsters.size(), 1u);
  EXPECT_EQ(seven->monsterAlive, 1);

  game().magicLv[1] = 1;
  derive();
  Floor* five = Floor::create(5);
  EXPECT_TRUE(five->monsters.empty());
  EXPECT_EQ(five->monsterAlive, 0);
  // Still locked with no monster alive, so the lock cannot be worked out from monsterAlive.
  EXPECT_TRUE(five->isLocked());
}

TEST_F(BattleTest, WallPiecesFollowTheFloorCount) {
  for (int towerIndex : {0, 4}) {
    game().currTower = towerIndex;
    game().currTopFloor = 1;
    Tower* t = Tower::create(towerIndex, nullptr, nullptr);
    int left = 0;
    for (ke::Node* child : t->children()) {
      auto* s = dynamic_cast<ke::Sprite*>(child);
      if (s && s->picturePath() == "Game/bg_left.png") ++left;
    }
    EXPECT_EQ(left, towerIndex == 0 ? 25 : 85);
    EXPECT_EQ(static_cast<int>(t->floors.size()), TOTAL_FLOOR[towerIndex]);
    EXPECT_FLOAT_EQ(t->floors[0]->positionY(), 401);
    // Floors are 187 apart and the first stands at 214 + 187 = 401, so the roof line is one floor
    // height above the last floor: 187 * 50 + 401 = 9751 for tower 0.
    EXPECT_FLOAT_EQ(t->getRoofPosY(), 187.0f * TOTAL_FLOOR[towerIndex] + 214 + 187);
  }
}

TEST_F(BattleTest, DamagedSaveValuesAreClampedNotFollowed) {
  game().currTopFloor = 999;
  game().birthFloor = 900;
  play(0);
  // The limit is written back to the game state, not just applied while the tower is built, so
  // later readers of currTopFloor get 50 too.
  EXPECT_EQ(game().currTopFloor, 50);
  step(5);  // no floor beyond the tower is ever touched
  EXPECT_EQ(game().currTopFloor, 50);
}

}  // namespace
