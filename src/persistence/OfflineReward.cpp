#include "persistence/OfflineReward.h"

#include <algorithm>

#include "base/DataTables.h"

int towerFloorLimit(int tower) {
  return tower >= 0 && tower < TOWER_COUNT ? TOTAL_FLOOR[tower] : TOTAL_FLOOR[TOWER_COUNT - 1];
}

int sleepRewardLevel(int currTower, int currTopFloor) {
  // Clamped to the real towers and floors, so a damaged save cannot index past the tables or make
  // the growth loop below run for ever. -1 (no tower in progress, after a clear) counts no
  // finished towers, only the floors of the last one played.
  const int tower = std::clamp(currTower, -1, TOWER_COUNT - 1);
  int n = std::max(std::clamp(currTopFloor, 1, towerFloorLimit(tower)) - 1, 1);
  for (int t = 0; t < tower; ++t) n += TOTAL_FLOOR[t] - 5;
  return n;
}

int sleepRewardLevelBetweenTowers(int lastTower) {
  const int last = std::clamp(lastTower, 0, 4);
  int n = 1;
  for (int t = 0; t <= last; ++t) n += TOTAL_FLOOR[t] - 5;
  return n;
}

int sleepRewardLevelOf(int currTower, int lastTower, int currTopFloor) {
  // After a clear the floor still holds the cleared tower's top, which counted alone would pay
  // a fraction of what the player earned just before the clear.
  if (currTower < 0) return sleepRewardLevelBetweenTowers(lastTower);
  return sleepRewardLevel(currTower, currTopFloor);
}

TrillionNumber sleepCoinPerMinute(int level) {
  TrillionNumber c;
  if (level <= 10) {
    c = static_cast<int64_t>(MONSTER_COIN_DROP[std::max(level, 1) - 1]);
    return c;
  }
  c = static_cast<int64_t>(MONSTER_COIN_DROP[9]);
  for (int i = 11; i <= level; ++i) c *= 1.08f;
  return c;
}

TrillionNumber sleepCoinFor(int currTower, int currTopFloor, int64_t seconds, int offlineItemLv) {
  return sleepCoinForLevel(sleepRewardLevel(currTower, currTopFloor), seconds, offlineItemLv);
}

TrillionNumber sleepCoinForLevel(int level, int64_t seconds, int offlineItemLv) {
  const int minutes = static_cast<int>(std::clamp<int64_t>(seconds, 0, SLEEP_MAX_SECONDS) / 60);
  TrillionNumber coins = sleepCoinPerMinute(level) * static_cast<float>(minutes);
  if (offlineItemLv > 0) coins *= static_cast<float>(1.0 + 0.1 * offlineItemLv);
  return coins;
}
