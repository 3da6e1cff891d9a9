#include "persistence/SavedGameRules.h"

#include "base/DataTables.h"
#include "persistence/OfflineReward.h"
#include "persistence/SaveKeys.h"

namespace {

// Year 9999: far in the future, and small enough that differences never overflow.
constexpr int64_t kLatestSecond = 253402300799;
// Counters of seconds and heroes: a million years of play.
constexpr int64_t kMostCount = int64_t{1} << 45;
// A summon's timer never starts above an hour or so.
constexpr int64_t kLongestTimer = 1000000;

std::vector<SavedValueRule> makeRules() {
  using K = SavedKind;
  return {
      {OP_FINISHED_KEY, 0, K::Bool, 0, 1, "0"},
      {TU_FINISHED_KEY, 0, K::Bool, 0, 1, "0"},
      {TU_INDEX_KEY, 0, K::Int, -1, 1000, "-1"},
      {LAST_SAVE_TIME_KEY, 0, K::Seconds, 0, kLatestSecond, "", FloorsOf::None, SavedWhen::Autosave},
      {LAST_MOVIE_ADS_TIME_KEY, 0, K::Seconds, 0, kLatestSecond, ""},
      // -1: no tower in progress (after a clear). topTower counts the cleared towers, so 5 at the end.
      {CURR_TOWER_KEY, 0, K::Int, -1, 4, "0"},
      {LAST_TOWER_KEY, 0, K::Int, 0, 4, "0"},
      {CURR_TOP_FLOOR_KEY, 0, K::Int, 1, 0, "1", FloorsOf::CurrentTower},
      {TOP_TOWER_KEY, 0, K::Int, 0, 5, "0"},
      {TREASURE_FLOOR_KEY, 0, K::Int, 0, 0, "0", FloorsOf::CurrentTower},
      {CURR_COIN_KEY, 0, K::BigNumber, 0, 0, "0", FloorsOf::None, SavedWhen::Autosave},
      {ALL_RD_TOTAL_COIN_KEY, 0, K::BigNumber, 0, 0, "0", FloorsOf::None, SavedWhen::Autosave},
      {CURR_RD_TOTAL_COIN_KEY, 0, K::BigNumber, 0, 0, "0", FloorsOf::None, SavedWhen::Autosave},
      {TOWER_TOTAL_COIN_KEY, 0, K::BigNumber, 0, 0, "0", FloorsOf::None, SavedWhen::Autosave},
      {ALL_RD_TOP_TOWER_KEY, 0, K::Int, 0, 4, "0"},
      {ALL_RD_TOP_TOWER_FLOOR_KEY, 0, K::Int, 1, 0, "1", FloorsOf::TopTowerReached},
      {TOTAL_CLEAR_TOWER_KEY, 0, K::Int, 0, kMaxSavedLevel, "0"},
      {TOTAL_SUMMON_HERO_KEY, 0, K::Count, 0, kMostCount, "0", FloorsOf::None, SavedWhen::Autosave},
      {ALL_RD_TOTAL_PLAY_TIME_KEY, 0, K::Count, 0, kMostCount, "0", FloorsOf::None, SavedWhen::Autosave},
      {CURR_RD_TOTAL_PLAY_TIME_KEY, 0, K::Count, 0, kMostCount, "0", FloorsOf::None, SavedWhen::Autosave},
      {TOWER_TOTAL_PLAY_TIME_KEY, 0, K::Count, 0, kMostCount, "0", FloorsOf::None, SavedWhen::Autosave},
      {SOLDIER_LV_KEY, JOB_COUNT, K::Int, 0, kMaxSavedLevel, "0"},
      {MAGIC_LV_KEY, MAGIC_COUNT, K::Int, 0, kMaxSavedLevel, "0"},
      {SUMMON_LV_KEY, SUMMON_COUNT, K::Int, 0, kMaxSavedLevel, "0"},
      {SUMMON_COOLDOWN_KEY, SUMMON_COUNT, K::Timer, 0, kLongestTimer, "0", FloorsOf::None,
       SavedWhen::Autosave},
      {SUMMON_ACTIVE_KEY, SUMMON_COUNT, K::Timer, 0, kLongestTimer, "0", FloorsOf::None, SavedWhen::Autosave},
      {ITEM_LV_KEY, ITEM_COUNT, K::Int, 0, kMaxItemLevel, "0"},
      {HERO_LV_KEY, 0, K::Int, 1, kMaxSavedLevel, "1"},
      {MOVIE_ADS_HERO_LV_KEY, 0, K::Int, 0, kMaxSavedLevel, "0"},
  };
}

}  // namespace

int64_t SavedValueRule::highestFor(int currTower, int topTowerReached) const {
  switch (floors) {
    case FloorsOf::CurrentTower:
      return towerFloorLimit(currTower);
    case FloorsOf::TopTowerReached:
      return towerFloorLimit(topTowerReached);
    case FloorsOf::None:
      break;
  }
  return highest;
}

const std::vector<SavedValueRule>& savedGameRules() {
  static const std::vector<SavedValueRule> rules = makeRules();
  return rules;
}

const SavedValueRule* savedGameRule(const std::string& baseKey) {
  for (const auto& r : savedGameRules())
    if (baseKey == r.key) return &r;
  return nullptr;
}
