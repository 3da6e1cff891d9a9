// The stat and price formulas of Game: values from the levels and the base tables, cached back
// into Game by the update functions. Integers are combined with double constants and stored as
// floats; big values are multiplied by those floats and truncated.
#include <algorithm>

#include "base/DataTables.h"
#include "core/Game.h"
#include "core/GrowthCache.h"
#include "core/Tuning.h"
#include "engine/base/Log.h"

namespace {

// Guards the per-job arrays against a bad index; `what` names the calling method in the log.
bool validJob(int job, const char* what) {
  if (job >= 0 && job < JOB_COUNT) return true;
  ke::log("Game::%s: no companion job %d", what, job);
  return false;
}

// Level tables hold levels 1..10; anything below 1 reads the first entry.
int tableIndex(int level) { return std::clamp(level, 1, 10) - 1; }

}  // namespace

// ---- bonus factors ----

static float hpBonus(const Game& g) {
  // Bonuses add up into one factor instead of multiplying each other. Magic level 3 gives 2 * 0.05
  // + 0.1 + 1.0 = 1.2, and a level 2 ring raises that to 1.8. Level 0 of either adds nothing.
  float m = 1.0f;
  if (g.magicLv[MAGIC_HP] > 0) m = static_cast<float>((g.magicLv[MAGIC_HP] - 1) * 0.05 + 0.1 + 1.0);
  if (g.itemLv[ITEM_LIFE_RING] > 0) m = static_cast<float>(m + g.itemLv[ITEM_LIFE_RING] * 0.3);
  return m;
}

// Shared by the hero and the companions. Magic level 1 gives 0.1 + 1.02 = 1.12, and each item
// level then adds 0.5.
static float attkBonus(const Game& g) {
  // The base factor is the single-precision 1.02 in both cases.
  float m = 1.02f;
  if (g.magicLv[MAGIC_ATTACK] > 0)
    m = static_cast<float>((g.magicLv[MAGIC_ATTACK] - 1) * 0.5 + 0.1 + static_cast<double>(1.02f));
  if (g.itemLv[ITEM_DEMON_TAIL] > 0) m = static_cast<float>(m + g.itemLv[ITEM_DEMON_TAIL] * 0.5);
  return m;
}

// Magic level 6 gives 5 * 0.02 + 0.1 + 1.0 = 1.2; a level 2 feather makes it 1.26.
static float speedBonus(const Game& g) {
  float m = 1.0f;
  if (g.magicLv[MAGIC_SPEED] > 0) m = static_cast<float>((g.magicLv[MAGIC_SPEED] - 1) * 0.02 + 0.1 + 1.0);
  if (g.itemLv[ITEM_PEGASUS_FEATHER] > 0) m = static_cast<float>(m + g.itemLv[ITEM_PEGASUS_FEATHER] * 0.03);
  return m;
}

// Creates the cache on first use and replaces the whole object when the tuning generation differs.
// A reference obtained earlier dangles after such a replacement, so callers fetch it anew for each
// calculation.
static GrowthCache& cacheOf(std::unique_ptr<GrowthCache>& c) {
  // Walked again from the bases when another tuning came into use since.
  if (!c || c->tuningGeneration != Tuning::generation()) c = std::make_unique<GrowthCache>();
  return *c;
}

// ---- hero ----

TrillionNumber Game::calHeroHP(int level) {
  // Up to level 9 the table value is returned as it is, without magic, item or movie-ad bonuses.
  // Those start to count at level 10, where the growth cache takes over.
  if (level <= 9) return TrillionNumber(HERO_HP[tableIndex(level)]);
  TrillionNumber v = cacheOf(growth_).heroHP.at(level);
  float m = hpBonus(*this);
  // Added to the factor, not multiplied with it: 20 movie-ad levels turn 1.2 into 1.3.
  if (movieAdsHeroLv > 0) m = static_cast<float>(m + movieAdsHeroLv * 0.005);
  v *= m;
  return v;
}

