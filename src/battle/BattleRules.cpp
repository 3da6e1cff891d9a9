/*
 * Turns the levels stored in Game into the numbers a battle runs on: chances, factors, intervals,
 * monster strength and chest placement. Many bonuses have a base value at level 1 and grow from
 * there, hence the "level - 1" terms. Monster values are looked up by global floor, so a tower's
 * own floor number goes through globalFloor first.
 */
#include "battle/BattleRules.h"

#include <algorithm>
#include <cstdlib>

#include "base/DataTables.h"
#include "core/AppDelegate.h"
#include "core/Tuning.h"
#include "engine/base/Assert.h"
#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"

Game* BattleRules::game() {
  if (AppDelegate* app = AppDelegate::getInstance()) {
    if (Game* game = app->getGame()) return game;
  }
  // The shell makes the application object before any battle: without it something is wired
  // wrongly. A release build goes on with a game state of the engine context's own.
  KE_ASSERT(false, "BattleRules: no application object with a game state");
  return &ke::context().object<Game>();
}

int BattleRules::clampTower(int towerIndex) { return std::clamp(towerIndex, 0, TOWER_COUNT - 1); }

int BattleRules::floorCount(int towerIndex) { return TOTAL_FLOOR[clampTower(towerIndex)]; }

// Without the magic the chance is 1.3 percent; level 1 gives 4.3 and level 5 gives 8.3.
float BattleRules::criticalChance(const Game& game) {
  const int c = game.magicLv[MAGIC_CRITICAL_RATE];
  if (c < 1) return 1.3f;
  return static_cast<float>(c + 2) + 1.3f;
}

// Level 1 gives 1.35 and level 6 gives 0.1 + 0.05 + 1.3 = 1.45.
float BattleRules::criticalFactor(const Game& game) {
  const int d = game.magicLv[MAGIC_CRITICAL_DAMAGE];
  if (d < 1) return 1.3f;
  return static_cast<float>((d - 1) * 0.02 + 0.05 + 1.3);
}

float BattleRules::walkFactor(const Game& game, bool isHero) {
  if (isHero || game.summonActive[SUMMON_GRIFFIN] <= 0) return 1.0f;
  const float griffin = static_cast<float>(1.3 + 0.03 * (game.summonLv[SUMMON_GRIFFIN] - 1));
  // The fruit scales the whole factor, not just the bonus: griffin level 11 with fruit level 2
  // gives 1.6 * 1.1 = 1.76.
  return static_cast<float>(griffin * (1 + 0.05 * game.itemLv[ITEM_GRIFFIN_FRUIT]));
}

float BattleRules::coinFactor(const Game& game) {
  float k = 1.0f;
  if (game.summonActive[SUMMON_WOLF] > 0) {
    k = static_cast<float>((1 + 1 + 0.1 * (game.summonLv[SUMMON_WOLF] - 1)) *
                           (1 + 0.1 * game.itemLv[ITEM_WOLF_FRUIT]));
  }
  // Added after the wolf's product, so the wolf does not multiply it: wolf level 6 with fruit
  // level 5 gives 2.5 * 1.5 = 3.75, and magic level 1 makes it 3.85.
  if (game.magicLv[MAGIC_COIN_BONUS] > 0)
    k = static_cast<float>(k + ((game.magicLv[MAGIC_COIN_BONUS] - 1) * 0.02 + 0.1));
  return k;
}

float BattleRules::counterHitDivisor(const Game& game) {
  float m = 1.0f;
  if (game.summonActive[SUMMON_ODIN] > 0) {
    m = static_cast<float>((1 + 0.2 + 0.05 * (game.summonLv[SUMMON_ODIN] - 1)) *
                           (1 + 0.05 * game.itemLv[ITEM_ODIN_FRUIT]));
  }
  // The cheese adds to the divisor and works without Odin too: level 2 alone gives 1.1.
  if (game.itemLv[ITEM_SMELLY_CHEESE] > 0) m = static_cast<float>(m + 0.05 * game.itemLv[ITEM_SMELLY_CHEESE]);
  return m;
}

// Floor 1 of the second tower continues at the first tower's floor count minus 4, so its first
// five floors are as strong as the last five of the tower before.
int BattleRules::globalFloor(int floorNo, int towerIndex) {
  int g = floorNo;
  for (int i = 0; i < clampTower(towerIndex); ++i) g += TOTAL_FLOOR[i] - 5;
  return g;
}

