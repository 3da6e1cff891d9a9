// How far the levels reach: for each tower, the hero and companion level that beats its floor 1
// and its boss within a set time, what those levels cost, and what a kill there pays. Every value
// comes from the game's own functions (Game::cal*, the monster curves of BattleRules); only the
// fight is a model, written out below, so the figures can be checked by hand.
//
// The fight model, one second at a time against one monster:
// - every unit hits once a second (attack cooldown 1 s; criticals left out);
// - companions of each hired job arrive every calSoldierAppearRate seconds;
// - heroes arrive at the rate of the player's taps (6 a second) while fewer than maxHero live;
// - every hit but a killing one draws the monster's counter-hit; a unit whose hit points are used
//   up falls after that hit;
// - the monster heals a tenth of its hit points every 3 s while wounded.
// Walking to the monster is left out (it favours the party).
//
// Two parties: levels only (no magic, no item), and the same with the attack magics bought
// (magic 0, 7, 10 and 11 at level 40). The hero and the nine jobs share one level L; the price of
// L is what raising the hero from 1 and hiring and raising each job from 0 to L costs in all.
//
//   bench_tower_reach            the table for every tower
//   bench_tower_reach --max-level N   search levels up to N only (default: the level cap)
//   bench_tower_reach --party L M     kill times of one party on every tower
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/DataTables.h"
#include "battle/BattleRules.h"
#include "core/Game.h"
#include "engine/context/Engine.h"