TrillionNumber Game::calHeroAttk(int level) {
  if (level <= 9) return TrillionNumber(HERO_ATTK[tableIndex(level)]);
  TrillionNumber v = cacheOf(growth_).heroAttk.at(level);
  float m = attkBonus(*this);
  if (movieAdsHeroLv > 0) m = static_cast<float>(m + movieAdsHeroLv * 0.005);
  v *= m;
  if (magicLv[MAGIC_BOND] > 0) {
    // The bond magic adds a share of the whole party's attack.
    TrillionNumber sum;
    // Companions at level 0 are left out. Their attack already carries attkBonus, so the share is
    // added after the hero's own multiplication and is not boosted twice. Bond level 1 gives 2% of
    // the sum, level 4 gives 5%.
    for (int job = 0; job < JOB_COUNT; ++job)
      if (soldierLv[job] > 0) sum += calSoldierAttk(job, soldierLv[job]);
    v += sum * static_cast<float>((magicLv[MAGIC_BOND] - 1) * 0.01 + 0.02);
  }
  return v;
}

TrillionNumber Game::calHeroPrice(int level) {
  if (level <= 9) return TrillionNumber(HERO_PRICE[tableIndex(level)]);
  // No item or magic lowers the hero's price, unlike the companions' price.
  return cacheOf(growth_).heroPrice.at(level);
}

float Game::calHeroSpeed(int level) {
  const int l = std::min(level, 250);
  // Integer division drops the remainder: level 21 gives 0 steps, level 22 gives 1, and the cap at
  // 250 gives 20, a speed of 1.2 before bonuses. Below level 10 the negative quotient truncates to
  // 0, so low levels are not slowed.
  const int steps = (l - 10) / 12;  // the speed grows every twelve levels
  const float s = static_cast<float>(steps * 0.01 + 1.0);
  return s * speedBonus(*this);
}

// ---- companions ----

TrillionNumber Game::calSoldierHP(int job, int level) {
  if (!validJob(job, "calSoldierHP")) return TrillionNumber();
  // Companions read the growth cache at every level, so their bonuses count from the start. The
  // movie-ad levels do not apply to them.
  TrillionNumber v = cacheOf(growth_).soldierHP[job].at(level);
  v *= hpBonus(*this);
  return v;
}

TrillionNumber Game::calSoldierAttk(int job, int level) {
  if (!validJob(job, "calSoldierAttk")) return TrillionNumber();
  TrillionNumber v = cacheOf(growth_).soldierAttk[job].at(level);
  v *= attkBonus(*this);
  return v;
}

TrillionNumber Game::calSoldierPrice(int job, int level) {
  if (!validJob(job, "calSoldierPrice")) return TrillionNumber();
  TrillionNumber v = cacheOf(growth_).soldierPrice[job].at(level);
  // Crown level 4 divides the price by 1.2; level 0 divides by 1, so no check for a missing crown
  // is needed.
  v *= static_cast<float>(1.0 / (itemLv[ITEM_GODDESS_CROWN] * 0.05 + 1.0));
  return v;
}

float Game::calSoldierSpeed(int job, int level) {
  if (!validJob(job, "calSoldierSpeed")) return 0.0f;
  const int l = std::min(level, 250);
  const int steps = (l - 10) / 12;  // the speed grows every twelve levels
  const float s = static_cast<float>(SOLDIER_SPEED_BASE[job] + steps * 0.01);
  return s * speedBonus(*this);
}

