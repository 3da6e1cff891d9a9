#pragma once
// The level-by-level growth of hit points, attack and prices. A level-L value is its base
// multiplied once per level by that level's factor, truncating after every step, so it can only
// be had by walking all the levels. A GrowthChain remembers where it got to (and a checkpoint
// every 64 levels), so asking for the next level costs one step and going back a few levels costs
// at most 64; the result is always exactly what the walk from the base gives.
#include <vector>

#include "base/DataTables.h"
#include "base/TrillionNumber.h"

// Which factor a chain applies at each level.
enum class GrowthKind {
  HeroStat,      // hero hit points and attack, levels 11 and up
  HeroPrice,     // hero price, levels 11 and up
  SoldierHP,     // companion hit points: the level table for 1..10, then growth
  SoldierAttk,   // companion attack: likewise
  SoldierPrice,  // companion price: likewise
  MagicPrice,    // 3.7 per level
  SummonPrice,   // 2.4 per level
};

// The factor applied when going up to `level` (level >= 1; for the hero kinds level >= 11).
float growthFactor(GrowthKind kind, int level);

// The plain walk: `start` (the value at `fromLevel`) multiplied by the factors of
// fromLevel + 1 .. toLevel. The reference the chains must match digit for digit.
TrillionNumber growPlain(const TrillionNumber& start, int fromLevel, int toLevel, GrowthKind kind);

// Levels beyond this are treated as this one: a damaged save must not make a formula walk for
// minutes. Far above anything a player can reach.
inline constexpr int kMaxGrowthLevel = 1000000;

class GrowthChain {
 public:
  GrowthChain() = default;
  GrowthChain(GrowthKind kind, const TrillionNumber& start, int startLevel);

  // The value at `level` (levels below the start give the start value).
  const TrillionNumber& at(int level);

  int level() const { return level_; }

 private:
  static constexpr int kCheckpointEvery = 64;
  GrowthKind kind_ = GrowthKind::MagicPrice;
  int startLevel_ = 0;
  int level_ = 0;
  TrillionNumber value_;
  // checkpoints_[k] is the value at startLevel_ + k * kCheckpointEvery.
  std::vector<TrillionNumber> checkpoints_;
};

// Every chain the formulas use, built from the base tables.
class GrowthCache {
 public:
  GrowthCache();
  GrowthChain heroHP, heroAttk, heroPrice;
  GrowthChain soldierHP[JOB_COUNT], soldierAttk[JOB_COUNT], soldierPrice[JOB_COUNT];
  GrowthChain magicPrice[RESET_MAGIC];
  GrowthChain summonPrice[SUMMON_COUNT];
};
