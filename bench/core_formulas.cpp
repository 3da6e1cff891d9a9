// updateGameValue on a late-game state: hero level 5000, the nine jobs at 3000, every magic at
// 100 (the bond magic 11 included), summons at 20, a few items. Measured: the first call after
// loading (a fresh Game, nothing cached), the call after one hero level-up and after one
// companion level-up, and the plain level-by-level loops for the same values, side by side. The
// results are checked digit for digit against the plain loops before anything is timed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/DataTables.h"
#include "core/Game.h"
#include "core/GrowthCache.h"
#include "engine/context/Engine.h"

namespace {

void loadLateGame(Game& g) {
  g.heroLv = 5000;
  for (int& lv : g.soldierLv) lv = 3000;
  for (int& lv : g.magicLv) lv = 100;
  for (int& lv : g.summonLv) lv = 20;
  g.itemLv[ITEM_DEMON_TAIL] = 2;
  g.itemLv[ITEM_LIFE_RING] = 3;
  g.itemLv[ITEM_PEGASUS_FEATHER] = 1;
  g.itemLv[ITEM_GODDESS_CROWN] = 2;
  g.movieAdsHeroLv = 12;
}

float attkBonus(const Game& g) {
  float m = 1.02f;
  if (g.magicLv[MAGIC_ATTACK] > 0) m = static_cast<float>((g.magicLv[MAGIC_ATTACK] - 1) * 0.5 + 0.1 + m);
  if (g.itemLv[ITEM_DEMON_TAIL] > 0) m = static_cast<float>(m + g.itemLv[ITEM_DEMON_TAIL] * 0.5);
  return m;
}

float hpBonus(const Game& g) {
  float m = 1.0f;
  if (g.magicLv[MAGIC_HP] > 0) m = static_cast<float>((g.magicLv[MAGIC_HP] - 1) * 0.05 + 0.1 + 1.0);
  if (g.itemLv[ITEM_LIFE_RING] > 0) m = static_cast<float>(m + g.itemLv[ITEM_LIFE_RING] * 0.3);
  return m;
}

// The plain loops: every value walked from its base, the bond magic walking all nine jobs'
// attack again.
struct PlainValues {
  TrillionNumber heroHP, heroAttk, heroPrice, soldierHP[JOB_COUNT], soldierAttk[JOB_COUNT],
      soldierPrice[JOB_COUNT], magicPrice[MAGIC_COUNT], summonPrice[SUMMON_COUNT];
};

PlainValues plainUpdate(const Game& g) {
  PlainValues v;
  const float movie = static_cast<float>(g.movieAdsHeroLv * 0.005);
  v.heroHP = growPlain(TrillionNumber(HERO_HP[9]), 10, g.heroLv, GrowthKind::HeroStat) *
             static_cast<float>(hpBonus(g) + static_cast<double>(g.movieAdsHeroLv) * 0.005);
  (void)movie;
  v.heroAttk = growPlain(TrillionNumber(HERO_ATTK[9]), 10, g.heroLv, GrowthKind::HeroStat) *
               static_cast<float>(attkBonus(g) + static_cast<double>(g.movieAdsHeroLv) * 0.005);
  TrillionNumber sum;
  for (int j = 0; j < JOB_COUNT; ++j)
    sum += growPlain(TrillionNumber(SOLDIER_ATTK_BASE[j]), 0, g.soldierLv[j], GrowthKind::SoldierAttk) *
           attkBonus(g);
  v.heroAttk += sum * static_cast<float>((g.magicLv[MAGIC_BOND] - 1) * 0.01 + 0.02);
  v.heroPrice = growPlain(TrillionNumber(HERO_PRICE[9]), 10, g.heroLv, GrowthKind::HeroPrice);
  for (int j = 0; j < JOB_COUNT; ++j) {
    v.soldierHP[j] =
        growPlain(TrillionNumber(SOLDIER_HP_BASE[j]), 0, g.soldierLv[j], GrowthKind::SoldierHP) * hpBonus(g);
    v.soldierAttk[j] =
        growPlain(TrillionNumber(SOLDIER_ATTK_BASE[j]), 0, g.soldierLv[j], GrowthKind::SoldierAttk) *
        attkBonus(g);
    v.soldierPrice[j] =
        growPlain(TrillionNumber(SOLDIER_PRICE_BASE[j]), 0, g.soldierLv[j], GrowthKind::SoldierPrice) *
        static_cast<float>(1.0 / (g.itemLv[ITEM_GODDESS_CROWN] * 0.05 + 1.0));
  }
  for (int i = 0; i < RESET_MAGIC; ++i)
    v.magicPrice[i] = growPlain(TrillionNumber(MAGIC_BASE_PRICE[i]), 0, g.magicLv[i], GrowthKind::MagicPrice);
  v.magicPrice[RESET_MAGIC] = TrillionNumber(MAGIC_BASE_PRICE[RESET_MAGIC]);
  for (int i = 0; i < SUMMON_COUNT; ++i)
    v.summonPrice[i] =
        growPlain(TrillionNumber(SUMMON_BASE_PRICE[i]), 0, g.summonLv[i], GrowthKind::SummonPrice);
  return v;
}

bool same(const Game& g, const PlainValues& v) {
  bool ok = g.heroHP == v.heroHP && g.heroAttk == v.heroAttk && g.heroPrice == v.heroPrice;
  for (int j = 0; j < 9; ++j)
    ok = ok && g.soldierHP[j] == v.soldierHP[j] && g.soldierAttk[j] == v.soldierAttk[j] &&
         g.soldierPrice[j] == v.soldierPrice[j];
  for (int i = 0; i < 13; ++i) ok = ok && g.magicPrice[i] == v.magicPrice[i];
  for (int i = 0; i < 5; ++i) ok = ok && g.summonPrice[i] == v.summonPrice[i];
  return ok;
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  ke::Engine engine;  // every service, made here and gone at the end of main
  // Correctness first: the fast path against the plain loops, after loading and after level-ups.
  {
    Game g;
    loadLateGame(g);
    g.updateGameValue();
    if (!same(g, plainUpdate(g))) {
      std::printf("MISMATCH after loading\n");
      return 1;
    }
    g.heroLv += 1;
    g.soldierLv[4] += 1;
    g.updateGameValue();
    if (!same(g, plainUpdate(g))) {
      std::printf("MISMATCH after level-ups\n");
      return 1;
    }
    std::printf("fast path equals the plain loops: yes (hero HP %s, hero price %s)\n",
                g.heroHP.toUnitString(2).c_str(), g.heroPrice.toUnitString(2).c_str());
  }

  std::vector<double> first, plain, heroUp, soldierUp;
  for (int round = 0; round < 11; ++round) {
    auto g = std::make_unique<Game>();
    loadLateGame(*g);
    auto t0 = Clock::now();
    g->updateGameValue();
    first.push_back(msSince(t0));

    t0 = Clock::now();
    const PlainValues v = plainUpdate(*g);
    plain.push_back(msSince(t0));
    if (!same(*g, v)) return 1;

    // One level-up, then the update the game runs; averaged over many level-ups.
    constexpr int kSteps = 200;
    t0 = Clock::now();
    for (int k = 0; k < kSteps; ++k) {
      g->heroLv += 1;
      g->updateGameValue();
    }
    heroUp.push_back(msSince(t0) / kSteps);
    t0 = Clock::now();
    for (int k = 0; k < kSteps; ++k) {
      g->soldierLv[k % 9] += 1;
      g->updateGameValue();
    }
    soldierUp.push_back(msSince(t0) / kSteps);
  }
  std::printf("update_game_value_first_call_ms: %.3f\n", median(first));
  std::printf("plain_loops_ms: %.3f   (first call / plain: %.3f)\n", median(plain),
              median(first) / median(plain));
  std::printf("update_game_value_after_hero_level_up_ms: %.4f\n", median(heroUp));
  std::printf("update_game_value_after_companion_level_up_ms: %.4f\n", median(soldierUp));
  return 0;
}
