/*
 * Computes values that are multiplied by one factor per level, and keeps enough intermediate
 * results that a request rarely has to walk far. growthFactor is the single source of factors: the
 * plain walk, the chains and the fingerprint all call it, so they cannot disagree about a level.
 * When a GrowthCache is built, it first compares the fingerprint with the committed one and only
 * then hands the committed anchors to its chains. From then on each chain changes its own
 * position, anchors and checkpoints inside at(), so even a lookup modifies it.
 */
#include "core/GrowthCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/DataTables.h"
#include "core/Tuning.h"
#include "engine/base/Log.h"

namespace {

// The rate of a level from 11 up: a base rate (or, from the switch level on, one that shrinks with
// the level), raised on every 10th and more on every 100th level. The products are taken in
// double and stored as floats, which for the game's own factors (2, 3, 4, 6, 7 and 1.2) is what
// multiplying the float rate gives.
struct RateRule {
  Tuning::Name rate, late, every100, every10;
};

float tunedRate(const RateRule& r, int i) {
  const Tuning& t = Tuning::current();
  // From the switch level on, the rate falls as 1 / i: a late value of 50 would give 0.05 at level
  // 1000 and 0.025 at level 2000.
  float rate =
      i < t.getInt(Tuning::GrowthSwitchLevel) ? t.getFloat(r.rate) : static_cast<float>(t.get(r.late) / i);
  // Multiples of 100 are tested first because they are multiples of 10 too: level 200 takes only
  // every100, level 210 only every10.
  if (i % 100 == 0)
    rate = static_cast<float>(rate * t.get(r.every100));
  else if (i % 10 == 0)
    rate = static_cast<float>(rate * t.get(r.every10));
  return rate;
}

constexpr RateRule kHeroStat = {Tuning::HeroStatRate, Tuning::HeroStatLate, Tuning::HeroStatEvery100,
                                Tuning::HeroStatEvery10};
constexpr RateRule kHeroPrice = {Tuning::HeroPriceRate, Tuning::HeroPriceLate, Tuning::HeroPriceEvery100,
                                 Tuning::HeroPriceEvery10};
constexpr RateRule kSoldierHP = {Tuning::CompanionHPRate, Tuning::CompanionHPLate,
                                 Tuning::CompanionHPEvery100, Tuning::CompanionHPEvery10};
constexpr RateRule kSoldierAttk = {Tuning::CompanionAttackRate, Tuning::CompanionAttackLate,
                                   Tuning::CompanionAttackEvery100, Tuning::CompanionAttackEvery10};
constexpr RateRule kSoldierPrice = {Tuning::CompanionPriceRate, Tuning::CompanionPriceLate,
                                    Tuning::CompanionPriceEvery100, Tuning::CompanionPriceEvery10};

}  // namespace

float growthFactor(GrowthKind kind, int level) {
  switch (kind) {
    case GrowthKind::HeroStat:
      // Adding 1 turns the rate into a multiplier, so a rate of 0.05 grows the value by a factor
      // of 1.05.
      return tunedRate(kHeroStat, level) + 1.0f;
    case GrowthKind::HeroPrice:
      return tunedRate(kHeroPrice, level) + 1.0f;
    case GrowthKind::SoldierHP:
      // The table entries are whole multipliers, so no 1 is added. Level 10 reads entry 9, and a
      // level below 1 reads entry 0.
      return level <= 10 ? SOLDIER_HP_MULTIPLIER[std::max(level, 1) - 1]
                         : tunedRate(kSoldierHP, level) + 1.0f;
    case GrowthKind::SoldierAttk:
      return level <= 10 ? SOLDIER_ATTK_MULTIPLIER[std::max(level, 1) - 1]
                         : tunedRate(kSoldierAttk, level) + 1.0f;
    case GrowthKind::SoldierPrice:
      return level <= 10 ? SOLDIER_PRICE_MULTIPLIER[std::max(level, 1) - 1]
                         : tunedRate(kSoldierPrice, level) + 1.0f;
    case GrowthKind::MagicPrice:
      return Tuning::current().getFloat(Tuning::MagicPriceFactor);
    case GrowthKind::SummonPrice:
      return Tuning::current().getFloat(Tuning::SummonPriceFactor);
  }
  return 1.0f;
}

