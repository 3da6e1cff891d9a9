#pragma once
// The values a saved game holds, as the game plays with them: Game is made of these and of what
// it derives from them. Every field here has one row in the table of saved values
// (SavedGameRules), which says how it is stored, loaded, checked, exported and reset.
#include <cstdint>

#include "base/DataTables.h"
#include "base/TrillionNumber.h"

struct SavedGameState {
  bool opFinished = false;
  bool tuFinished = false;
  int tuIndex = -1;
  int64_t lastSaveTime = 0;
  int64_t lastMovieAdsTime = 0;
  int currTower = 0;
  int lastTower = 0;
  int currTopFloor = 1;
  int topTower = 0;
  int treasureFloor = 0;
  TrillionNumber currCoin;
  TrillionNumber allRdTotalCoin;
  TrillionNumber currRdTotalCoin;
  TrillionNumber towerTotalCoin;
  TrillionNumber sleepCoin;
  int allRdTopTower = 0;
  int allRdTopTowerFloor = 1;
  int totalClearTower = 0;
  int64_t totalSummonHero = 0;
  int64_t allRdTotalPlayTime = 0;
  int64_t currRdTotalPlayTime = 0;
  int64_t towerTotalPlayTime = 0;
  int soldierLv[JOB_COUNT] = {};
  int magicLv[MAGIC_COUNT] = {};
  int summonLv[SUMMON_COUNT] = {};
  float summonCooldown[SUMMON_COUNT] = {};
  float summonActive[SUMMON_COUNT] = {};
  int itemLv[ITEM_COUNT] = {};
  int heroLv = 1;
  int movieAdsHeroLv = 0;
};
