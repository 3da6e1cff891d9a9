// Game's load, autosave and offline earnings: the game state between memory and the encrypted
// value store, and the coins earned while the game was closed.
#include <algorithm>
#include <string>

#include "base/DataTables.h"
#include "core/Game.h"
#include "core/GrowthCache.h"
#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataManager.h"
#include "persistence/OfflineReward.h"
#include "persistence/SavedGameRules.h"
#include "persistence/StoredValue.h"
#include "persistence/WallClock.h"

static_assert(kMaxSavedLevel == kMaxGrowthLevel, "levels past the growth tables would read as that level");

namespace {

std::string indexed(const char* base, int i) { return DataManager::indexedKey(base, i); }

int loadIndexed(const char* base, int i, int defaultValue) {
  return DataManager::loadData(indexed(base, i).c_str(), defaultValue);
}

// A big number as saved: decimal digits only. Anything else (only a hand-made value can be) is
// read as 0 rather than handed to the digit parser.
TrillionNumber loadBigNumber(const char* key) {
  const std::string text = DataManager::loadData(key, "0");
  TrillionNumber n;
  if (isStoredBigNumberText(text)) {
    n = text;
  } else {
    ke::log("Game: %s does not hold a number; it reads as 0", key);
  }
  return n;
}

int64_t loadTextInt64(const char* key, const std::string& defaultText) {
  return storedTextToInt64(DataManager::loadData(key, defaultText.c_str()));
}

// A moment before 1970 is damage (and would overflow the differences taken with it): it reads as
// missing, that is now.
int64_t loadSeconds(const char* key, int64_t now, const std::string& nowText) {
  const int64_t t = loadTextInt64(key, nowText);
  if (t >= 0) return t;
  ke::log("Game: stored %s is before 1970; it reads as now", key);
  return now;
}

// Every loaded number is held to both ends of its range (SavedGameRules): indexes into the tower
// and floor tables stay inside them, and no level can overflow a formula.
int64_t held(const char* key, int64_t value, int currTower = 0, int topTowerReached = 0) {
  const SavedValueRule* rule = savedGameRule(key);
  if (!rule) return value;
  const int64_t lowest = rule->lowest, highest = rule->highestFor(currTower, topTowerReached);
  if (value >= lowest && value <= highest) return value;
  const int64_t fixed = std::clamp(value, lowest, highest);
  ke::log("Game: stored %s %lld is out of range; using %lld", key, static_cast<long long>(value),
          static_cast<long long>(fixed));
  return fixed;
}

int heldInt(const char* key, int64_t value, int currTower = 0, int topTowerReached = 0) {
  return static_cast<int>(held(key, value, currTower, topTowerReached));
}

}  // namespace

void Game::readData() {
  // Values written under another store key read as defaults; the check makes sure that fresh
  // state is never saved over them.
  DataManager::checkStoreSecrets();
  opFinished = DataManager::loadData(OP_FINISHED_KEY, false);
  tuFinished = DataManager::loadData(TU_FINISHED_KEY, false);
  tuIndex = heldInt(TU_INDEX_KEY, DataManager::loadData(TU_INDEX_KEY, -1));

  const int64_t now = wallClockNow();
  const std::string nowText = int64ToStoredText(now);
  // A first start counts as saved at this moment.
  lastSaveTime = loadSeconds(LAST_SAVE_TIME_KEY, now, nowText);
  lastMovieAdsTime = loadSeconds(LAST_MOVIE_ADS_TIME_KEY, now, nowText);
  // The movie-ad offer's waiting time starts at the first launch.
  if (lastMovieAdsTime == now) DataManager::encryptAndSave(LAST_MOVIE_ADS_TIME_KEY, nowText);

  currTower = heldInt(CURR_TOWER_KEY, DataManager::loadData(CURR_TOWER_KEY, 0));
  lastTower = heldInt(LAST_TOWER_KEY, DataManager::loadData(LAST_TOWER_KEY, 0));
  currTopFloor = heldInt(CURR_TOP_FLOOR_KEY, DataManager::loadData(CURR_TOP_FLOOR_KEY, 1), currTower);
  topTower = heldInt(TOP_TOWER_KEY, DataManager::loadData(TOP_TOWER_KEY, 0));
  treasureFloor = heldInt(TREASURE_FLOOR_KEY, DataManager::loadData(TREASURE_FLOOR_KEY, 0), currTower);

  currCoin = loadBigNumber(CURR_COIN_KEY);
  allRdTotalCoin = loadBigNumber(ALL_RD_TOTAL_COIN_KEY);
  currRdTotalCoin = loadBigNumber(CURR_RD_TOTAL_COIN_KEY);
  towerTotalCoin = loadBigNumber(TOWER_TOTAL_COIN_KEY);
  sleepCoin = loadBigNumber(SLEEP_COIN_KEY);

  allRdTopTower = heldInt(ALL_RD_TOP_TOWER_KEY, DataManager::loadData(ALL_RD_TOP_TOWER_KEY, 0));
  allRdTopTowerFloor =
      heldInt(ALL_RD_TOP_TOWER_FLOOR_KEY, DataManager::loadData(ALL_RD_TOP_TOWER_FLOOR_KEY, 1), currTower,
              allRdTopTower);
  totalClearTower = heldInt(TOTAL_CLEAR_TOWER_KEY, DataManager::loadData(TOTAL_CLEAR_TOWER_KEY, 0));

  totalSummonHero = held(TOTAL_SUMMON_HERO_KEY, loadTextInt64(TOTAL_SUMMON_HERO_KEY, "0"));
  allRdTotalPlayTime = held(ALL_RD_TOTAL_PLAY_TIME_KEY, loadTextInt64(ALL_RD_TOTAL_PLAY_TIME_KEY, "0"));
  currRdTotalPlayTime = held(CURR_RD_TOTAL_PLAY_TIME_KEY, loadTextInt64(CURR_RD_TOTAL_PLAY_TIME_KEY, "0"));
  towerTotalPlayTime = held(TOWER_TOTAL_PLAY_TIME_KEY, loadTextInt64(TOWER_TOTAL_PLAY_TIME_KEY, "0"));

  for (int job = 0; job < JOB_COUNT; ++job)
    soldierLv[job] = heldInt(SOLDIER_LV_KEY, loadIndexed(SOLDIER_LV_KEY, job, 0));
  for (int i = 0; i < MAGIC_COUNT; ++i) magicLv[i] = heldInt(MAGIC_LV_KEY, loadIndexed(MAGIC_LV_KEY, i, 0));
  for (int i = 0; i < SUMMON_COUNT; ++i) {
    summonLv[i] = heldInt(SUMMON_LV_KEY, loadIndexed(SUMMON_LV_KEY, i, 0));
    // Saved with a fraction, read back as whole seconds.
    summonCooldown[i] = static_cast<float>(
        held(SUMMON_COOLDOWN_KEY, DataManager::loadTimer(indexed(SUMMON_COOLDOWN_KEY, i).c_str(), 0)));
    summonActive[i] = static_cast<float>(
        held(SUMMON_ACTIVE_KEY, DataManager::loadTimer(indexed(SUMMON_ACTIVE_KEY, i).c_str(), 0)));
  }
  for (int i = 0; i < ITEM_COUNT; ++i) itemLv[i] = heldInt(ITEM_LV_KEY, loadIndexed(ITEM_LV_KEY, i, 0));

  heroLv = heldInt(HERO_LV_KEY, DataManager::loadData(HERO_LV_KEY, 1));
  movieAdsHeroLv = heldInt(MOVIE_ADS_HERO_LV_KEY, DataManager::loadData(MOVIE_ADS_HERO_LV_KEY, 0));
}

