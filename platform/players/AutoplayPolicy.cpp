#include "AutoplayPolicy.h"

#include <algorithm>
#include <cmath>

#include "base/DataTables.h"
#include "core/Game.h"
#include "core/Tuning.h"

namespace {

// A companion fights for about this long after it appears, so a job that appears every r seconds
// keeps about kCompanionLife / r of its kind on the field.
constexpr double kCompanionLife = 20.0;
// The summons run for 30 seconds after each wait: the share of the time a summon's effect is on.
double summonDuty(int i) { return 30.0 / SUMMON_COOLDOWN[i]; }
// The hero level each summon's row asks for.
constexpr int kSummonUnlockLevel[SUMMON_COUNT] = {30, 70, 100, 200, 300};

// The army's damage rate, split into the heroes' part and the companions' part.
struct ArmyRate {
  double heroes = 0, companions = 0, companionAttk = 0;
  double total() const { return std::max(heroes + companions, 1e-9); }
  double heroShare() const { return heroes / total(); }
  double companionShare() const { return companions / total(); }
};

ArmyRate armyRate(const Game& g) {
  ArmyRate r;
  r.heroes = AutoplayPolicy::approx(g.heroAttk) * g.maxHero * g.heroSpeed;
  for (int j = 0; j < JOB_COUNT; ++j) {
    if (g.soldierLv[j] <= 0) continue;
    const double attk = AutoplayPolicy::approx(g.soldierAttk[j]);
    r.companionAttk += attk;
    r.companions += attk * g.soldierSpeed[j] * kCompanionLife / std::max(g.soldierAppearRate[j], 0.5f);
  }
  return r;
}

// The effect multipliers of the magics at level L, as the shop's effect texts give them.
double coinGain(int L) { return L > 0 ? 1.1 + 0.02 * (L - 1) : 1.0; }
double critRate(int L) { return L > 0 ? (L + 2) / 100.0 : 0.0; }
double critDamage(int L) { return L > 0 ? 1.35 + 0.02 * (L - 1) : 1.3; }
double companionFrequency(int L) { return L > 0 ? 1.03 + 0.01 * (L - 1) : 1.0; }
double speed(int L) { return L > 0 ? 1.1 + 0.02 * (L - 1) : 1.0; }
double hitPoints(int L) { return L > 0 ? 1.1 + 0.05 * (L - 1) : 1.0; }
double attack(int L) { return L > 0 ? 1.12 + 0.5 * (L - 1) : 1.02; }
double heroFromTotal(int L) { return L > 0 ? 0.02 + 0.01 * (L - 1) : 0.0; }

double magicGain(const Game& g, const ArmyRate& army, int i) {
  const int L = g.magicLv[i];
  const auto rise = [](double now, double next) { return next / now - 1.0; };
  switch (i) {
    case 0:  // two more heroes on the field
      return army.heroShare() * 2.0 / std::max(g.maxHero, 1);
    case 1:  // units appear ten floors higher: less walking
      return 0.02;
    case 2:  // strong heroes a little more often
    case 4:  // golden carps a little more often
      return 0.005;
    case 3:
      return rise(coinGain(L), coinGain(L + 1));
    case 5: {
      const double d = critDamage(g.magicLv[MAGIC_CRITICAL_DAMAGE]) - 1.0;
      return rise(1.0 + critRate(L) * d, 1.0 + critRate(L + 1) * d);
    }
    case 6: {
      const double r = critRate(g.magicLv[MAGIC_CRITICAL_RATE]);
      return rise(1.0 + r * (critDamage(L) - 1.0), 1.0 + r * (critDamage(L + 1) - 1.0));
    }
    case 7:
      return army.companionShare() * rise(companionFrequency(L), companionFrequency(L + 1));
    case 8:
      return rise(speed(L), speed(L + 1));
    case 9:  // hit points keep units fighting longer: worth less than the same share of attack
      return 0.3 * rise(hitPoints(L), hitPoints(L + 1));
    case 10:
      return rise(attack(L), attack(L + 1));
    case 11:
      return army.companionAttk * (heroFromTotal(L + 1) - heroFromTotal(L)) * g.maxHero * g.heroSpeed /
             army.total();
    default:
      return 0.0;
  }
}

// Heroes a second that holding a finger on a floor summons while the wyvern summon of level L runs
// (items left out).
double summonHoldRate(int L) { return L + 9.0; }

// `holdRate`: the taps a second the hold replaces (0: the player does not hold).
double summonGain(const Game& g, const ArmyRate& army, int i, double holdRate) {
  const bool first = g.summonLv[i] == 0;
  double effect = 0;
  switch (i) {
    case 0:  // companions faster and more frequent
      effect = army.companionShare() * (first ? 0.6 : 0.03);
      break;
    case 1:  // coins doubled
      effect = first ? 1.0 : 0.1 / (2.0 + 0.1 * (g.summonLv[SUMMON_WOLF] - 1));
      break;
    case 2:  // companions sent to the top floor
      effect = army.companionShare() * (first ? 0.5 : 0.03);
      break;
    case 3:  // fifty more heroes, and heroes summoned while a finger rests on a floor
      effect = army.heroShare() * (first ? 50.0 : 1.0) / std::max(g.maxHero, 1);
      if (holdRate > 0)
        effect += army.heroShare() * (first ? summonHoldRate(1) / holdRate - 1.0 : 1.0 / holdRate);
      break;
    case 4:  // monsters' attacks stopped
      effect = first ? 0.3 : 0.04;
      break;
    default:
      break;
  }
  // Held on a floor the army cannot beat, the wyvern's thirty seconds of heroes push through it:
  // it is worth what it does while it runs, not the share of the time it runs.
  if (i == 3 && holdRate > 0) return effect;
  return summonDuty(i) * effect;
}

// The hero's level unlocks the summons in the shop: each level towards the next unlock carries
// its share of what that summon's first level brings.
double unlockShare(const Game& g, const ArmyRate& army) {
  for (int i = 0; i < SUMMON_COUNT; ++i) {
    if (g.summonLv[i] > 0) continue;
    if (i > 0 && g.summonLv[i - 1] == 0) return 0.0;  // not on show before the one above is bought
    if (g.heroLv >= kSummonUnlockLevel[i]) return 0.0;
    return summonGain(g, army, i, 0.0) / (kSummonUnlockLevel[i] - g.heroLv);
  }
  return 0.0;
}

}  // namespace

