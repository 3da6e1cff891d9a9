#include "core/GrowthCache.h"

#include <algorithm>

#include "base/DataTables.h"

namespace {

// The rate of a level from 11 up: a base rate (or, from level 1000 on, one that shrinks with the
// level), raised on every 10th and more on every 100th level.
float heroStatRate(int i) {
  float rate = i < 1000 ? 0.03f : static_cast<float>(8.0 / i);
  if (i % 100 == 0)
    rate = rate + rate;
  else if (i % 10 == 0)
    rate = static_cast<float>(rate * 1.2);
  return rate;
}

float heroPriceRate(int i) {
  float rate = i < 1000 ? 0.04f : static_cast<float>(9.0 / i);
  if (i % 100 == 0)
    rate = rate * 7;
  else if (i % 10 == 0)
    rate = rate * 3;
  return rate;
}

float soldierHPRate(int i) {
  float rate = i < 1000 ? 0.05f : static_cast<float>(7.0 / i);
  if (i % 100 == 0)
    rate = rate * 4;
  else if (i % 10 == 0)
    rate = rate + rate;
  return rate;
}

float soldierAttkRate(int i) {
  float rate = i < 1000 ? 0.05f : static_cast<float>(6.0 / i);
  if (i % 100 == 0)
    rate = rate * 6;
  else if (i % 10 == 0)
    rate = rate * 3;
  return rate;
}

float soldierPriceRate(int i) {
  float rate = i < 1000 ? 0.04f : static_cast<float>(8.0 / i);
  if (i % 100 == 0)
    rate = rate * 7;
  else if (i % 10 == 0)
    rate = rate * 3;
  return rate;
}

}  // namespace

float growthFactor(GrowthKind kind, int level) {
  switch (kind) {
    case GrowthKind::HeroStat:
      return heroStatRate(level) + 1.0f;
    case GrowthKind::HeroPrice:
      return heroPriceRate(level) + 1.0f;
    case GrowthKind::SoldierHP:
      return level <= 10 ? SOLDIER_HP_MULTIPLIER[std::max(level, 1) - 1] : soldierHPRate(level) + 1.0f;
    case GrowthKind::SoldierAttk:
      return level <= 10 ? SOLDIER_ATTK_MULTIPLIER[std::max(level, 1) - 1] : soldierAttkRate(level) + 1.0f;
    case GrowthKind::SoldierPrice:
      return level <= 10 ? SOLDIER_PRICE_MULTIPLIER[std::max(level, 1) - 1] : soldierPriceRate(level) + 1.0f;
    case GrowthKind::MagicPrice:
      return 3.7f;
    case GrowthKind::SummonPrice:
      return 2.4f;
  }
  return 1.0f;
}

TrillionNumber growPlain(const TrillionNumber& start, int fromLevel, int toLevel, GrowthKind kind) {
  TrillionNumber v = start;
  toLevel = std::min(toLevel, kMaxGrowthLevel);
  for (int i = fromLevel + 1; i <= toLevel; ++i) v *= growthFactor(kind, i);
  return v;
}

namespace {

// The factors of each kind by level, computed once per process and shared by every chain of
// that kind (the nine companions' chains walk the same levels). Grown on demand.
const float* factorTable(GrowthKind kind, int upTo) {
  static std::vector<float> tables[7];
  std::vector<float>& t = tables[static_cast<int>(kind)];
  if (static_cast<int>(t.size()) <= upTo) {
    const int from = static_cast<int>(t.size());
    t.resize(static_cast<size_t>(upTo) + 1);
    for (int i = from; i <= upTo; ++i) t[static_cast<size_t>(i)] = i == 0 ? 1.0f : growthFactor(kind, i);
  }
  return t.data();
}

}  // namespace

GrowthChain::GrowthChain(GrowthKind kind, const TrillionNumber& start, int startLevel)
    : kind_(kind), startLevel_(startLevel), level_(startLevel), value_(start), checkpoints_{start} {}

const TrillionNumber& GrowthChain::at(int level) {
  level = std::clamp(level, startLevel_, kMaxGrowthLevel);
  if (level < level_) {
    // Back to the last checkpoint at or below the level asked for.
    const size_t k = static_cast<size_t>((level - startLevel_) / kCheckpointEvery);
    value_ = checkpoints_[k];
    level_ = startLevel_ + static_cast<int>(k) * kCheckpointEvery;
  }
  const float* factors = level_ < level ? factorTable(kind_, level) : nullptr;
  while (level_ < level) {
    ++level_;
    value_ *= factors[level_];
    if ((level_ - startLevel_) % kCheckpointEvery == 0) {
      const size_t k = static_cast<size_t>((level_ - startLevel_) / kCheckpointEvery);
      if (k == checkpoints_.size()) checkpoints_.push_back(value_);
    }
  }
  return value_;
}

GrowthCache::GrowthCache() {
  heroHP = GrowthChain(GrowthKind::HeroStat, TrillionNumber(HERO_HP[9]), 10);
  heroAttk = GrowthChain(GrowthKind::HeroStat, TrillionNumber(HERO_ATTK[9]), 10);
  heroPrice = GrowthChain(GrowthKind::HeroPrice, TrillionNumber(HERO_PRICE[9]), 10);
  for (int j = 0; j < JOB_COUNT; ++j) {
    soldierHP[j] = GrowthChain(GrowthKind::SoldierHP, TrillionNumber(SOLDIER_HP_BASE[j]), 0);
    soldierAttk[j] = GrowthChain(GrowthKind::SoldierAttk, TrillionNumber(SOLDIER_ATTK_BASE[j]), 0);
    soldierPrice[j] = GrowthChain(GrowthKind::SoldierPrice, TrillionNumber(SOLDIER_PRICE_BASE[j]), 0);
  }
  for (int i = 0; i < RESET_MAGIC; ++i)
    magicPrice[i] = GrowthChain(GrowthKind::MagicPrice, TrillionNumber(MAGIC_BASE_PRICE[i]), 0);
  for (int i = 0; i < SUMMON_COUNT; ++i)
    summonPrice[i] = GrowthChain(GrowthKind::SummonPrice, TrillionNumber(SUMMON_BASE_PRICE[i]), 0);
}