void Game::autoSave() {
  // One commit for the whole save: cheaper than one per value, and a crash in the middle leaves
  // the previous save whole instead of half of each.
  ke::SettingsStore::Transaction together(ke::context().store());
  DataManager::saveInt64(LAST_SAVE_TIME_KEY, wallClockNow());

  DataManager::encryptAndSave(CURR_COIN_KEY, currCoin.toNumString());
  DataManager::encryptAndSave(ALL_RD_TOTAL_COIN_KEY, allRdTotalCoin.toNumString());
  DataManager::encryptAndSave(CURR_RD_TOTAL_COIN_KEY, currRdTotalCoin.toNumString());
  DataManager::encryptAndSave(TOWER_TOTAL_COIN_KEY, towerTotalCoin.toNumString());
  DataManager::encryptAndSave(SLEEP_COIN_KEY, sleepCoin.toNumString());

  DataManager::saveInt64(ALL_RD_TOTAL_PLAY_TIME_KEY, allRdTotalPlayTime);
  DataManager::saveInt64(CURR_RD_TOTAL_PLAY_TIME_KEY, currRdTotalPlayTime);
  DataManager::saveInt64(TOWER_TOTAL_PLAY_TIME_KEY, towerTotalPlayTime);
  DataManager::saveInt64(TOTAL_SUMMON_HERO_KEY, totalSummonHero);

  for (int i = 0; i < SUMMON_COUNT; ++i) {
    DataManager::saveData(indexed(SUMMON_COOLDOWN_KEY, i).c_str(), summonCooldown[i]);
    DataManager::saveData(indexed(SUMMON_ACTIVE_KEY, i).c_str(), summonActive[i]);
  }
}

void Game::actionDuringSleep() {
  // A reward video sends the app to the background; that time does not count.
  if (movieAdsPlaying) return;

  const int64_t now = wallClockNow();
  int64_t elapsed = 0;
  if (__builtin_sub_overflow(now, lastSaveTime, &elapsed))
    elapsed = lastSaveTime > now ? -1 : SLEEP_MAX_SECONDS;
  // The save time moves on and the reward for the time up to it is kept in one commit: a game
  // killed with the sleep-coin window open offers the same reward again instead of none.
  ke::SettingsStore::Transaction together(ke::context().store());
  DataManager::saveInt64(LAST_SAVE_TIME_KEY, now);
  if (elapsed < 0) return;  // the clock was set back

  const float away = static_cast<float>(elapsed);
  for (int i = 0; i < SUMMON_COUNT; ++i) {
    summonCooldown[i] = std::max(summonCooldown[i] - away, 0.0f);
    summonActive[i] = std::max(summonActive[i] - away, 0.0f);
  }
  // A boost that ran out while away ends here: the army values and the hero maximum follow.
  updateArmyValue();
  updateMaxHero();
  if (elapsed <= SLEEP_MIN_SECONDS) return;

  // Replaces an earlier reward that was not collected.
  sleepCoin = sleepCoinForLevel(sleepRewardLevelOf(currTower, lastTower, currTopFloor),
                                std::min(elapsed, SLEEP_MAX_SECONDS), itemLv[OFFLINE_COIN_ITEM]);
  DataManager::encryptAndSave(SLEEP_COIN_KEY, sleepCoin.toNumString());
}