void IncomeWindow::see(double simSeconds, double earned) {
  seen_.emplace_back(simSeconds, earned);
  // Keep the latest sighting at or before the window's start, and everything after it.
  while (seen_.size() > 2 && seen_[1].first <= simSeconds - seconds_) seen_.pop_front();
}

double IncomeWindow::perSecond() const {
  if (seen_.size() < 2) return 0.0;
  const double span = seen_.back().first - seen_.front().first;
  return span > 0 ? std::max(0.0, seen_.back().second - seen_.front().second) / span : 0.0;
}

const char* Offer::kindName(Kind kind) {
  switch (kind) {
    case Kind::Hero:
      return "hero";
    case Kind::Companion:
      return "companion";
    case Kind::Magic:
      return "magic";
    case Kind::Summon:
      return "summon";
    case Kind::Reset:
      return "reset";
  }
  return "?";
}

std::optional<AutoplayPolicy> AutoplayPolicy::named(const std::string& name) {
  AutoplayPolicy p;
  p.name = name;
  if (name == "story") return p;
  if (name == "active") {
    p.buying = Buying::ValueForMoney;
    p.tapFrames = 10;  // with the tap itself, five taps a second
    p.shopEverySeconds = 20;
    p.buyRounds = 4;
    p.sessionSeconds = 2 * 3600;
    p.awaySeconds = 6 * 3600;
    p.stallAwaySeconds = 0;
    p.takeRewardVideo = true;
    p.videoEvery = 660;  // offered ten minutes after the last one
    p.farmWhenStalled = true;
    p.resetAfterStallSeconds = 2 * 86400;
    p.saveHorizonSeconds = 600;
    p.holdSummon = true;
    return p;
  }
  if (name == "idle") {
    p.buying = Buying::ValueForMoney;
    p.tapFrames = 20;  // three taps a second while it looks
    p.shopEverySeconds = 60;
    p.buyRounds = 8;
    p.sessionSeconds = 5 * 60;
    p.awaySeconds = 6 * 3600 - 5 * 60;
    p.stallAwaySeconds = 0;
    p.takeRewardVideo = true;
    p.videoEvery = 6 * 3600;  // one per visit
    p.farmWhenStalled = true;
    p.saveHorizonSeconds = 6 * 3600;
    p.levelsPerPress = 200;
    p.holdSummon = true;
    return p;
  }
  if (name == "best") {
    // The active player's sessions, videos and summons, feeding the highest companion job.
    p = *named("active");
    p.name = name;
    p.topCompanionFirst = true;
    p.videoWeight = 4;
    p.levelsPerPress = 200;
    // Starting over keeps only the items: in a 60-day run under a tuning it cost the last
    // tower (floor 165-170 with a reset on the way, cleared on day 34-38 without).
    p.resetAfterStallSeconds = 0;
    return p;
  }
  return std::nullopt;
}

