#pragma once
// The offline reward: coins per minute at the player's progress, times the minutes away (at most
// six hours), with the bonus of the offline-coin item.
#include "base/TrillionNumber.h"

// The floors of a tower; for -1 (no tower in progress) or a damaged index, the most any tower has.
int towerFloorLimit(int tower);
// Floors climbed over all towers, each finished tower counted five floors short; at least 1.
int sleepRewardLevel(int currTower, int currTopFloor);
// Between towers (no tower in progress after a clear) the player stands at floor 1 of the tower
// after the last one played: every tower up to that one counts, five floors short.
int sleepRewardLevelBetweenTowers(int lastTower);
// The reward level of a saved game: between towers as above, else the tower and floor climbed.
int sleepRewardLevelOf(int currTower, int lastTower, int currTopFloor);
// Coins per minute at a reward level: the monster drop of that floor up to level 10, then 280
// grown by 8 % per level.
TrillionNumber sleepCoinPerMinute(int level);
// The reward for `seconds` away (already capped), with `offlineItemLv` of the offline-coin item.
TrillionNumber sleepCoinFor(int currTower, int currTopFloor, int64_t seconds, int offlineItemLv);
// The same at a reward level.
TrillionNumber sleepCoinForLevel(int level, int64_t seconds, int offlineItemLv);

// The item that adds 10 % to the offline reward per piece owned.
inline constexpr int OFFLINE_COIN_ITEM = 15;
// Away for at most this many seconds does not count as being away.
inline constexpr int64_t SLEEP_MIN_SECONDS = 899;
inline constexpr int64_t SLEEP_MAX_SECONDS = 21600;