float Game::calSoldierAppearRate(int job, int level) {
  if (!validJob(job, "calSoldierAppearRate")) return 0.0f;
  // The factor c divides the wait, so a larger one makes companions appear sooner. Magic level 1
  // gives 1.03, and a level 2 bracelet raises it to 1.07.
  float c = 1.0f;
  if (magicLv[MAGIC_COMPANION_RATE] > 0)
    c = static_cast<float>((magicLv[MAGIC_COMPANION_RATE] - 1) * 0.01 + 0.03 + 1.0);
  if (itemLv[ITEM_PEARL_BRACELET] > 0) c = static_cast<float>(c + itemLv[ITEM_PEARL_BRACELET] * 0.02);
  const int l = std::min(level, 250);
  // Level 30 takes the first 0.1 off the base wait; the cap at 250 limits the cut to 12 steps, or
  // 1.2.
  const int steps = (l - 10) / 20;  // the wait shortens every twenty levels
  const float r = static_cast<float>(SOLDIER_APPEAR_RATE_BASE[job] - steps * 0.1);
  return static_cast<float>(r * (1.0 / c));
}

// ---- cache updates ----

void Game::updateHeroValue() {
  heroHP = calHeroHP(heroLv);
  heroAttk = calHeroAttk(heroLv);
  heroPrice = calHeroPrice(heroLv);
  heroSpeed = calHeroSpeed(heroLv);
}

// Refreshes this companion only. With the bond magic the hero's attack depends on it too, so the
// caller must then also run updateHeroValue, as buySoldier does.
void Game::updateSoldierValue(int job) {
  if (!validJob(job, "updateSoldierValue")) return;
  const int lv = soldierLv[job];
  soldierHP[job] = calSoldierHP(job, lv);
  soldierAttk[job] = calSoldierAttk(job, lv);
  soldierPrice[job] = calSoldierPrice(job, lv);
  soldierSpeed[job] = calSoldierSpeed(job, lv);
  soldierAppearRate[job] = calSoldierAppearRate(job, lv);
}

void Game::updateArmyValue() {
  // The hero may go first because calHeroAttk works out companion attack from the levels, not from
  // the cached soldierAttk.
  updateHeroValue();
  for (int job = 0; job < JOB_COUNT; ++job) updateSoldierValue(job);
}

// Level 0 starts at floor 1, level 3 at floor 31.
void Game::updateBirthFloor() { birthFloor = 10 * magicLv[MAGIC_SAVE_POINT] + 1; }

void Game::updateMaxHero() {
  // Rebuilt from the levels on each call, so the wyvern bonus never accumulates and drops out once
  // its timer has reached 0 and this runs again. With magic level 2, wyvern level 3 and fruit
  // level 2, the result is 9 + 60 * 1.1 = 75; a fraction would be cut off.
  maxHero = 2 * magicLv[MAGIC_HERO_COUNT] + 5;
  if (summonActive[SUMMON_WYVERN] > 0) {
    const float bonus = static_cast<float>((5 * (summonLv[SUMMON_WYVERN] - 1) + 50) *
                                           (itemLv[ITEM_WYVERN_FRUIT] * 0.05 + 1.0));
    maxHero = static_cast<int>(static_cast<float>(maxHero) + bonus);
  }
}

void Game::updateMagicPrice(int i) {
  if (i < 0 || i >= 13) {
    ke::log("Game::updateMagicPrice: no magic %d", i);
    return;
  }
  // The reset magic always costs its base price.
  if (i == RESET_MAGIC)
    magicPrice[i] = TrillionNumber(MAGIC_BASE_PRICE[RESET_MAGIC]);
  else
    magicPrice[i] = cacheOf(growth_).magicPrice[i].at(magicLv[i]);
}

void Game::updateSummonPrice(int i) {
  if (i < 0 || i >= 5) {
    ke::log("Game::updateSummonPrice: no summon %d", i);
    return;
  }
  // The price follows the current level, so this must run again after each level change.
  summonPrice[i] = cacheOf(growth_).summonPrice[i].at(summonLv[i]);
}

void Game::updateGameValue() {
  // Needed whenever levels change in bulk, as after a load or a reset, because the battle and
  // panels read these cached values rather than the formulas.
  updateArmyValue();
  updateBirthFloor();
  updateMaxHero();
  for (int i = 0; i < MAGIC_COUNT; ++i) updateMagicPrice(i);
  for (int i = 0; i < SUMMON_COUNT; ++i) updateSummonPrice(i);
}
