#pragma once
// Every key of the settings store. The encrypted game values go through DataManager; the plain
// ones are read and written with the store's own typed accessors. Arrays are stored one element
// per key, named DataManager::indexedKey(base, index) ("SOLDIER_LV_KEY_[3]").

// Encrypted game values.
inline constexpr const char* OP_FINISHED_KEY = "OP_FINISHED_KEY";                          // bool, false
inline constexpr const char* TU_FINISHED_KEY = "TU_FINISHED_KEY";                          // bool, false
inline constexpr const char* TU_INDEX_KEY = "TU_INDEX_KEY";                                // int, -1
inline constexpr const char* LAST_SAVE_TIME_KEY = "LAST_SAVE_TIME_KEY";                    // seconds, now
inline constexpr const char* LAST_MOVIE_ADS_TIME_KEY = "LAST_MOVIE_ADS_TIME_KEY";          // seconds, now
inline constexpr const char* CURR_TOWER_KEY = "CURR_TOWER_KEY";                            // int, 0
inline constexpr const char* LAST_TOWER_KEY = "LAST_TOWER_KEY";                            // int, 0
inline constexpr const char* CURR_TOP_FLOOR_KEY = "CURR_TOP_FLOOR_KEY";                    // int, 1
inline constexpr const char* TOP_TOWER_KEY = "TOP_TOWER_KEY";                              // int, 0
inline constexpr const char* TREASURE_FLOOR_KEY = "TREASURE_FLOOR_KEY";                    // int, 0
inline constexpr const char* CURR_COIN_KEY = "CURR_COIN_KEY";                              // big number, "0"
inline constexpr const char* ALL_RD_TOTAL_COIN_KEY = "ALL_RD_TOTAL_COIN_KEY";              // big number, "0"
inline constexpr const char* CURR_RD_TOTAL_COIN_KEY = "CURR_RD_TOTAL_COIN_KEY";            // big number, "0"
inline constexpr const char* TOWER_TOTAL_COIN_KEY = "TOWER_TOTAL_COIN_KEY";                // big number, "0"
inline constexpr const char* ALL_RD_TOTAL_PLAY_TIME_KEY = "ALL_RD_TOTAL_PLAY_TIME_KEY";    // 64-bit, "0"
inline constexpr const char* CURR_RD_TOTAL_PLAY_TIME_KEY = "CURR_RD_TOTAL_PLAY_TIME_KEY";  // 64-bit, "0"
inline constexpr const char* TOWER_TOTAL_PLAY_TIME_KEY = "TOWER_TOTAL_PLAY_TIME_KEY";      // 64-bit, "0"
inline constexpr const char* TOTAL_SUMMON_HERO_KEY = "TOTAL_SUMMON_HERO_KEY";              // 64-bit, "0"
inline constexpr const char* ALL_RD_TOP_TOWER_KEY = "ALL_RD_TOP_TOWER_KEY";                // int, 0
inline constexpr const char* ALL_RD_TOP_TOWER_FLOOR_KEY = "ALL_RD_TOP_TOWER_FLOOR_KEY";    // int, 1
inline constexpr const char* TOTAL_CLEAR_TOWER_KEY = "TOTAL_CLEAR_TOWER_KEY";              // int, 0
inline constexpr const char* HERO_LV_KEY = "HERO_LV_KEY";                                  // int, 1
inline constexpr const char* MOVIE_ADS_HERO_LV_KEY = "MOVIE_ADS_HERO_LV_KEY";              // int, 0
inline constexpr const char* SOLDIER_LV_KEY = "SOLDIER_LV_KEY";                            // int[9], 0
inline constexpr const char* MAGIC_LV_KEY = "MAGIC_LV_KEY";                                // int[13], 0
inline constexpr const char* SUMMON_LV_KEY = "SUMMON_LV_KEY";                              // int[5], 0
inline constexpr const char* SUMMON_COOLDOWN_KEY = "SUMMON_COOLDOWN_KEY";  // float[5] read as int, 0
inline constexpr const char* SUMMON_ACTIVE_KEY = "SUMMON_ACTIVE_KEY";      // float[5] read as int, 0
inline constexpr const char* ITEM_LV_KEY = "ITEM_LV_KEY";                  // int[24], 0
// The offline reward offered and not yet collected (big number, "0"): written with the save time
// it was measured to, so a game closed with the sleep-coin window open offers it again. A save
// without it (any older one) has nothing waiting. Not part of a saved-game file.
inline constexpr const char* SLEEP_COIN_KEY = "SLEEP_COIN_KEY";

// Plain settings.
inline constexpr const char* KEY_SOUND = "KEY_SOUND";                              // bool, true
inline constexpr const char* KEY_NOTIF = "KEY_NOTIF";                              // bool, true
inline constexpr const char* HOUSE_ADS_LINK = "HOUSE_ADS_LINK";                    // text, ""
inline constexpr const char* HOUSE_ADS_IMAGE_LINK = "HOUSE_ADS_IMAGE_LINK";        // text, ""
inline constexpr const char* HOUSE_ADS_DOWNLOAD_FLAG = "HOUSE_ADS_DOWNLOAD_FLAG";  // bool, false
inline constexpr const char* HOUSE_ADS_FREQ = "HOUSE_ADS_FREQ";                    // int
inline constexpr const char* HOUSE_ADS_LAST_TIME = "HOUSE_ADS_LAST_TIME";          // int (seconds)
inline constexpr const char* DIALOG_ADS_LAST_TIME = "DIALOG_ADS_LAST_TIME";        // int (seconds), 0
inline constexpr const char* DEVICE_ID_KEY = "device_id";                          // int, 0
// A known text encrypted under the store key: tells whether the values here were written under
// the key configured now (DataManager::checkStoreSecrets).
inline constexpr const char* STORE_CHECK_KEY = "STORE_CHECK";