TrillionNumber growPlain(const TrillionNumber& start, int fromLevel, int toLevel, GrowthKind kind) {
  TrillionNumber v = start;
  toLevel = std::min(toLevel, kMaxGrowthLevel);
  // The start value already contains the factor of fromLevel, so multiplying begins one level
  // later; with toLevel at or below fromLevel the start comes back unchanged.
  for (int i = fromLevel + 1; i <= toLevel; ++i) v *= growthFactor(kind, i);
  return v;
}

// The order is a contract: a position here is also the row in kDigits and the index the
// GrowthCache constructor computes.
std::vector<GrowthChainStart> growth_table::chains() {
  std::vector<GrowthChainStart> starts;
  // Entry 9 is the value at level 10, so the first factor applied to it is that of level 11.
  starts.push_back({GrowthKind::HeroStat, TrillionNumber(HERO_HP[9]), 10});
  starts.push_back({GrowthKind::HeroStat, TrillionNumber(HERO_ATTK[9]), 10});
  starts.push_back({GrowthKind::HeroPrice, TrillionNumber(HERO_PRICE[9]), 10});
  for (int j = 0; j < JOB_COUNT; ++j)
    starts.push_back({GrowthKind::SoldierHP, TrillionNumber(SOLDIER_HP_BASE[j]), 0});
  for (int j = 0; j < JOB_COUNT; ++j)
    starts.push_back({GrowthKind::SoldierAttk, TrillionNumber(SOLDIER_ATTK_BASE[j]), 0});
  for (int j = 0; j < JOB_COUNT; ++j)
    starts.push_back({GrowthKind::SoldierPrice, TrillionNumber(SOLDIER_PRICE_BASE[j]), 0});
  return starts;
}

// A 64-bit FNV-1a hash. Each number is fed in as eight bytes, lowest first, so the result does not
// depend on the machine's byte order.
uint64_t growth_table::factorPrint() {
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](uint64_t v) {
    for (int b = 0; b < 8; ++b) h = (h ^ ((v >> (8 * b)) & 0xff)) * 0x100000001b3ull;
  };
  for (const GrowthChainStart& chain : chains()) {
    mix(static_cast<uint64_t>(chain.kind));
    mix(static_cast<uint64_t>(chain.startLevel));
    for (char c : chain.start.toNumString()) mix(static_cast<unsigned char>(c));
  }
  for (GrowthKind kind : {GrowthKind::HeroStat, GrowthKind::HeroPrice, GrowthKind::SoldierHP,
                          GrowthKind::SoldierAttk, GrowthKind::SoldierPrice}) {
    // Because 101 shares no divisor with 100, the sparse samples still meet the raised levels:
    // 21010 is a multiple of 10 and 30100 one of 100.
    for (int i = 1; i <= kMaxGrowthLevel; i += i < 20000 ? 1 : 101) {
      // The float's bits (std::bit_cast is missing from the web build's standard library).
      const float factor = growthFactor(kind, i);
      uint32_t bits = 0;
      std::memcpy(&bits, &factor, sizeof bits);
      mix(bits);
    }
  }
  return h;
}

// Anchor 0 and checkpoint 0 are both the start value; at() relies on neither list being empty.
GrowthChain::GrowthChain(GrowthKind kind, const TrillionNumber& start, int startLevel,
                         const char* const* anchors)
    : kind_(kind),
      startLevel_(startLevel),
      level_(startLevel),
      value_(start),
      committed_(anchors),
      walkedAnchors_{start},
      checkpoints_{start} {}

int GrowthChain::knownAnchors() const {
  // The committed digits are values of the myriad numbers the game runs with.
  const int committed = committed_ && TrillionNumber::myType == 0 ? growth_table::kAnchors + 1 : 0;
  return std::max(committed, static_cast<int>(walkedAnchors_.size()));
}

// k must be below knownAnchors(). Anchor 0 is always found among the walked ones, so the committed
// digits, which begin at anchor 1, are read only for k >= 1.
TrillionNumber GrowthChain::anchorValue(int k) const {
  if (k < static_cast<int>(walkedAnchors_.size())) return walkedAnchors_[static_cast<size_t>(k)];
  return TrillionNumber(std::string_view(committed_[k - 1]));
}

