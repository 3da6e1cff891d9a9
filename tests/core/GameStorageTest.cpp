// Game's load, autosave and offline earnings against a real store and a clock the test sets.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "StoreFixture.h"
#include "core/Game.h"
#include "engine/services/Config.h"
#include "persistence/DataManager.h"
#include "persistence/OfflineReward.h"
#include "persistence/PersistenceConfig.h"
#include "persistence/SavedGameRules.h"
#include "persistence/WallClock.h"

namespace {

constexpr int64_t kStart = 4102444800;  // 2100-01-01: past where 32-bit seconds end

class GameStorageTest : public FreshStore {
 protected:
  void SetUp() override {
    FreshStore::SetUp();
    now_ = kStart;
    setWallClock([this] { return now_; });
  }
  // A finished tutorial, saved at kStart, coming back `away` seconds later.
  void comeBackAfter(Game& g, int64_t away) {
    g.autoSave();
    now_ += away;
    g.readData();
    g.actionDuringSleep();
  }
  static TrillionNumber big(const char* digits) {
    TrillionNumber n;
    n = std::string(digits);
    return n;
  }

  int64_t now_ = kStart;
};

TEST_F(GameStorageTest, FreshInstallStartsFromTheDefaults) {
  Game g;
  g.heroLv = 77;  // anything in memory is overwritten
  g.tuIndex = 5;
  g.currCoin = big("99");
  g.readData();
  EXPECT_FALSE(g.opFinished);
  EXPECT_FALSE(g.tuFinished);
  EXPECT_EQ(g.tuIndex, -1);
  EXPECT_EQ(g.heroLv, 1);
  EXPECT_EQ(g.currTopFloor, 1);
  EXPECT_EQ(g.allRdTopTowerFloor, 1);
  EXPECT_EQ(g.currTower, 0);
  EXPECT_EQ(g.currCoin, 0);
  EXPECT_EQ(g.allRdTotalPlayTime, 0);
  for (int lv : g.soldierLv) EXPECT_EQ(lv, 0);
  for (int lv : g.magicLv) EXPECT_EQ(lv, 0);
  for (int lv : g.itemLv) EXPECT_EQ(lv, 0);
  EXPECT_EQ(g.lastSaveTime, kStart);
  EXPECT_EQ(g.lastMovieAdsTime, kStart);
  // The movie-ad wait starts now and is kept from here on; the save time is not written.
  EXPECT_EQ(DataManager::loadInt64(LAST_MOVIE_ADS_TIME_KEY, 0), kStart);
  EXPECT_FALSE(store().contains(LAST_SAVE_TIME_KEY));
  now_ += 100;
  g.readData();
  EXPECT_EQ(g.lastMovieAdsTime, kStart);
  EXPECT_EQ(g.lastSaveTime, kStart + 100);
}

TEST_F(GameStorageTest, EverythingSavedReadsBack) {
  // What the other screens write when their values change ...
  DataManager::saveData(OP_FINISHED_KEY, true);
  DataManager::saveData(TU_FINISHED_KEY, true);
  DataManager::saveData(TU_INDEX_KEY, 12);
  DataManager::saveData(CURR_TOWER_KEY, 2);
  DataManager::saveData(LAST_TOWER_KEY, 1);
  DataManager::saveData(CURR_TOP_FLOOR_KEY, 97);
  DataManager::saveData(TOP_TOWER_KEY, 3);
  DataManager::saveData(TREASURE_FLOOR_KEY, 40);
  DataManager::saveData(ALL_RD_TOP_TOWER_KEY, 3);
  DataManager::saveData(ALL_RD_TOP_TOWER_FLOOR_KEY, 120);
  DataManager::saveData(TOTAL_CLEAR_TOWER_KEY, 6);
  DataManager::saveData(HERO_LV_KEY, 5000);
  DataManager::saveData(MOVIE_ADS_HERO_LV_KEY, 4);
  DataManager::saveInt64(LAST_MOVIE_ADS_TIME_KEY, kStart - 50);
  for (int i = 0; i < JOB_COUNT; ++i)
    DataManager::saveData(DataManager::indexedKey(SOLDIER_LV_KEY, i).c_str(), 100 + i);
  for (int i = 0; i < MAGIC_COUNT; ++i)
    DataManager::saveData(DataManager::indexedKey(MAGIC_LV_KEY, i).c_str(), 20 + i);
  for (int i = 0; i < SUMMON_COUNT; ++i)
    DataManager::saveData(DataManager::indexedKey(SUMMON_LV_KEY, i).c_str(), 3 + i);
  for (int i = 0; i < ITEM_COUNT; ++i)
    DataManager::saveData(DataManager::indexedKey(ITEM_LV_KEY, i).c_str(), i % 4);
  // ... and what the autosave writes.
  Game a;
  a.currCoin = big("123456789012345678901234567890");
  a.allRdTotalCoin = big("99990000000000000000000000000000000000000000000000");
  a.currRdTotalCoin = big("10000");
  a.towerTotalCoin = big("7");
  a.allRdTotalPlayTime = 5000000000LL;  // beyond 32 bits
  a.currRdTotalPlayTime = 86400;
  a.towerTotalPlayTime = 3600;
  a.totalSummonHero = 3000000000LL;
  for (int i = 0; i < SUMMON_COUNT; ++i) {
    a.summonCooldown[i] = 599.98f + i;
    a.summonActive[i] = 0.5f * i;
  }
  a.autoSave();

  Game b;
  b.readData();
  EXPECT_TRUE(b.opFinished);
  EXPECT_TRUE(b.tuFinished);
  EXPECT_EQ(b.tuIndex, 12);
  EXPECT_EQ(b.currTower, 2);
  EXPECT_EQ(b.lastTower, 1);
  EXPECT_EQ(b.currTopFloor, 97);
  EXPECT_EQ(b.topTower, 3);
  EXPECT_EQ(b.treasureFloor, 40);
  EXPECT_EQ(b.allRdTopTower, 3);
  EXPECT_EQ(b.allRdTopTowerFloor, 120);
  EXPECT_EQ(b.totalClearTower, 6);
  EXPECT_EQ(b.heroLv, 5000);
  EXPECT_EQ(b.movieAdsHeroLv, 4);
  EXPECT_EQ(b.lastMovieAdsTime, kStart - 50);
  EXPECT_EQ(b.lastSaveTime, kStart);
  for (int i = 0; i < JOB_COUNT; ++i) EXPECT_EQ(b.soldierLv[i], 100 + i);
  for (int i = 0; i < MAGIC_COUNT; ++i) EXPECT_EQ(b.magicLv[i], 20 + i);
  for (int i = 0; i < SUMMON_COUNT; ++i) EXPECT_EQ(b.summonLv[i], 3 + i);
  for (int i = 0; i < ITEM_COUNT; ++i) EXPECT_EQ(b.itemLv[i], i % 4);
  EXPECT_EQ(b.currCoin, a.currCoin);
  EXPECT_EQ(b.allRdTotalCoin, a.allRdTotalCoin);
  EXPECT_EQ(b.currRdTotalCoin, a.currRdTotalCoin);
  EXPECT_EQ(b.towerTotalCoin, a.towerTotalCoin);
  EXPECT_EQ(b.allRdTotalPlayTime, 5000000000LL);
  EXPECT_EQ(b.currRdTotalPlayTime, 86400);
  EXPECT_EQ(b.towerTotalPlayTime, 3600);
  EXPECT_EQ(b.totalSummonHero, 3000000000LL);
  // Timers come back as whole seconds.
  const float cooldowns[] = {599, 600, 601, 602, 603};
  const float actives[] = {0, 0, 1, 1, 2};
  for (int i = 0; i < SUMMON_COUNT; ++i) {
    EXPECT_EQ(b.summonCooldown[i], cooldowns[i]) << i;
    EXPECT_EQ(b.summonActive[i], actives[i]) << i;
  }
}

TEST_F(GameStorageTest, AfterTheLastClearTheProgressMarkersAreKept) {
  // A clear leaves no tower in progress (-1) and, after the fifth, five towers unlocked.
  DataManager::saveData(CURR_TOWER_KEY, -1);
  DataManager::saveData(TOP_TOWER_KEY, 5);
  DataManager::saveData(LAST_TOWER_KEY, 4);
  DataManager::saveData(CURR_TOP_FLOOR_KEY, 170);
  DataManager::saveData(ALL_RD_TOP_TOWER_KEY, 4);
  DataManager::saveData(ALL_RD_TOP_TOWER_FLOOR_KEY, 170);
  Game g;
  g.readData();
  EXPECT_EQ(g.currTower, -1);
  EXPECT_EQ(g.topTower, 5);
  EXPECT_EQ(g.lastTower, 4);
  EXPECT_EQ(g.currTopFloor, 170);
  EXPECT_EQ(g.allRdTopTowerFloor, 170);
  g.lastSaveTime = kStart;
  now_ = kStart + 1800;
  g.actionDuringSleep();
  // Between towers the time away pays as floor 1 after the last tower played: all five counted.
  EXPECT_EQ(g.sleepCoin, sleepCoinPerMinute(1 + 45 + 75 + 105 + 135 + 165) * 30.0f);
}

TEST_F(GameStorageTest, AutoSaveStampsTheCurrentTimeOnly) {
  Game g;
  g.lastSaveTime = 123;
  now_ = kStart + 7;
  g.autoSave();
  EXPECT_EQ(g.lastSaveTime, 123);
  EXPECT_EQ(DataManager::loadData(LAST_SAVE_TIME_KEY, ""), std::to_string(kStart + 7));
}

TEST_F(GameStorageTest, AbsenceRunsTheTimersAndPaysFromFifteenMinutes) {
  struct Case {
    int64_t away;
    const char* reward;  // tower 0, top floor 1: 3 coins a minute
    float cooldownLeft;
  };
  const Case cases[] = {
      {0, "0", 1000},
      {899, "0", 101},            // just short of 15 minutes: timers only
      {900, "45", 100},           // 15 minutes of coins
      {959, "45", 41},            // whole minutes only
      {36000, "1080", 0},         // 10 hours pay the 6-hour cap
      {21600 + 3600, "1080", 0},  // the cap
      {-3600, "0", 1000},         // the clock went back: nothing at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    Game g;
    g.summonCooldown[0] = 1000;
    g.summonActive[1] = 30;
    g.lastSaveTime = kStart;
    now_ = kStart + c.away;
    g.actionDuringSleep();
    EXPECT_EQ(g.sleepCoin.toNumString(), c.reward);
    EXPECT_EQ(g.summonCooldown[0], c.cooldownLeft);
    EXPECT_EQ(g.summonActive[1], c.away < 0 ? 30.0f : std::max(0.0f, 30.0f - float(c.away)));
    // The time of this return is stored either way; the field keeps the old one.
    EXPECT_EQ(DataManager::loadInt64(LAST_SAVE_TIME_KEY, 0), kStart + c.away);
    EXPECT_EQ(g.lastSaveTime, kStart);
  }
}

TEST_F(GameStorageTest, RewardLevelCountsEveryTowerClimbed) {
  struct Case {
    int tower, topFloor, level;
    const char* perMinute;
  };
  const Case cases[] = {
      {0, 1, 1, "3"},
      {0, 2, 1, "3"},
      {0, 3, 2, "5"},
      {0, 11, 10, "280"},
      {0, 12, 11, "302"},  // 280 x 1.08, truncated
      {0, 21, 20, "600"},
      {1, 6, 50, "5986"},                        // 5 + (50 - 5): 280 x 1.08f forty times, truncating
      {4, 170, 529, nullptr},                    // 169 + 45 + 75 + 105 + 135
      {-1, 110, 109, nullptr},                   // no tower in progress: the floors of the last one
      {0, 9999, 49, nullptr},                    // a damaged floor stays inside the tower
      {9, 1, 1 + 45 + 75 + 105 + 135, nullptr},  // ... and a damaged tower inside the game
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tower << "/" << c.topFloor);
    EXPECT_EQ(sleepRewardLevel(c.tower, c.topFloor), c.level);
    if (c.perMinute) {
      EXPECT_EQ(sleepCoinPerMinute(c.level).toNumString(), c.perMinute);
    }
  }
  Game g;
  g.currTower = 1;
  g.currTopFloor = 6;
  g.lastSaveTime = kStart;
  now_ = kStart + 3600;
  g.actionDuringSleep();
  EXPECT_EQ(g.sleepCoin, sleepCoinPerMinute(50) * 60.0f);
}