namespace {

// A big number as a double (its value far beyond what a float holds, but within a double's range
// for everything the game makes below the level cap).
double toDouble(const TrillionNumber& n) {
  double v = 0;
  for (int i = TrillionNumber::kLimbCount - 1; i >= 0; --i) v = v * 10000.0 + n.getUnitValue(i);
  return v;
}

struct Party {
  double heroAttk = 0, heroHP = 0;
  double soldierAttk[JOB_COUNT] = {}, soldierHP[JOB_COUNT] = {}, soldierRate[JOB_COUNT] = {};
  int maxHero = 5;
};

Party partyAt(Game& g, int level) {
  g.heroLv = level;
  for (int& lv : g.soldierLv) lv = level;
  g.updateArmyValue();
  g.updateMaxHero();
  Party p;
  p.heroAttk = toDouble(g.heroAttk);
  p.heroHP = toDouble(g.heroHP);
  for (int j = 0; j < JOB_COUNT; ++j) {
    p.soldierAttk[j] = toDouble(g.soldierAttk[j]);
    p.soldierHP[j] = toDouble(g.soldierHP[j]);
    p.soldierRate[j] = g.soldierAppearRate[j];
  }
  p.maxHero = g.maxHero;
  return p;
}

struct Foe {
  double hp = 0, attk = 0, coins = 0;
  bool boss = false;
};

Foe foeAt(int tower, int floorNo) {
  const int g = BattleRules::globalFloor(floorNo, tower);
  return {toDouble(BattleRules::monsterHP(g, tower)), toDouble(BattleRules::monsterAttk(g, tower)),
          toDouble(BattleRules::monsterCoinDrop(g)), floorNo == TOTAL_FLOOR[tower]};
}

// Seconds until the monster is down (a boss: beaten), or a negative value when it still stands
// after `limit` seconds.
double killSeconds(const Party& p, const Foe& f, double limit) {
  // A unit's hits before it falls: every hit but the last draws a counter-hit.
  auto hitsPerLife = [&](double hp) { return f.attk <= 0 ? 1e9 : std::floor(hp / f.attk) + 1; };
  struct Unit {
    double attk, hitsLeft;
    bool hero;
  };
  std::vector<Unit> units;
  double jobClock[JOB_COUNT] = {};
  double hp = f.hp;
  int regen = 0;
  const double heroHits = hitsPerLife(p.heroHP);
  for (int t = 1; t <= limit; ++t) {
    for (int j = 0; j < JOB_COUNT; ++j) {
      jobClock[j] += 1;
      if (p.soldierRate[j] > 0 && jobClock[j] >= p.soldierRate[j]) {
        jobClock[j] -= p.soldierRate[j];
        units.push_back({p.soldierAttk[j], hitsPerLife(p.soldierHP[j]), false});
      }
    }
    const long onField = std::count_if(units.begin(), units.end(), [](const Unit& u) { return u.hero; });
    for (long n = 0; n < std::min<long>(6, p.maxHero - onField); ++n)
      units.push_back({p.heroAttk, heroHits, true});
    double damage = 0;
    for (Unit& u : units) {
      damage += u.attk;
      u.hitsLeft -= 1;
    }
    hp -= damage;
    if (hp <= 0) return t;
    if (++regen >= 3) {
      regen = 0;
      hp = std::min(f.hp, hp + f.hp * 0.1);
    }
    units.erase(std::remove_if(units.begin(), units.end(), [](const Unit& u) { return u.hitsLeft <= 0; }),
                units.end());
  }
  return -1;
}

// The magics a strong party has bought, all at one level: more heroes, companions, attack, bond.
constexpr int kBoughtMagics[] = {MAGIC_HERO_COUNT, MAGIC_COMPANION_RATE, MAGIC_ATTACK, MAGIC_BOND};

void strongMagics(Game& g, int level = 40) {
  for (int i : kBoughtMagics) g.magicLv[i] = level;
}

// --party L M: how long a party of level L with the attack magics at M takes on the first floor,
// the last floor below the boss and the boss of every tower (for choosing the levels of a saved
// game that must clear a tower quickly).
void partyTable(int level, int magic) {
  Game g;
  strongMagics(g, magic);
  const Party p = partyAt(g, level);
  std::printf(
      "party at level %d, magics 0, 7, 10, 11 at %d: hero attack %.3g, job 8 attack %.3g, hero HP %.3g\n",
      level, magic, p.heroAttk, p.soldierAttk[8], p.heroHP);
  for (int t = 0; t < TOWER_COUNT; ++t) {
    for (int f : {1, TOTAL_FLOOR[t] - 1, TOTAL_FLOOR[t]}) {
      const double s = killSeconds(p, foeAt(t, f), 600);
      std::printf("  tower %d floor %3d: %s\n", t, f,
                  s > 0 ? (std::to_string(static_cast<int>(s)) + " s").c_str() : "not within 600 s");
    }
  }
}

double magicCost(Game& g) {
  // Each of the bought magics from level 0 up to its level.
  double cost = 0;
  const int bought = g.magicLv[kBoughtMagics[0]];
  Game fresh;
  for (int i : kBoughtMagics) {
    for (int lv = 0; lv < bought; ++lv) {
      fresh.magicLv[i] = lv;
      fresh.updateMagicPrice(i);
      cost += toDouble(fresh.magicPrice[i]);
    }
  }
  (void)g;
  return cost;
}

struct Target {
  int tower, floorNo;
  double limit;
  const char* what;
};

struct Found {
  int level = -1;
  double seconds = 0, price = 0;
};

// Walks the levels up from 1, summing what every level-up costs, and at each tested level asks
// whether the party beats each target in time. The lowest such level is kept per target.
std::vector<Found> reach(bool magics, const std::vector<Target>& targets, int maxLevel) {
  Game pricing;  // prices without magics or items: magics do not change them
  Game fighting;
  if (magics) strongMagics(fighting);
  std::vector<Found> found(targets.size());
  // Coins spent to reach the current level: at level 1 the nine jobs are hired.
  double cumulative = 0;
  for (int j = 0; j < JOB_COUNT; ++j) cumulative += toDouble(pricing.calSoldierPrice(j, 0));
  int nextTest = 1;
  for (int level = 1; level <= maxLevel; ++level) {
    if (level == nextTest) {
      nextTest = level < 200 ? level + 1 : level + std::max(1, level / 200);
      bool open = false;
      Party p;
      bool built = false;
      for (size_t k = 0; k < targets.size(); ++k) {
        if (found[k].level >= 0) continue;
        open = true;
        if (!built) {
          p = partyAt(fighting, level);
          built = true;
        }
        const double s = killSeconds(p, foeAt(targets[k].tower, targets[k].floorNo), targets[k].limit);
        if (s > 0) found[k] = {level, s, cumulative};
      }
      if (!open) break;
    }
    // The level-up from `level` to `level + 1`: the hero's price at its level, and each job's price
    // at its level (at level 0 the hire; the jobs start at 0, the hero at 1).
    cumulative += toDouble(pricing.calHeroPrice(level));
    for (int j = 0; j < JOB_COUNT; ++j) cumulative += toDouble(pricing.calSoldierPrice(j, level));
  }
  return found;
}

// Per-level growth of the curves over a span, as a factor (the figures quoted in the notes).
void growthFigures() {
  Game g;
  auto span = [&](const char* name, auto value, int from, int to) {
    const double a = toDouble(value(from)), b = toDouble(value(to));
    std::printf("  %-26s L %7d -> %7d: x %.3g\n", name, from, to, b / a);
  };
  const auto heroAttk = [&](int l) { return g.calHeroAttk(l); };
  const auto job8Attk = [&](int l) { return g.calSoldierAttk(8, l); };
  const auto job8Price = [&](int l) { return g.calSoldierPrice(8, l); };
  const auto heroPrice = [&](int l) { return g.calHeroPrice(l); };
  std::printf("growth of the level curves (Game::cal*):\n");
  for (auto [from, to] : {std::pair{100, 200}, {800, 900}, {1000, 2000}, {10000, 20000}, {100000, 200000}}) {
    span("hero attack", heroAttk, from, to);
    span("companion attack (job 8)", job8Attk, from, to);
    span("hero price", heroPrice, from, to);
    span("companion price (job 8)", job8Price, from, to);
  }
  std::printf(
      "growth of the monster curves (BattleRules): hit points x %.3g per 10 floors (g 100 -> 110),"
      " coins x %.3g\n",
      toDouble(BattleRules::monsterHP(110, 4)) / toDouble(BattleRules::monsterHP(100, 4)),
      toDouble(BattleRules::monsterCoinDrop(110)) / toDouble(BattleRules::monsterCoinDrop(100)));
}

}  // namespace