void GrowthChain::enterStretch(int k, const TrillionNumber& value) {
  stretch_ = k;
  level_ = anchorLevel(k);
  value_ = value;
  checkpoints_.assign(1, value);
}

// The reference is to the chain's current value, so the next call for another level changes what
// it shows. Example: with the chain at 25000, a request for 24990 takes checkpoint 77 of stretch 2
// (level 24928) and walks 62 steps.
const TrillionNumber& GrowthChain::at(int level) {
  level = std::clamp(level, startLevel_, kMaxGrowthLevel);
  if (level == level_) return value_;
  // Start from the nearest known value at or below the level: where the chain is, a checkpoint
  // of its stretch, or an anchor.
  const int target =
      level / kAnchorEvery;  // the stretch of the level (every start is below the first anchor)
  // Truncated steps cannot be undone by dividing, so a chain past the level must restart lower; -1
  // lets any checkpoint or anchor win.
  int from = level_ <= level ? level_ : -1;
  if (stretch_ <= target) {
    const int base = anchorLevel(stretch_);
    const int j = std::min((level - base) / kCheckpointEvery, static_cast<int>(checkpoints_.size()) - 1);
    const int at = base + j * kCheckpointEvery;
    if (at > from) {
      from = at;
      level_ = at;
      value_ = checkpoints_[static_cast<size_t>(j)];
    }
  }
  const int k = std::min(target, knownAnchors() - 1);
  // An anchor must be strictly higher than the position found so far; re-entering the current
  // stretch would throw away its checkpoints.
  if (anchorLevel(k) > from) enterStretch(k, anchorValue(k));

  while (level_ < level) {
    ++level_;
    value_ *= growthFactor(kind_, level_);
    if (level_ % kAnchorEvery == 0) {
      const int a = level_ / kAnchorEvery;
      // Appended only when it is the next in order, so the index stays the anchor number after
      // jumps and repeated walks.
      if (a == static_cast<int>(walkedAnchors_.size())) walkedAnchors_.push_back(value_);
      stretch_ = a;
      checkpoints_.assign(1, value_);
    } else if ((level_ - anchorLevel(stretch_)) % kCheckpointEvery == 0) {
      // Counted from the stretch's own start: a chain starting at level 10 has its first
      // checkpoints at 10, 74 and 138.
      const size_t j = static_cast<size_t>((level_ - anchorLevel(stretch_)) / kCheckpointEvery);
      if (j == checkpoints_.size()) checkpoints_.push_back(value_);
    }
  }
  return value_;
}

GrowthCache::GrowthCache() : tuningGeneration(Tuning::generation()) {
  const std::vector<GrowthChainStart> starts = growth_table::chains();
  const bool committed = growth_table::factorPrint() == growth_table::kFactorPrint;
  // Under a tuning of the growth rules the committed values are another game's.
  if (!committed && Tuning::current().isDefault())
    ke::log("GrowthCache: the growth formulas are not the committed ones; every chain walks from its base");
  auto chain = [&starts, committed](int c) {
    const GrowthChainStart& s = starts[static_cast<size_t>(c)];
    return GrowthChain(s.kind, s.start, s.startLevel, committed ? growth_table::kDigits[c] : nullptr);
  };
  heroHP = chain(0);
  heroAttk = chain(1);
  heroPrice = chain(2);
  for (int j = 0; j < JOB_COUNT; ++j) {
    soldierHP[j] = chain(3 + j);
    soldierAttk[j] = chain(3 + JOB_COUNT + j);
    soldierPrice[j] = chain(3 + 2 * JOB_COUNT + j);
  }
  // These chains get no committed digits and are not part of the fingerprint; they start at level
  // 0 and collect anchors as they walk.
  for (int i = 0; i < RESET_MAGIC; ++i)
    magicPrice[i] = GrowthChain(GrowthKind::MagicPrice, TrillionNumber(MAGIC_BASE_PRICE[i]), 0);
  for (int i = 0; i < SUMMON_COUNT; ++i)
    summonPrice[i] = GrowthChain(GrowthKind::SummonPrice, TrillionNumber(SUMMON_BASE_PRICE[i]), 0);
}
