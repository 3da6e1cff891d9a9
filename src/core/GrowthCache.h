#pragma once
// The level-by-level growth of hit points, attack and prices. A level-L value is its base
// multiplied once per level by that level's factor, truncating after every step, so it can only
// be had by walking all the levels. Walking a million levels takes most of a second, so the walk
// is done once, ahead of time: the values of the hero's and the companions' chains at every
// 10 000th level are committed in GrowthTable.cpp (written by tools/growthtable, checked by a test
// that walks them again). A GrowthChain starts from the nearest of those anchors and remembers
// where it got to (and a checkpoint every 64 levels of the stretch it is in), so asking for the
// next level costs one step, going back a few levels at most 64 and a jump anywhere at most
// 10 000; the result is always exactly what the walk from the base gives.
#include <cstdint>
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

// The chains whose anchors are committed: their kind, base value and the level of the base.
struct GrowthChainStart {
  GrowthKind kind;
  TrillionNumber start;
  int startLevel;
};

namespace growth_table {
// Anchors every kAnchorEvery levels; anchor k (1..kAnchors) is the value at level k * kAnchorEvery.
inline constexpr int kAnchorEvery = 10000;
inline constexpr int kAnchors = kMaxGrowthLevel / kAnchorEvery;
static_assert(kAnchors * kAnchorEvery == kMaxGrowthLevel, "the top level is an anchor");
// The hero's hit points, attack and price, then the companions' hit points, attack and price,
// job 0 first.
inline constexpr int kChains = 3 + 3 * JOB_COUNT;
// The chains in table order.
std::vector<GrowthChainStart> chains();
// The committed digits of anchor k (1..kAnchors) of chain c.
extern const char* const kDigits[kChains][kAnchors];
// A fingerprint of what the anchors were walked with: the chains' bases and the factors of every
// level up to 20 000 and of every 101st level above. The anchors are used only while the running
// formulas give the committed fingerprint (a tuning of the growth rates walks instead).
extern const uint64_t kFactorPrint;
uint64_t factorPrint();
}  // namespace growth_table

class GrowthChain {
 public:
  GrowthChain() = default;
  // `anchors`, when given, holds the committed values of this chain at every
  // growth_table::kAnchorEvery-th level (kAnchors of them); without, the chain walks from its base.
  GrowthChain(GrowthKind kind, const TrillionNumber& start, int startLevel,
              const char* const* anchors = nullptr);

  // The value at `level` (levels below the start give the start value).
  const TrillionNumber& at(int level);

  int level() const { return level_; }

 private:
  static constexpr int kCheckpointEvery = 64;
  static constexpr int kAnchorEvery = growth_table::kAnchorEvery;
  int anchorLevel(int k) const { return k == 0 ? startLevel_ : k * kAnchorEvery; }
  // Anchors below this are known (committed, or walked past).
  int knownAnchors() const;
  TrillionNumber anchorValue(int k) const;
  // Puts the chain at the start of stretch k, whose checkpoints it begins afresh.
  void enterStretch(int k, const TrillionNumber& value);

  GrowthKind kind_ = GrowthKind::MagicPrice;
  int startLevel_ = 0;
  int level_ = 0;
  TrillionNumber value_;
  const char* const* committed_ = nullptr;
  // The values at the anchors walked past, when none are committed; walkedAnchors_[k] is anchor k.
  std::vector<TrillionNumber> walkedAnchors_;
  // The stretch the chain is in (between anchor stretch_ and the next), and its checkpoints:
  // checkpoints_[j] is the value at anchorLevel(stretch_) + j * kCheckpointEvery.
  int stretch_ = 0;
  std::vector<TrillionNumber> checkpoints_;
};

// Every chain the formulas use, built from the base tables.
class GrowthCache {
 public:
  GrowthCache();
  // The tuning these chains were walked under (Tuning::generation()).
  uint64_t tuningGeneration = 0;
  GrowthChain heroHP, heroAttk, heroPrice;
  GrowthChain soldierHP[JOB_COUNT], soldierAttk[JOB_COUNT], soldierPrice[JOB_COUNT];
  GrowthChain magicPrice[RESET_MAGIC];
  GrowthChain summonPrice[SUMMON_COUNT];
};