double AutoplayPolicy::approx(const TrillionNumber& n) {
  double v = 0;
  for (int i = TrillionNumber::kLimbCount - 1; i >= 0; --i) v = v * 10000.0 + n.data()[i];
  return v;
}

double AutoplayPolicy::videoPrizeGain(Game& g, int job, double incomePerSecond) const {
  if (videoEvery <= 0 || incomePerSecond <= 0) return 0.0;
  // The coin prize (one draw in three) is nine times the next price of the highest job hired.
  int top = -1;
  for (int j = JOB_COUNT - 1; j >= 0 && top < 0; --j)
    if (g.soldierLv[j] > 0) top = j;
  if (job < top) return 0.0;
  const Tuning& t = Tuning::current();
  const double factor = std::max(t.get(Tuning::VideoPrizeFactor), 1e-9);
  const double before =
      top >= 0 ? approx(g.soldierPrice[top]) : t.get(Tuning::VideoPrizeWithoutCompanion) / factor;
  const double after = approx(g.calSoldierPrice(job, g.soldierLv[job] + 1));
  return videoWeight * std::max(0.0, factor * (after - before) / 3 / videoEvery) / incomePerSecond;
}

double AutoplayPolicy::gainOf(Game& g, const Offer& offer, double incomePerSecond) const {
  const ArmyRate army = armyRate(g);
  switch (offer.kind) {
    case Offer::Kind::Hero: {
      const double next = approx(g.calHeroAttk(g.heroLv + 1));
      return (next - approx(g.heroAttk)) * g.maxHero * g.heroSpeed / army.total() + unlockShare(g, army);
    }
    case Offer::Kind::Companion: {
      const int j = offer.index, lv = g.soldierLv[j];
      const double now = lv > 0 ? approx(g.soldierAttk[j]) : 0.0;
      const double next = approx(g.calSoldierAttk(j, lv + 1));
      const double rate = std::max(lv > 0 ? g.soldierAppearRate[j] : g.calSoldierAppearRate(j, 1), 0.5f);
      const double speed = lv > 0 ? g.soldierSpeed[j] : g.calSoldierSpeed(j, 1);
      // The bond magic gives every hero a share of the companions' attack.
      const double bond = (next - now) * heroFromTotal(g.magicLv[MAGIC_BOND]) * g.maxHero * g.heroSpeed;
      return ((next - now) * speed * kCompanionLife / rate + bond) / army.total() +
             videoPrizeGain(g, j, incomePerSecond);
    }
    case Offer::Kind::Magic:
      return magicGain(g, army, offer.index);
    case Offer::Kind::Summon:
      return summonGain(g, army, offer.index, holdSummon ? tapsPerSecond() : 0.0);
    case Offer::Kind::Reset:
      return 0.0;
  }
  return 0.0;
}

