// Game's money rules: coins earned, and what they buy. Every change of the coins held is made
// here, so the price check, the spending, the level and the saved values always go together.
#include <algorithm>
#include <string>
#include <vector>

#include "base/DataTables.h"
#include "core/Game.h"
#include "engine/base/EngineContext.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataManager.h"
#include "persistence/SaveKeys.h"
#include "persistence/SavedGameRules.h"

namespace {

// The magic whose level counts the companions' attack into the hero's.
constexpr int kBondMagic = 11;
constexpr int kLastTower = TOWER_COUNT - 1;

void saveCoins(const TrillionNumber& coins) {
  DataManager::encryptAndSave(CURR_COIN_KEY, coins.toNumString());
}

void saveIndexed(const char* base, int i, int value) {
  DataManager::saveData(DataManager::indexedKey(base, i).c_str(), value);
}

}  // namespace

void Game::creditCoins(const TrillionNumber& coins) {
  currCoin += coins;
  currRdTotalCoin += coins;
  allRdTotalCoin += coins;
  towerTotalCoin += coins;
}

bool Game::buyHero() {
  if (currCoin < heroPrice) return false;
  heroLv += 1;
  currCoin -= heroPrice;
  DataManager::saveData(HERO_LV_KEY, heroLv);
  saveCoins(currCoin);
  updateHeroValue();
  return true;
}

bool Game::buySoldier(int job) {
  if (job < 0 || job >= JOB_COUNT || currCoin < soldierPrice[job]) return false;
  soldierLv[job] += 1;
  currCoin -= soldierPrice[job];
  saveIndexed(SOLDIER_LV_KEY, job, soldierLv[job]);
  saveCoins(currCoin);
  updateSoldierValue(job);
  // With the companions' bond the hero's attack counts the companions' attack.
  if (magicLv[kBondMagic] > 0) updateHeroValue();
  return true;
}

bool Game::buyMagic(int i) {
  if (i < 0 || i >= MAGIC_COUNT || i == RESET_MAGIC || currCoin < magicPrice[i]) return false;
  magicLv[i] += 1;
  currCoin -= magicPrice[i];
  saveIndexed(MAGIC_LV_KEY, i, magicLv[i]);
  saveCoins(currCoin);
  updateMagicPrice(i);
  if (i == 1) updateBirthFloor();
  if (i == 0) updateMaxHero();
  return true;
}

bool Game::buySummon(int i) {
  if (i < 0 || i >= SUMMON_COUNT || currCoin < summonPrice[i]) return false;
  summonLv[i] += 1;
  currCoin -= summonPrice[i];
  saveIndexed(SUMMON_LV_KEY, i, summonLv[i]);
  saveCoins(currCoin);
  updateSummonPrice(i);
  return true;
}

bool Game::buyResetMagic() {
  if (currCoin < magicPrice[RESET_MAGIC]) return false;
  resetPending = true;
  // The levels, the coins and the towers, as the table of saved values has them.
  resetSavedValues(*this);
  updateGameValue();
  return true;
}

int Game::clearTower() {
  const int cleared = currTower;
  ke::SettingsStore::Transaction together(ke::context().store());
  if (currTower == topTower) {
    topTower = std::min(currTower + 1, kLastTower + 1);
    DataManager::saveData(TOP_TOWER_KEY, topTower);
  }
  updateGameValue();
  lastTower = currTower;
  DataManager::saveData(LAST_TOWER_KEY, lastTower);
  currTower = -1;
  DataManager::saveData(CURR_TOWER_KEY, currTower);
  totalClearTower += 1;
  DataManager::saveData(TOTAL_CLEAR_TOWER_KEY, totalClearTower);
  return cleared;
}