int main(int argc, char** argv) {
  ke::Engine engine;
  int maxLevel = 1000000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--max-level") == 0) maxLevel = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--party") == 0 && i + 2 < argc) {
      partyTable(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
      return 0;
    }
  }

  growthFigures();

  std::printf("\nmonsters (hit points / attack / coins per kill before bonuses):\n");
  std::vector<Target> targets;
  for (int t = 0; t < TOWER_COUNT; ++t) {
    for (int f : {1, TOTAL_FLOOR[t] - 1, TOTAL_FLOOR[t]}) {
      const Foe m = foeAt(t, f);
      std::printf("  tower %d floor %3d (global %3d): HP %.3g  attack %.3g  coins %.3g%s\n", t, f,
                  BattleRules::globalFloor(f, t), m.hp, m.attk, m.coins, m.boss ? "  (boss)" : "");
    }
    targets.push_back({t, 1, 10, "floor 1 in 10 s"});
    targets.push_back({t, TOTAL_FLOOR[t], 120, "boss in 120 s"});
  }

  for (bool magics : {false, true}) {
    std::printf("\nparty: hero and nine jobs at one level L%s\n",
                magics ? ", magics 0, 7, 10, 11 at 40" : ", no magic, no item");
    if (magics) {
      Game g;
      strongMagics(g);
      std::printf("  (those magics cost %.3g coins in all)\n", magicCost(g));
    }
    const std::vector<Found> found = reach(magics, targets, maxLevel);
    for (size_t k = 0; k < targets.size(); ++k) {
      const Target& t = targets[k];
      const Foe top = foeAt(t.tower, TOTAL_FLOOR[t.tower] - 1);
      if (found[k].level < 0) {
        std::printf("  tower %d %-16s: not within level %d\n", t.tower, t.what, maxLevel);
        continue;
      }
      std::printf("  tower %d %-16s: L %7d (%4.0f s), levels cost %.3g = %.3g kills of floor %d\n", t.tower,
                  t.what, found[k].level, found[k].seconds, found[k].price, found[k].price / top.coins,
                  TOTAL_FLOOR[t.tower] - 1);
    }
  }
  return 0;
}