TEST_F(GameStorageTest, OfflineCoinItemAddsTenPercentEach) {
  Game g;
  g.currTopFloor = 11;  // 280 a minute
  for (auto [items, reward] : {std::pair{0, "16800"}, {1, "18480"}, {3, "21840"}, {10, "33600"}}) {
    g.itemLv[OFFLINE_COIN_ITEM] = items;
    g.lastSaveTime = kStart;
    now_ = kStart + 3600;
    g.actionDuringSleep();
    EXPECT_EQ(g.sleepCoin.toNumString(), reward) << items;
  }
}

TEST_F(GameStorageTest, ASecondReturnReplacesAnUncollectedReward) {
  Game g;
  DataManager::saveData(CURR_TOP_FLOOR_KEY, 11);  // 280 a minute
  comeBackAfter(g, 3600);
  EXPECT_EQ(g.sleepCoin.toNumString(), "16800");
  comeBackAfter(g, 1800);  // replaced, not added to
  EXPECT_EQ(g.sleepCoin.toNumString(), "8400");
  comeBackAfter(g, 600);  // too short: the waiting reward stays
  EXPECT_EQ(g.sleepCoin.toNumString(), "8400");
}

// A game killed while the sleep-coin window is open (after the save time moved on) offers the
// same reward at its next start; one collected and saved is not offered again, and one collected
// but not yet saved when the game died is offered again, never paid twice.
TEST_F(GameStorageTest, AKillWithTheRewardWindowOpenKeepsTheReward) {
  Game g;
  DataManager::saveData(CURR_TOP_FLOOR_KEY, 11);  // 280 a minute
  comeBackAfter(g, 3600);
  ASSERT_EQ(g.sleepCoin.toNumString(), "16800");
  now_ += 3;  // killed; started again at once
  Game again;
  again.readData();
  again.actionDuringSleep();
  EXPECT_EQ(again.sleepCoin.toNumString(), "16800");

  again.creditCoins(again.sleepCoin);  // OK pressed; killed before the next autosave
  again.sleepCoin = TrillionNumber();
  now_ += 2;
  Game unsaved;
  unsaved.readData();
  unsaved.actionDuringSleep();
  EXPECT_EQ(unsaved.sleepCoin.toNumString(), "16800");
  EXPECT_EQ(unsaved.currCoin, 0);

  unsaved.creditCoins(unsaved.sleepCoin);
  unsaved.sleepCoin = TrillionNumber();
  unsaved.autoSave();
  now_ += 2;
  Game saved;
  saved.readData();
  saved.actionDuringSleep();
  EXPECT_EQ(saved.sleepCoin, 0);
  EXPECT_EQ(saved.currCoin.toNumString(), "16800");
}

