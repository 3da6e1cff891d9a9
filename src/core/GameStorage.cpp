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

void Game::readData() {
  // Values written under another store key read as defaults; the check makes sure that fresh
  // state is never saved over them.
  DataManager::checkStoreSecrets();
  // A first start counts as saved at this moment.
  const int64_t now = wallClockNow();
  loadSavedValues(*this, now);
  // The movie-ad offer's waiting time starts at the first launch.
  if (lastMovieAdsTime == now) DataManager::encryptAndSave(LAST_MOVIE_ADS_TIME_KEY, int64ToStoredText(now));
}

void Game::autoSave() {
  // One commit for the whole save: cheaper than one per value, and a crash in the middle leaves
  // the previous save whole instead of half of each.
  ke::SettingsStore::Transaction together(ke::context().store());
  saveAutosavedValues(*this, wallClockNow());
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