namespace {

// Hit points and attack grow by 1.2 a floor, 1.4 every 5th, 2.0 every 10th and 4.0 at the
// running index equal to this tower's floor count (the factors of the tuning in use).
TrillionNumber strengthCurve(const int* table, int g, int towerIndex) {
  TrillionNumber value;
  g = std::max(g, 1);
  if (g <= 10) {
    value = static_cast<long>(table[g - 1]);
    return value;
  }
  // Table entry 9 is floor 10; each later floor multiplies the value once. Going from 10 to 20
  // applies the plain factor eight times, the every-5 factor at 15 and the every-10 factor at 20,
  // unless the boss index falls in between.
  value = static_cast<long>(table[9]);
  const int bossIndex = BattleRules::floorCount(towerIndex);
  const Tuning& t = Tuning::current();
  const float floorFactor = t.getFloat(Tuning::MonsterFloorFactor);
  const float topFactor = t.getFloat(Tuning::MonsterTowerTopFactor);
  const float every10 = t.getFloat(Tuning::MonsterEvery10Factor);
  const float every5 = t.getFloat(Tuning::MonsterEvery5Factor);
  for (int i = 11; i <= g; ++i) {
    float f = floorFactor;
    // The order of the tests matters: a multiple of 10 is also a multiple of 5, and the boss index
    // may be either, so the rarer case is tested first.
    if (i == bossIndex)
      f = topFactor;
    else if (i % 10 == 0)
      f = every10;
    else if (i % 5 == 0)
      f = every5;
    value *= f;
  }
  return value;
}

}  // namespace

TrillionNumber BattleRules::monsterHP(int g, int towerIndex) {
  return strengthCurve(MONSTER_HP, g, towerIndex);
}

TrillionNumber BattleRules::monsterAttk(int g, int towerIndex) {
  return strengthCurve(MONSTER_ATTK, g, towerIndex);
}

TrillionNumber BattleRules::monsterCoinDrop(int g) {
  TrillionNumber value;
  g = std::max(g, 1);
  if (g <= 10) {
    value = static_cast<long>(MONSTER_COIN_DROP[g - 1]);
    return value;
  }
  // Beyond the table one constant factor applies to every floor: floor 12 pays the floor 10 value
  // times the factor squared.
  value = static_cast<long>(MONSTER_COIN_DROP[9]);
  const float factor = Tuning::current().getFloat(Tuning::MonsterCoinFactor);
  for (int i = 11; i <= g; ++i) value *= factor;
  return value;
}

float BattleRules::goldenChance(const Game& game) {
  float chance = 2.0f;
  if (game.magicLv[MAGIC_GOLDEN_CARP] >= 1)
    chance = static_cast<float>((game.magicLv[MAGIC_GOLDEN_CARP] - 1) * 0.5 + 2 + 2);
  // The item also scales the base chance: magic level 5 gives 6 percent, and item level 5 raises
  // that to 9.
  if (game.itemLv[ITEM_GOLDEN_MAGATAMA] >= 1)
    chance = static_cast<float>(chance * (1 + 0.1 * game.itemLv[ITEM_GOLDEN_MAGATAMA]));
  return chance;
}

// The mask lengthens the wait: 3 seconds at level 0, 4.5 at level 10.
float BattleRules::regenInterval(const Game& game) {
  return static_cast<float>(3 * (1 + 0.05 * game.itemLv[ITEM_CURSED_MASK]));
}

// The divisor is heroes per second: wyvern level 1 without fruit gives 10, one every 0.1 seconds.
float BattleRules::heroSummonInterval(const Game& game) {
  return static_cast<float>(
      1.0 / ((game.summonLv[SUMMON_WYVERN] + 9) * (1 + 0.05 * game.itemLv[ITEM_WYVERN_FRUIT])));
}

// The job indexes the rate table directly, so the caller must pass a valid one.
float BattleRules::companionInterval(const Game& game, int job) {
  float interval = game.soldierAppearRate[job];
  if (game.summonActive[SUMMON_GRIFFIN] > 0) {
    // The griffin makes companions come more often, so its factor shortens the wait.
    const double boost =
        1 + (0.5 + 0.1 * (game.summonLv[SUMMON_GRIFFIN] - 1)) * (1 + 0.05 * game.itemLv[ITEM_GRIFFIN_FRUIT]);
    interval = static_cast<float>(interval / boost);
  }
  return interval;
}

// The result is cut to a whole percent: kraken level 2 with fruit level 1 gives 43 * 1.05 = 45.15,
// so 45. It is not capped and reaches 100 at level 21 even without fruit.
int BattleRules::topFloorChance(const Game& game) {
  return static_cast<int>((3 * (game.summonLv[SUMMON_KRAKEN] - 1) + 40) *
                          (1 + 0.05 * game.itemLv[ITEM_KRAKEN_FRUIT]));
}

bool BattleRules::isChestFloor(int towerIndex, int floorNo) {
  if (towerIndex == 0) return floorNo == 25 || floorNo == 45;
  // Zero is a multiple of 30 as well, so it has to be excluded explicitly.
  return floorNo > 0 && floorNo % 30 == 0;
}

bool BattleRules::placesChest(const Game& game, int floorNo) {
  if (!isChestFloor(game.currTower, floorNo)) return false;
  if (game.currTower == game.topTower) return true;
  // The draw comes last because lrand48 is a shared sequence: an extra draw would shift later
  // random results.
  return game.currTower < game.topTower && lrand48() % 100 <= 9;
}

void BattleRules::creditCoins(Game& game, const TrillionNumber& coins) { game.creditCoins(coins); }