TEST_F(GameStorageTest, APlayingRewardVideoLeavesEverythingAsItWas) {
  Game g;
  g.autoSave();
  const std::string stamp = store().getString(LAST_SAVE_TIME_KEY, "");
  g.readData();
  g.summonCooldown[2] = 500;
  g.sleepCoin = big("42");
  g.movieAdsPlaying = true;
  now_ += 7200;
  g.actionDuringSleep();
  EXPECT_EQ(g.summonCooldown[2], 500);
  EXPECT_EQ(g.sleepCoin, 42);
  EXPECT_EQ(store().getString(LAST_SAVE_TIME_KEY, ""), stamp);
}

TEST_F(GameStorageTest, DamagedValuesLoadAsSafeValues) {
  DataManager::saveData(CURR_TOWER_KEY, 7);
  DataManager::saveData(CURR_TOP_FLOOR_KEY, 100000);
  DataManager::saveData(TREASURE_FLOOR_KEY, -4);
  DataManager::saveData(HERO_LV_KEY, -20);
  DataManager::saveData(DataManager::indexedKey(ITEM_LV_KEY, 15).c_str(), -3);
  DataManager::encryptAndSave(CURR_COIN_KEY, "12ab");
  DataManager::encryptAndSave(ALL_RD_TOTAL_COIN_KEY, "-5");
  DataManager::encryptAndSave(TOWER_TOTAL_COIN_KEY, std::string(229, '9'));
  DataManager::encryptAndSave(CURR_RD_TOTAL_COIN_KEY, "000120");
  store().setString(TOTAL_SUMMON_HERO_KEY, "hand edited");
  DataManager::encryptAndSave(LAST_SAVE_TIME_KEY, "-99999999999999999999");
  DataManager::encryptAndSave(LAST_MOVIE_ADS_TIME_KEY, "-1");
  Game g;
  g.readData();
  EXPECT_EQ(g.lastSaveTime, kStart);
  EXPECT_EQ(g.lastMovieAdsTime, kStart);
  EXPECT_EQ(DataManager::loadInt64(LAST_MOVIE_ADS_TIME_KEY, 0), kStart);
  EXPECT_EQ(g.currTower, 4);
  EXPECT_EQ(g.currTopFloor, 170);
  EXPECT_EQ(g.treasureFloor, 0);
  EXPECT_EQ(g.heroLv, 1);
  EXPECT_EQ(g.itemLv[15], 0);
  EXPECT_EQ(g.currCoin, 0);
  EXPECT_EQ(g.allRdTotalCoin, 0);
  EXPECT_EQ(g.towerTotalCoin, 0);
  EXPECT_EQ(g.currRdTotalCoin, 120);
  EXPECT_EQ(g.totalSummonHero, 0);
}