int AutoplayPolicy::levelsInARow(Game& game, const std::vector<Offer>& offers, int k,
                                 const TrillionNumber& coins, double incomePerSecond) const {
  const Offer& o = offers[k];
  if (levelsPerPress <= 1 || (o.kind != Offer::Kind::Hero && o.kind != Offer::Kind::Companion)) return 1;
  const int level = o.kind == Offer::Kind::Hero ? game.heroLv : game.soldierLv[o.index];
  if (o.kind == Offer::Kind::Companion && level == 0) return 1;  // hiring is a button of its own
  const auto priceAt = [&](int lv) {
    return approx(o.kind == Offer::Kind::Hero ? game.calHeroPrice(lv) : game.calSoldierPrice(o.index, lv));
  };
  // The best value per coin among the other offers it can pay for now.
  double rival = 0;
  for (size_t i = 0; i < offers.size(); ++i) {
    if (static_cast<int>(i) == k || offers[i].kind == Offer::Kind::Reset || offers[i].price > coins) continue;
    rival =
        std::max(rival, gainOf(game, offers[i], incomePerSecond) / std::max(approx(offers[i].price), 1.0));
  }
  if (topCompanionFirst && o.kind == Offer::Kind::Companion) {
    bool top = true;
    for (int j = o.index + 1; j < JOB_COUNT; ++j) top = top && game.soldierLv[j] == 0;
    if (top) rival = 0;  // the highest job takes every level the coins pay for
  }
  const double first = std::max(approx(o.price), 1.0);
  const double perCoin = gainOf(game, o, incomePerSecond) / first;
  double left = approx(coins) - first;
  int n = 1;
  while (n < levelsPerPress) {
    const double price = std::max(priceAt(level + n), 1.0);
    if (price > left || perCoin * first / price < rival) break;
    left -= price;
    ++n;
  }
  return n;
}

int AutoplayPolicy::choose(Game& game, const std::vector<Offer>& offers, const TrillionNumber& coins,
                           double incomePerSecond) const {
  if (buying == Buying::Cheapest) {
    int best = -1;
    for (size_t k = 0; k < offers.size(); ++k) {
      if (offers[k].kind == Offer::Kind::Reset || offers[k].price > coins) continue;
      if (best < 0 || offers[k].price < offers[best].price) best = static_cast<int>(k);
    }
    return best;
  }
  if (topCompanionFirst) {
    int top = -1;
    for (int j = JOB_COUNT - 1; j >= 0 && top < 0; --j)
      if (game.soldierLv[j] > 0) top = j;
    // The job above the highest hired one, or that one's next level.
    for (size_t k = 0; k < offers.size(); ++k) {
      const Offer& o = offers[k];
      if (o.kind == Offer::Kind::Companion && o.index > top && game.soldierLv[o.index] == 0 &&
          o.price <= coins)
        return static_cast<int>(k);
    }
    for (size_t k = 0; k < offers.size(); ++k) {
      const Offer& o = offers[k];
      if (o.kind == Offer::Kind::Companion && o.index == top && o.price <= coins) return static_cast<int>(k);
    }
  }
  // Best gain per coin first. The first that is affordable is bought; one that the income reaches
  // within the horizon is saved for (nothing is bought); one further away is passed over.
  std::vector<std::pair<double, int>> ranked;
  for (size_t k = 0; k < offers.size(); ++k) {
    if (offers[k].kind == Offer::Kind::Reset) continue;
    const double price = std::max(approx(offers[k].price), 1.0);
    const double gain = gainOf(game, offers[k], incomePerSecond);
    if (gain > 0) ranked.emplace_back(gain / price, static_cast<int>(k));
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const double have = approx(coins), reach = have + std::max(incomePerSecond, 0.0) * saveHorizonSeconds;
  for (const auto& [value, k] : ranked) {
    if (offers[k].price <= coins) return k;
    if (approx(offers[k].price) <= reach) return -1;
  }
  return -1;
}
