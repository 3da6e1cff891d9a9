/*
 * Holds the game's growth and price formulas to fixed strings, to a slow recomputation from the
 * base level, to the committed anchor digits and to the bare growth factors. A test sets levels on
 * a Game, asks it for a value and compares the result with what Plain computes from the same Game.
 * Big numbers are compared as the text of toNumString, so agreement means the same digits and not
 * merely a close value. The game must also give the same answer whatever level its chains were
 * asked for before, which is why levels are visited in mixed order and caches are reused within a
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/DataTables.h"
#include "core/Game.h"
#include "core/GrowthCache.h"

namespace {

// The formulas written out the slow way, level by level from the base every time, as the
// reference for the cached chains in Game.
struct Plain {
  // Held by reference, so a Plain made before the bonuses are set still reads the current levels.
  // The Game must outlive it.
  const Game& g;

  // Returns the factor for one level step, 1 plus a rate. The rate is base below level 1000 and
  // shrink / i from there on, then raised on round levels. Level 300 of the hero price gives 0.04
  // * 7 + 1 = 1.28; level 1000 of a hero stat gives 8 / 1000 * 2 + 1 = 1.016.
  static float rate(float base, double shrink, int i, int every100, int every10Kind) {
    float r = i < 1000 ? base : static_cast<float>(shrink / i);
    // Multiples of 100 are tested first because they are multiples of 10 too; in the other order
    // this branch would never run.
    if (i % 100 == 0) {
      r = every100 == 2 ? r + r : r * every100;
    } else if (i % 10 == 0) {
      // 0 is a code for 1.2, which an int cannot carry. That product is computed in double and
      // then narrowed, a rounding the float products do not share. Values other than 0 are the
      // multiplier itself.
      if (every10Kind == 0)
        r = static_cast<float>(r * 1.2);
      else if (every10Kind == 2)
        r = r + r;
      else
        r = r * every10Kind;
    }
    return r + 1.0f;
  }
  static float heroStat(int i) { return rate(0.03f, 8.0, i, 2, 0); }
  static float heroPrice(int i) { return rate(0.04f, 9.0, i, 7, 3); }
  static float soldierHP(int i) { return rate(0.05f, 7.0, i, 4, 2); }
  static float soldierAttk(int i) { return rate(0.05f, 6.0, i, 6, 3); }
  static float soldierPrice(int i) { return rate(0.04f, 8.0, i, 7, 3); }

  // The first level of magic 9 adds 0.1 and each later one 0.05; item 1 adds 0.3 a level. Magic 4
  // with item 1 gives 3 * 0.05 + 0.1 + 1 + 0.3 = 1.55. The sum is narrowed to float after each
  // bonus, and merging the two lines could change the last bit.
  float hpM() const {
    float m = 1.0f;
    if (g.magicLv[9] > 0) m = static_cast<float>((g.magicLv[9] - 1) * 0.05 + 0.1 + 1.0);
    if (g.itemLv[1] > 0) m = static_cast<float>(m + g.itemLv[1] * 0.3);
    return m;
  }
  // Starts from 1.02, so attack gets a bonus even with nothing bought. Magic 6 and item 2 give 5 *
  // 0.5 + 0.1 + 1.02 + 2 * 0.5 = 4.62.
  float attkM() const {
    float m = 1.02f;
    if (g.magicLv[10] > 0) m = static_cast<float>((g.magicLv[10] - 1) * 0.5 + 0.1 + m);
    if (g.itemLv[0] > 0) m = static_cast<float>(m + g.itemLv[0] * 0.5);
    return m;
  }

  // Needs a level of at least 1, as level 0 would index before the table. Level 10 is the start of
  // the chain and the first to take the bonus, which is applied once, after the walk. The reward
  // video bonus is added to the multiplier, not multiplied in: 17 levels turn 1.55 into 1.635.
  TrillionNumber heroHP(int level) const {
    if (level <= 9) return TrillionNumber(HERO_HP[level - 1]);
    TrillionNumber v(HERO_HP[9]);
    for (int i = 11; i <= level; ++i) v *= heroStat(i);
    float m = hpM();
    if (g.movieAdsHeroLv > 0) m = static_cast<float>(m + g.movieAdsHeroLv * 0.005);
    return v * m;
  }
  // Level 0 runs no step and yields the base times the attack bonus, so it is not zero. Steps 1 to
  // 10 come from the table and later ones from the rate.
  TrillionNumber soldierAttkAt(int job, int level) const {
    TrillionNumber v(SOLDIER_ATTK_BASE[job]);
    for (int i = 1; i <= level; ++i) v *= i <= 10 ? SOLDIER_ATTK_MULTIPLIER[i - 1] : soldierAttk(i);
    return v * attkM();
  }
  TrillionNumber heroAttk(int level) const {
    if (level <= 9) return TrillionNumber(HERO_ATTK[level - 1]);
    TrillionNumber v(HERO_ATTK[9]);
    for (int i = 11; i <= level; ++i) v *= heroStat(i);
    float m = attkM();
    if (g.movieAdsHeroLv > 0) m = static_cast<float>(m + g.movieAdsHeroLv * 0.005);
    v *= m;
    // Magic 11 adds a share of the companions' attack: level 3 gives 2 * 0.01 + 0.02 = 4 percent.
    // It is added after v took its own multiplier, because soldierAttkAt already includes attkM.
    // Companions at level 0 are left out, as their base attack would count otherwise.
    if (g.magicLv[11] > 0) {
      TrillionNumber s;
      for (int j = 0; j < JOB_COUNT; ++j)
        if (g.soldierLv[j] > 0) s += soldierAttkAt(j, g.soldierLv[j]);
      v += s * static_cast<float>((g.magicLv[11] - 1) * 0.01 + 0.02);
    }
    return v;
  }
  TrillionNumber heroPriceAt(int level) const {
    if (level <= 9) return TrillionNumber(HERO_PRICE[level - 1]);
    TrillionNumber v(HERO_PRICE[9]);
    for (int i = 11; i <= level; ++i) v *= heroPrice(i);
    return v;
  }
  TrillionNumber soldierHPAt(int job, int level) const {
    TrillionNumber v(SOLDIER_HP_BASE[job]);
    for (int i = 1; i <= level; ++i) v *= i <= 10 ? SOLDIER_HP_MULTIPLIER[i - 1] : soldierHP(i);
    return v * hpM();
  }
  TrillionNumber soldierPriceAt(int job, int level) const {
    TrillionNumber v(SOLDIER_PRICE_BASE[job]);
    for (int i = 1; i <= level; ++i) v *= i <= 10 ? SOLDIER_PRICE_MULTIPLIER[i - 1] : soldierPrice(i);
    // Item 23 divides the price rather than subtracting from it: level 5 gives 1 / 1.25, or 80
    // percent, and no level can bring the price to zero.
    return v * static_cast<float>(1.0 / (g.itemLv[23] * 0.05 + 1.0));
  }
  TrillionNumber magicPrice(int i, int level) const {
    TrillionNumber v(MAGIC_BASE_PRICE[i]);
    // Magic 12 keeps its base price at each level. The others grow by 3.7 a level: 300 becomes
    // 1110, 4107 and then 15195.
    if (i != 12)
      for (int k = 0; k < level; ++k) v *= 3.7f;
    return v;
  }
  TrillionNumber summonPrice(int i, int level) const {
    TrillionNumber v(SUMMON_BASE_PRICE[i]);
    for (int k = 0; k < level; ++k) v *= 2.4f;
    return v;
  }
};

std::string s(const TrillionNumber& n) { return n.toNumString(); }

}  // namespace

TEST(Formulas, HeroValuesAtTheTableEdge) {
  Game g;
  EXPECT_EQ(s(g.calHeroHP(10)), "65");
  EXPECT_EQ(s(g.calHeroHP(11)), "66");
  EXPECT_EQ(s(g.calHeroPrice(9)), "76");
  EXPECT_EQ(s(g.calHeroPrice(10)), "92");
  EXPECT_EQ(s(g.calHeroPrice(11)), "95");
  // Level 10 and up take the attack bonus, 1.02 even without magic.
  EXPECT_EQ(s(g.calHeroAttk(9)), "29");
  EXPECT_EQ(s(g.calHeroAttk(10)), "33");
  // Magic 9 at level 1 makes the multiplier 1.1. The 72 shows that fractions are dropped between
  // products: 65 * 1.03 becomes 66 and 66 * 1.1 becomes 72, while a carried 66.95 would give 73.
  // For this reason the order of multiplications in Plain matters.
  g.magicLv[9] = 1;
  EXPECT_EQ(s(g.calHeroHP(11)), "72");
  // Levels 1..9 are the table values whatever the bonuses.
  g.magicLv[10] = 7;
  g.itemLv[0] = g.itemLv[1] = 3;
  g.movieAdsHeroLv = 40;
  EXPECT_EQ(s(g.calHeroHP(5)), "32");
  EXPECT_EQ(s(g.calHeroAttk(5)), "15");
  EXPECT_EQ(s(g.calHeroHP(0)), "6");  // a level below 1 reads the first entry
}

TEST(Formulas, CompanionAndShopPrices) {
  Game g;
  EXPECT_EQ(s(g.calSoldierPrice(0, 0)), "13");
  EXPECT_EQ(s(g.calSoldierPrice(0, 1)), "20");
  EXPECT_EQ(s(g.calSoldierPrice(0, 2)), "28");
  const char* magic0[] = {"300", "1110", "4107", "15195"};
  const char* summon0[] = {"20000", "48000", "115200", "276480"};
  // The update calls read the level from the Game and store the price there, so the levels are set
  // first.
  for (int lv = 0; lv < 4; ++lv) {
    g.magicLv[0] = lv;
    g.summonLv[0] = lv;
    g.magicLv[12] = lv;
    g.updateMagicPrice(0);
    g.updateSummonPrice(0);
    g.updateMagicPrice(12);
    EXPECT_EQ(s(g.magicPrice[0]), magic0[lv]);
    EXPECT_EQ(s(g.summonPrice[0]), summon0[lv]);
    EXPECT_EQ(s(g.magicPrice[12]), "20000000000");
  }
  // Bad indexes change nothing and do not crash.
  g.updateMagicPrice(13);
  g.updateSummonPrice(-1);
  // Job 9 is one past the last; a bad job yields a zero number here and a speed of 0 below.
  EXPECT_TRUE(g.calSoldierHP(9, 5).isZero());
  EXPECT_EQ(g.calSoldierSpeed(-1, 5), 0.0f);
}

TEST(Formulas, SpeedsAndAppearance) {
  Game g;
  EXPECT_FLOAT_EQ(g.calHeroSpeed(21), 1.0f);
  // (22 - 10) / 12 is the first whole step and adds 0.01; level 21 still gives 11 / 12 = 0.
  EXPECT_FLOAT_EQ(g.calHeroSpeed(22), 1.01f);
  EXPECT_EQ(g.calHeroSpeed(1000), g.calHeroSpeed(250));
  EXPECT_FLOAT_EQ(g.calHeroSpeed(1), 1.0f);  // (1 - 10) / 12 is 0 in integer division
  EXPECT_FLOAT_EQ(g.calSoldierSpeed(1, 34), 1.27f);
  g.magicLv[8] = 3;
  g.itemLv[4] = 2;
  // Magic 8 at 3 gives 1.14 and item 4 at 2 adds 0.06, so the speed is 1.01 * 1.2. The casts
  // follow the narrowing to float after each bonus.
  EXPECT_FLOAT_EQ(g.calHeroSpeed(22),
                  1.01f * static_cast<float>(static_cast<float>(2 * 0.02 + 0.1 + 1.0) + 2 * 0.03));

  EXPECT_FLOAT_EQ(g.calSoldierAppearRate(0, 0), 5.9f);
  EXPECT_FLOAT_EQ(g.calSoldierAppearRate(0, 30), 5.8f);
  EXPECT_EQ(g.calSoldierAppearRate(8, 250), g.calSoldierAppearRate(8, 4000));
  g.magicLv[7] = 1;
  EXPECT_FLOAT_EQ(g.calSoldierAppearRate(0, 0), 5.9f / 1.03f);
}

TEST(Formulas, MaxHeroAndBirthFloor) {
  Game g;
  g.updateMaxHero();
  EXPECT_EQ(g.maxHero, 5);
  g.magicLv[0] = 2;
  g.updateMaxHero();
  EXPECT_EQ(g.maxHero, 9);
  g.magicLv[0] = 0;
  // A summon counts while it is both owned and active. Level 1 adds 50 to the base 5, and each
  // further level adds 5 before the item 21 bonus.
  g.summonLv[3] = 1;
  g.summonActive[3] = 10;
  g.updateMaxHero();
  EXPECT_EQ(g.maxHero, 55);
  g.summonLv[3] = 3;
  g.itemLv[21] = 2;
  g.updateMaxHero();
  EXPECT_EQ(g.maxHero, 5 + 66);  // (5 * 2 + 50) * 1.1
  g.summonActive[3] = 0;
  g.updateMaxHero();
  EXPECT_EQ(g.maxHero, 5);

  // Each level of magic 1 moves the start up ten floors from floor 1.
  g.magicLv[1] = 3;
  g.updateBirthFloor();
  EXPECT_EQ(g.birthFloor, 31);
}

// The cached chains against the plain walk at the levels where the rates change, in rising,
// falling and random order, with and without bonuses.
TEST(Formulas, CachedChainsMatchThePlainLoops) {
  const int levels[] = {1,   9,   10,   11,   19,   20,   21,   99,   100, 101, 110,  199, 200,
                        500, 999, 1000, 1001, 1010, 1100, 1500, 2000, 90,  30,  1003, 12};
  struct Bonus {
    int magic9, magic10, magic11, item0, item1, item23, movie;
  } bonuses[] = {{0, 0, 0, 0, 0, 0, 0}, {4, 6, 3, 2, 1, 5, 17}};
  for (const Bonus& b : bonuses) {
    Game g;
    const Plain plain{g};
    g.magicLv[9] = b.magic9;
    g.magicLv[10] = b.magic10;
    g.magicLv[11] = b.magic11;
    g.itemLv[0] = b.item0;
    g.itemLv[1] = b.item1;
    g.itemLv[23] = b.item23;
    g.movieAdsHeroLv = b.movie;
    // Gives the magic 11 share of the hero's attack something to add up in the second bonus set,
    // with levels beyond the table and up to the change at 1000.
    g.soldierLv[0] = 120;
    g.soldierLv[4] = 31;
    g.soldierLv[8] = 1000;
    for (int lv : levels) {
      SCOPED_TRACE(testing::Message() << "level " << lv << " bonus set " << (&b - bonuses));
      ASSERT_EQ(s(g.calHeroHP(lv)), s(plain.heroHP(lv)));
      ASSERT_EQ(s(g.calHeroAttk(lv)), s(plain.heroAttk(lv)));
      ASSERT_EQ(s(g.calHeroPrice(lv)), s(plain.heroPriceAt(lv)));
      const int job = lv % 9;
      ASSERT_EQ(s(g.calSoldierHP(job, lv)), s(plain.soldierHPAt(job, lv)));
      ASSERT_EQ(s(g.calSoldierAttk(job, lv)), s(plain.soldierAttkAt(job, lv)));
      ASSERT_EQ(s(g.calSoldierPrice(job, lv)), s(plain.soldierPriceAt(job, lv)));
      // The remainder by 12 keeps clear of magic 12, whose price is flat. Level 1000 tests magic 4
      // at level 90.
      const int magic = lv % 12, level = lv % 130;
      g.magicLv[magic] = level;
      g.updateMagicPrice(magic);
      ASSERT_EQ(s(g.magicPrice[magic]), s(plain.magicPrice(magic, level)));
      g.summonLv[lv % 5] = level;
      g.updateSummonPrice(lv % 5);
      ASSERT_EQ(s(g.summonPrice[lv % 5]), s(plain.summonPrice(lv % 5, level)));
      // Restore the bonus levels the magic loop may have touched.
      g.magicLv[9] = b.magic9;
      g.magicLv[10] = b.magic10;
      g.magicLv[11] = b.magic11;
    }
  }
}

// A player's level-ups one at a time, then a reset: the cache follows every step exactly.
TEST(Formulas, LevelUpsAndResetKeepTheCacheExact) {
  Game g;
  const Plain plain{g};
  g.magicLv[11] = 2;
  // A fixed seed repeats the same level-ups on each run, so a failing step can be reproduced.
  std::mt19937 rng(3);
  for (int step = 0; step < 300; ++step) {
    g.heroLv += 1 + static_cast<int>(rng() % 7);
    const int job = static_cast<int>(rng() % 9);
    g.soldierLv[job] += 1 + static_cast<int>(rng() % 9);
    // Both levels are raised before either update, because with magic 11 the hero's attack depends
    // on the companions' levels.
    g.updateHeroValue();
    g.updateSoldierValue(job);
    // The updates run on each step, but the slow walk from the base is compared on every 37th to
    // keep the test quick.
    if (step % 37 == 0) {
      ASSERT_EQ(s(g.heroHP), s(plain.heroHP(g.heroLv)));
      ASSERT_EQ(s(g.heroAttk), s(plain.heroAttk(g.heroLv)));
      ASSERT_EQ(s(g.heroPrice), s(plain.heroPriceAt(g.heroLv)));
      ASSERT_EQ(s(g.soldierAttk[job]), s(plain.soldierAttkAt(job, g.soldierLv[job])));
    }
  }
  // The reset magic takes every level back down.
  g.heroLv = 1;
  for (int& lv : g.soldierLv) lv = 0;
  g.updateGameValue();
  EXPECT_EQ(s(g.heroHP), "6");
  EXPECT_EQ(s(g.soldierPrice[0]), "13");
  // Climbs again after the reset, so a chain that kept something from the earlier, higher levels
  // would show up.
  g.heroLv = 321;
  g.updateHeroValue();
  EXPECT_EQ(s(g.heroHP), s(plain.heroHP(321)));
}

TEST(Formulas, GrowthFactorsAtTheSpikes) {
  struct Case {
    GrowthKind kind;
    int level;
    float factor;
  } cases[] = {
      {GrowthKind::HeroStat, 11, 1.03f},
      {GrowthKind::HeroStat, 20, static_cast<float>(0.03f * 1.2) + 1.0f},
      {GrowthKind::HeroStat, 100, 1.06f},
      {GrowthKind::HeroStat, 1000, static_cast<float>(8.0 / 1000) * 2 + 1.0f},
      {GrowthKind::HeroStat, 1001, static_cast<float>(8.0 / 1001) + 1.0f},
      {GrowthKind::HeroPrice, 30, 0.04f * 3 + 1.0f},
      {GrowthKind::HeroPrice, 300, 0.04f * 7 + 1.0f},
      {GrowthKind::SoldierHP, 1, 1.0f},
      {GrowthKind::SoldierHP, 10, 1.16f},
      {GrowthKind::SoldierHP, 40, 0.05f + 0.05f + 1.0f},
      {GrowthKind::SoldierHP, 400, 0.05f * 4 + 1.0f},
      {GrowthKind::SoldierAttk, 600, 0.05f * 6 + 1.0f},
      {GrowthKind::SoldierAttk, 1010, static_cast<float>(6.0 / 1010) * 3 + 1.0f},
      {GrowthKind::SoldierPrice, 1, 1.6f},
      {GrowthKind::SoldierPrice, 8, 1.26f},
      {GrowthKind::SoldierPrice, 2000, static_cast<float>(8.0 / 2000) * 7 + 1.0f},
      {GrowthKind::MagicPrice, 5, 3.7f},
      {GrowthKind::SummonPrice, 5, 2.4f},
  };
  // Compared exactly, not within a tolerance: a difference in the last bit would be multiplied
  // into the levels that follow.
  for (const Case& c : cases)
    EXPECT_EQ(growthFactor(c.kind, c.level), c.factor) << static_cast<int>(c.kind) << " at " << c.level;
}

TEST(Formulas, DamagedLevelsStayBounded) {
  Game g;
  // A save edited to an absurd level must not make the formulas walk for minutes or crash.
  EXPECT_FALSE(g.calSoldierPrice(0, -5).isZero());
  // A negative level is priced like level 0, with no growth step taken.
  EXPECT_EQ(s(g.calSoldierPrice(0, -5)), "13");
  g.magicLv[3] = -3;
  g.updateMagicPrice(3);
  EXPECT_EQ(s(g.magicPrice[3]), "50000");
}

namespace {

// The factor of chain c of the committed table at level i, as the test's own formulas give it.
float tableFactor(int c, int i) {
  if (c < 2) return Plain::heroStat(i);
  if (c == 2) return Plain::heroPrice(i);
  const int kind = (c - 3) / JOB_COUNT;
  if (i <= 10) {
    const float* table[3] = {SOLDIER_HP_MULTIPLIER, SOLDIER_ATTK_MULTIPLIER, SOLDIER_PRICE_MULTIPLIER};
    return table[kind][i - 1];
  }
  return kind == 0 ? Plain::soldierHP(i) : kind == 1 ? Plain::soldierAttk(i) : Plain::soldierPrice(i);
}

}  // namespace

// The committed anchors are the level-by-level walk of the written-out formulas, every chain to
// the top level: a changed factor, base or number rule that was not followed by a new table fails
// here, at the first anchor that differs.
TEST(Formulas, CommittedGrowthAnchorsAreTheWalkedValues) {
  // Else the game ignores the anchors and walks.
  EXPECT_EQ(growth_table::factorPrint(), growth_table::kFactorPrint);
  const std::vector<GrowthChainStart> starts = growth_table::chains();
  ASSERT_EQ(static_cast<int>(starts.size()), growth_table::kChains);
  const TrillionNumber bases[3] = {TrillionNumber(HERO_HP[9]), TrillionNumber(HERO_ATTK[9]),
                                   TrillionNumber(HERO_PRICE[9])};
  for (int c = 0; c < growth_table::kChains; ++c) {
    // The table's order, checked against the base tables themselves.
    const int j = (c - 3) % JOB_COUNT;
    // For the hero rows j is zero or negative, which is harmless because the conditional evaluates
    // just the branch it picks.
    const TrillionNumber base = c < 3                   ? bases[c]
                                : c < 3 + JOB_COUNT     ? TrillionNumber(SOLDIER_HP_BASE[j])
                                : c < 3 + 2 * JOB_COUNT ? TrillionNumber(SOLDIER_ATTK_BASE[j])
                                                        : TrillionNumber(SOLDIER_PRICE_BASE[j]);
    const int start = c < 3 ? 10 : 0;
    ASSERT_EQ(starts[static_cast<size_t>(c)].startLevel, start) << "chain " << c;
    ASSERT_EQ(s(starts[static_cast<size_t>(c)].start), s(base)) << "chain " << c;
    TrillionNumber v = base;
    for (int i = start + 1; i <= kMaxGrowthLevel; ++i) {
      v *= tableFactor(c, i);
      if (i % growth_table::kAnchorEvery != 0) continue;
      // Column 0 holds level kAnchorEvery, not the start level, hence the minus 1.
      ASSERT_EQ(std::string(growth_table::kDigits[c][i / growth_table::kAnchorEvery - 1]), s(v))
          << "chain " << c << " at level " << i;
    }
  }
}

// Chains asked for levels across the anchors in rising, falling and jumping order, with the
// committed anchors and without (walking past the anchors themselves): always the plain walk.
TEST(Formulas, GrowthChainsJumpAcrossAnchorsExactly) {
  const int levels[] = {10,     11,     64,    9999,   10000,  10001,  10064, 10063,
                        30000,  29999,  20000, 15000,  999999, 990000, 12,    1000000,
                        990001, 500000, 10000, 123457, 123456, 123393, 5,     1000000};
  struct Case {
    const char* name;
    GrowthChainStart chain;
    int tableRow;  // -1: none
  };
  const std::vector<GrowthChainStart> starts = growth_table::chains();
  const Case cases[] = {
      {"hero hit points, committed", starts[0], 0},
      {"hero hit points, walked", starts[0], -1},
      {"companion 4 price, committed", starts[3 + 2 * JOB_COUNT + 4], 3 + 2 * JOB_COUNT + 4},
      {"magic 2 price", {GrowthKind::MagicPrice, TrillionNumber(MAGIC_BASE_PRICE[2]), 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The plain values at every level asked for, from one walk.
    std::vector<int> sorted(std::begin(levels), std::end(levels));
    // Sorted levels let one rising walk supply each expected value instead of starting over for
    // each.
    std::sort(sorted.begin(), sorted.end());
    std::map<int, std::string> plain;
    TrillionNumber v = c.chain.start;
    int at = c.chain.startLevel;
    for (int lv : sorted) {
      // std::max keeps the walk from going backwards. Level 5 of a hero chain, which starts at 10,
      // is expected to give the start value.
      v = growPlain(v, at, std::max(lv, at), c.chain.kind);
      at = std::max(lv, at);
      plain[lv] = s(v);
    }
    // One chain answers the whole list, so the state left by one request is what the next starts
    // from. A null table makes it walk without anchors.
    GrowthChain chain(c.chain.kind, c.chain.start, c.chain.startLevel,
                      c.tableRow >= 0 ? growth_table::kDigits[c.tableRow] : nullptr);
    for (int lv : levels) ASSERT_EQ(s(chain.at(lv)), plain[lv]) << "level " << lv;
  }
}