// Levels are held from above too: stored at the largest int, they would overflow the formulas
// that scale them (10 x magic 1, 2 x magic 0, 5 x (summon 3 - 1), a float with item 21 made an
// int). Every rule's range is applied, with both ends.
TEST_F(GameStorageTest, LoadedValuesAreHeldToBothEndsOfTheirRange) {
  const int huge = 2147483647;
  for (const char* base : {SOLDIER_LV_KEY, MAGIC_LV_KEY, SUMMON_LV_KEY, ITEM_LV_KEY})
    DataManager::saveData(DataManager::indexedKey(base, 0).c_str(), huge);
  DataManager::saveData(DataManager::indexedKey(MAGIC_LV_KEY, 1).c_str(), huge);
  DataManager::saveData(DataManager::indexedKey(SUMMON_LV_KEY, 3).c_str(), huge);
  DataManager::saveData(DataManager::indexedKey(ITEM_LV_KEY, 21).c_str(), huge);
  DataManager::saveData(DataManager::indexedKey(SUMMON_ACTIVE_KEY, 3).c_str(), 30.0f);
  DataManager::saveData(DataManager::indexedKey(SUMMON_COOLDOWN_KEY, 2).c_str(), -50.0f);
  DataManager::saveData(HERO_LV_KEY, huge);
  DataManager::saveData(MOVIE_ADS_HERO_LV_KEY, huge);
  DataManager::saveData(TU_INDEX_KEY, -7);
  DataManager::saveInt64(ALL_RD_TOTAL_PLAY_TIME_KEY, -5);
  Game g;
  g.readData();
  EXPECT_EQ(g.soldierLv[0], kMaxSavedLevel);
  EXPECT_EQ(g.magicLv[0], kMaxSavedLevel);
  EXPECT_EQ(g.magicLv[1], kMaxSavedLevel);
  EXPECT_EQ(g.summonLv[3], kMaxSavedLevel);
  EXPECT_EQ(g.itemLv[21], kMaxItemLevel);
  EXPECT_EQ(g.heroLv, kMaxSavedLevel);
  EXPECT_EQ(g.movieAdsHeroLv, kMaxSavedLevel);
  EXPECT_EQ(g.summonCooldown[2], 0.0f);
  EXPECT_EQ(g.tuIndex, -1);
  EXPECT_EQ(g.allRdTotalPlayTime, 0);
  g.updateBirthFloor();
  g.updateMaxHero();
  EXPECT_EQ(g.birthFloor, 10 * kMaxSavedLevel + 1);
  EXPECT_GT(g.maxHero, 2 * kMaxSavedLevel);
}

// A store key that changes (a setting, a garbage line of the settings file) makes every value
// fail to decode: the game must not save its fresh start over the real game, and the real game is
// back once the setting is. Stores from before the check value existed are judged by their values.
TEST_F(GameStorageTest, AnotherStoreKeyNeverOverwritesTheSave) {
  for (bool withCheckValue : {true, false}) {
    SCOPED_TRACE(withCheckValue ? "store with its check value" : "store from before the check value");
    ke::reopenStore((dir_ / (withCheckValue ? "a.sqlite" : "b.sqlite")).string());
    ke::Config& config = ke::context().config();
    config.clearOverrides();
    {
      Game g;
      g.readData();
      g.currCoin = big("43182");
      g.autoSave();
      DataManager::saveData(CURR_TOP_FLOOR_KEY, 27);
    }
    if (!withCheckValue) store().remove(STORE_CHECK_KEY);
    config.setOverride("store.key", "another-key");
    {
      Game g;
      g.readData();
      EXPECT_EQ(g.currCoin, 0);  // undecodable under this key
      EXPECT_EQ(store().health(), ke::SettingsStore::Health::ReadOnly);
      EXPECT_NE(store().healthText().find("store key"), std::string::npos);
      g.autoSave();
      DataManager::saveData(CURR_TOP_FLOOR_KEY, 1);
    }
    config.clearOverrides();
    ke::reopenStore(store().path());
    Game g;
    g.readData();
    EXPECT_EQ(g.currCoin, 43182);
    EXPECT_EQ(g.currTopFloor, 27);
    EXPECT_EQ(store().health(), ke::SettingsStore::Health::Ok);
  }
}

// A sentinel that could be a stored number would make that value read as missing: refused.
TEST_F(GameStorageTest, ASentinelThatCouldBeAValueIsRefused) {
  ke::Config& config = ke::context().config();
  for (const char* sentinel : {"27", "-1", "599.983", "1e5"}) {
    SCOPED_TRACE(sentinel);
    config.setOverride("store.sentinel", sentinel);
    EXPECT_NE(persistenceMissingSentinel(), sentinel);
    DataManager::saveData(CURR_TOP_FLOOR_KEY, 27);
    EXPECT_EQ(DataManager::loadData(CURR_TOP_FLOOR_KEY, 1), 27);
  }
  config.clearOverrides();
}

TEST_F(GameStorageTest, ExtremeSaveTimesInMemoryNeitherOverflowNorPayTwice) {
  Game g;
  g.currTopFloor = 11;
  g.summonCooldown[0] = 50;
  g.lastSaveTime = INT64_MIN;  // set by code, not by a load
  g.actionDuringSleep();
  EXPECT_EQ(g.sleepCoin.toNumString(), "100800");  // at most six hours
  EXPECT_EQ(g.summonCooldown[0], 0);
  g.sleepCoin = TrillionNumber();
  g.summonCooldown[0] = 50;
  g.lastSaveTime = INT64_MAX;
  now_ = -5;
  g.actionDuringSleep();  // a clock far behind
  EXPECT_EQ(g.sleepCoin, 0);
  EXPECT_EQ(g.summonCooldown[0], 50);
}

TEST_F(GameStorageTest, AStoreFullOfGarbageLoadsTheDefaults) {
  Game saved;
  saved.autoSave();  // creates most keys
  std::mt19937 rng(3);
  const char* keys[] = {OP_FINISHED_KEY, TU_INDEX_KEY,  LAST_SAVE_TIME_KEY, LAST_MOVIE_ADS_TIME_KEY,
                        CURR_TOWER_KEY,  CURR_COIN_KEY, HERO_LV_KEY,        TOTAL_SUMMON_HERO_KEY};
  for (const char* key : keys) {
    std::string junk(rng() % 300, '\0');
    for (auto& ch : junk) ch = static_cast<char>(rng());
    store().setString(key, junk);
  }
  for (int i = 0; i < SUMMON_COUNT; ++i)
    store().setString(DataManager::indexedKey(SUMMON_COOLDOWN_KEY, i), "@@@@");
  Game g;
  g.readData();
  EXPECT_EQ(g.tuIndex, -1);
  EXPECT_EQ(g.heroLv, 1);
  EXPECT_EQ(g.currTower, 0);
  EXPECT_EQ(g.currCoin, 0);
  EXPECT_EQ(g.lastSaveTime, kStart);
  for (float t : g.summonCooldown) EXPECT_EQ(t, 0);
}

}  // namespace
