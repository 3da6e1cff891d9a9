/*
 * Moves game values between the store's keyed texts and the typed fields of SavedGameState, with a
 * table of rules deciding each step. A rule's slot function yields a pointer to its field, and a
 * switch on the rule's kind picks the pointer type and the matching DataManager call. Loading
 * fills the state row by row and already reads it for the floor limits, so tower rows have to come
 * before the floor rows that depend on them. Autosave and reset walk the same table and share
 * saveSavedValue, so both write the same text forms.
 */
#include "persistence/SavedGameRules.h"

#include <algorithm>
#include <string>

#include "base/DataTables.h"
#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataManager.h"
#include "persistence/OfflineReward.h"
#include "persistence/SaveKeys.h"
#include "persistence/StoredValue.h"

namespace {

// Year 9999: far in the future, and small enough that differences never overflow.
constexpr int64_t kLatestSecond = 253402300799;
// Counters of seconds and heroes: a million years of play.
constexpr int64_t kMostCount = int64_t{1} << 45;
// A summon's timer never starts above an hour or so.
constexpr int64_t kLongestTimer = 1000000;

// The field of a single value, and of one element of an array.
template <auto Member>
SavedSlot field(SavedGameState& s, int) {
  // The member's type selects the variant alternative, so a row whose kind does not match its
  // member still compiles and then throws std::bad_variant_access in std::get when it is first
  // loaded or saved.
  return &(s.*Member);
}
template <auto Member>
SavedSlot element(SavedGameState& s, int i) {
  // The index is not checked here: the row's count has to equal the member array's length, or the
  // pointer leaves the array.
  return &(s.*Member)[i];
}

using S = SavedGameState;
using K = SavedKind;
// With this value `highest` counts as written in the row; with the other two it is ignored, which
// is why those rows hold 0 there.
constexpr FloorsOf kAny = FloorsOf::None;
constexpr SavedWhen kAtOnce = SavedWhen::AtOnce;
constexpr SavedWhen kAutosave = SavedWhen::Autosave;

// Rows are positional initialisers, so their columns must follow the member order of
// SavedValueRule; omitted trailing ones keep its defaults, no reset text and transferred = true.
// The order of rows matters as well: CURR_TOWER_KEY stands before CURR_TOP_FLOOR_KEY and
// TREASURE_FLOOR_KEY, and ALL_RD_TOP_TOWER_KEY before ALL_RD_TOP_TOWER_FLOOR_KEY, because each of
// those floors is clamped by a tower already in the state. BigNumber rows leave their range at 0,
// 0, since loading checks only their digits.
SavedValueTable makeRules() {
  // key, count, kind, lowest, highest, default, floor range, written, field, reset to
  return {
      {OP_FINISHED_KEY, 0, K::Bool, 0, 1, "0", kAny, kAtOnce, field<&S::opFinished>},
      {TU_FINISHED_KEY, 0, K::Bool, 0, 1, "0", kAny, kAtOnce, field<&S::tuFinished>},
      {TU_INDEX_KEY, 0, K::Int, -1, 1000, "-1", kAny, kAtOnce, field<&S::tuIndex>},
      {LAST_SAVE_TIME_KEY, 0, K::Seconds, 0, kLatestSecond, "", kAny, kAutosave, field<&S::lastSaveTime>},
      {LAST_MOVIE_ADS_TIME_KEY, 0, K::Seconds, 0, kLatestSecond, "", kAny, kAtOnce,
       field<&S::lastMovieAdsTime>},
      // -1: no tower in progress (after a clear). topTower counts the cleared towers, so 5 at the end.
      {CURR_TOWER_KEY, 0, K::Int, -1, 4, "0", kAny, kAtOnce, field<&S::currTower>, "0"},
      {LAST_TOWER_KEY, 0, K::Int, 0, 4, "0", kAny, kAtOnce, field<&S::lastTower>},
      {CURR_TOP_FLOOR_KEY, 0, K::Int, 1, 0, "1", FloorsOf::CurrentTower, kAtOnce, field<&S::currTopFloor>,
       "1"},
      {TOP_TOWER_KEY, 0, K::Int, 0, 5, "0", kAny, kAtOnce, field<&S::topTower>, "0"},
      {TREASURE_FLOOR_KEY, 0, K::Int, 0, 0, "0", FloorsOf::CurrentTower, kAtOnce, field<&S::treasureFloor>},
      {CURR_COIN_KEY, 0, K::BigNumber, 0, 0, "0", kAny, kAutosave, field<&S::currCoin>, "0"},
      {ALL_RD_TOTAL_COIN_KEY, 0, K::BigNumber, 0, 0, "0", kAny, kAutosave, field<&S::allRdTotalCoin>},
      {CURR_RD_TOTAL_COIN_KEY, 0, K::BigNumber, 0, 0, "0", kAny, kAutosave, field<&S::currRdTotalCoin>},
      {TOWER_TOTAL_COIN_KEY, 0, K::BigNumber, 0, 0, "0", kAny, kAutosave, field<&S::towerTotalCoin>},
      // The offline reward on offer belongs to the save it was measured for: files do not carry it.
      {SLEEP_COIN_KEY, 0, K::BigNumber, 0, 0, "0", kAny, kAutosave, field<&S::sleepCoin>, nullptr, false},
      {ALL_RD_TOP_TOWER_KEY, 0, K::Int, 0, 4, "0", kAny, kAtOnce, field<&S::allRdTopTower>},
      {ALL_RD_TOP_TOWER_FLOOR_KEY, 0, K::Int, 1, 0, "1", FloorsOf::TopTowerReached, kAtOnce,
       field<&S::allRdTopTowerFloor>},
      {TOTAL_CLEAR_TOWER_KEY, 0, K::Int, 0, kMaxSavedLevel, "0", kAny, kAtOnce, field<&S::totalClearTower>},
      {TOTAL_SUMMON_HERO_KEY, 0, K::Count, 0, kMostCount, "0", kAny, kAutosave, field<&S::totalSummonHero>},
      {ALL_RD_TOTAL_PLAY_TIME_KEY, 0, K::Count, 0, kMostCount, "0", kAny, kAutosave,
       field<&S::allRdTotalPlayTime>},
      {CURR_RD_TOTAL_PLAY_TIME_KEY, 0, K::Count, 0, kMostCount, "0", kAny, kAutosave,
       field<&S::currRdTotalPlayTime>},
      {TOWER_TOTAL_PLAY_TIME_KEY, 0, K::Count, 0, kMostCount, "0", kAny, kAutosave,
       field<&S::towerTotalPlayTime>},
      {SOLDIER_LV_KEY, JOB_COUNT, K::Int, 0, kMaxSavedLevel, "0", kAny, kAtOnce, element<&S::soldierLv>, "0"},
      {MAGIC_LV_KEY, MAGIC_COUNT, K::Int, 0, kMaxSavedLevel, "0", kAny, kAtOnce, element<&S::magicLv>, "0"},
      {SUMMON_LV_KEY, SUMMON_COUNT, K::Int, 0, kMaxSavedLevel, "0", kAny, kAtOnce, element<&S::summonLv>,
       "0"},
      {SUMMON_COOLDOWN_KEY, SUMMON_COUNT, K::Timer, 0, kLongestTimer, "0", kAny, kAutosave,
       element<&S::summonCooldown>},
      {SUMMON_ACTIVE_KEY, SUMMON_COUNT, K::Timer, 0, kLongestTimer, "0", kAny, kAutosave,
       element<&S::summonActive>},
      {ITEM_LV_KEY, ITEM_COUNT, K::Int, 0, kMaxItemLevel, "0", kAny, kAtOnce, element<&S::itemLv>},
      {HERO_LV_KEY, 0, K::Int, 1, kMaxSavedLevel, "1", kAny, kAtOnce, field<&S::heroLv>, "1"},
      {MOVIE_ADS_HERO_LV_KEY, 0, K::Int, 0, kMaxSavedLevel, "0", kAny, kAtOnce, field<&S::movieAdsHeroLv>},
  };
}

// Single values are stored under the bare key, so the index matters for arrays alone.
std::string keyOf(const SavedValueRule& rule, int index) {
  return rule.isArray() ? DataManager::indexedKey(rule.key, index) : std::string(rule.key);
}

// Every loaded number is held to both ends of its range: indexes into the tower and floor tables
// stay inside them, and no level can overflow a formula.
int64_t held(const SavedValueRule& rule, int64_t value, const SavedGameState& state) {
  // The state must already hold the towers a floor rule refers to. A stored hero level of 0 comes
  // back as 1, and 2000000 as 1000000.
  const int64_t lowest = rule.lowest, highest = rule.highestFor(state.currTower, state.allRdTopTower);
  if (value >= lowest && value <= highest) return value;
  // std::clamp needs lowest <= highest, so the floor limit of a tower may not fall below the row's
  // lowest, which is 1 for the top floors.
  const int64_t fixed = std::clamp(value, lowest, highest);
  ke::log("Game: stored %s %lld is out of range; using %lld", rule.key, static_cast<long long>(value),
          static_cast<long long>(fixed));
  return fixed;
}

// A big number as saved: decimal digits only. Anything else (only a hand-made value can be) is
// read as 0 rather than handed to the digit parser.
TrillionNumber loadBigNumber(const std::string& key, const char* defaultText) {
  const std::string text = DataManager::loadData(key.c_str(), defaultText);
  TrillionNumber n;
  // Refused text, such as "12a", an empty one or one of more than 228 digits, leaves n as it was
  // constructed.
  if (isStoredBigNumberText(text)) {
    n = text;
  } else {
    ke::log("Game: %s does not hold a number; it reads as 0", key.c_str());
  }
  return n;
}

// A moment before 1970 is damage (and would overflow the differences taken with it): it reads as
// missing, that is now.
int64_t loadSeconds(const std::string& key, int64_t now) {
  // Passing the current time as the default text lets a missing value take the same path as a
  // stored one and come out as now.
  const std::string nowText = int64ToStoredText(now);
  const int64_t t = storedTextToInt64(DataManager::loadData(key.c_str(), nowText.c_str()));
  if (t >= 0) return t;
  ke::log("Game: stored %s is before 1970; it reads as now", key.c_str());
  return now;
}

// Loads element i of one rule into its field. The state is both target and input: held() reads the
// two tower fields from it to find a floor's upper end.
void loadOne(const SavedValueRule& rule, int i, SavedGameState& state, int64_t now) {
  const std::string key = keyOf(rule, i);
  const SavedSlot slot = rule.slot(state, i);
  switch (rule.kind) {
    case SavedKind::Bool:
      *std::get<bool*>(slot) = DataManager::loadData(key.c_str(), storedTextToBool(rule.defaultText));
      break;
    // The default text is turned into an int first because this loadData overload takes and
    // returns one; the default passes through held() like a stored value.
    case SavedKind::Int:
      *std::get<int*>(slot) = static_cast<int>(
          held(rule, DataManager::loadData(key.c_str(), storedTextToInt(rule.defaultText)), state));
      break;
    case SavedKind::Seconds:
      *std::get<int64_t*>(slot) = loadSeconds(key, now);
      break;
    // Counters travel as text to keep 64 bits. The parser stops at the type's limits instead of
    // overflowing, and held() then brings such a value down to kMostCount.
    case SavedKind::Count:
      *std::get<int64_t*>(slot) =
          held(rule, storedTextToInt64(DataManager::loadData(key.c_str(), rule.defaultText)), state);
      break;
    case SavedKind::BigNumber:
      *std::get<TrillionNumber*>(slot) = loadBigNumber(key, rule.defaultText);
      break;
    // "599.983" loads as 599.0f. The range ends at 1000000, which a float represents exactly, so
    // the cast back loses nothing.
    case SavedKind::Timer:
      // Saved with a fraction, read back as whole seconds.
      *std::get<float*>(slot) = static_cast<float>(
          held(rule, DataManager::loadTimer(key.c_str(), storedTimerTextToSeconds(rule.defaultText)), state));
      break;
  }
}

// `text` (a value's plaintext) into its field.
void assign(const SavedValueRule& rule, const SavedSlot& slot, const std::string& text) {
  // Nothing is clamped or logged here, so the text must already be valid for the rule;
  // resetSavedValues passes the reset texts of the table. Only memory changes, and saving is a
  // separate step.
  switch (rule.kind) {
    case SavedKind::Bool:
      *std::get<bool*>(slot) = storedTextToBool(text);
      break;
    case SavedKind::Int:
      *std::get<int*>(slot) = storedTextToInt(text);
      break;
    case SavedKind::Seconds:
    case SavedKind::Count:
      *std::get<int64_t*>(slot) = storedTextToInt64(text);
      break;
    case SavedKind::BigNumber:
      *std::get<TrillionNumber*>(slot) = TrillionNumber(text);
      break;
    case SavedKind::Timer:
      *std::get<float*>(slot) = static_cast<float>(storedTimerTextToSeconds(text));
      break;
  }
}

}  // namespace

// For CURR_TOP_FLOOR_KEY with currTower 2 the result is towerFloorLimit(2), not the 0 written in
// the row.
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

const SavedValueTable& savedGameRules() {
  // Built on the first call and kept until the program ends, so references to the table and
  // pointers to its rules stay valid.
  static const SavedValueTable rules = makeRules();
  return rules;
}

// A linear search that compares key contents, not pointers. The result points into `table`, so it
// is valid only as long as that table lives unchanged.
const SavedValueRule* savedGameRule(const std::string& baseKey, const SavedValueTable& table) {
  for (const auto& r : table)
    if (baseKey == r.key) return &r;
  return nullptr;
}

// Writes what the field holds without a range check; ranges are applied on loading. Each kind must
// be written in the form loadOne reads back, so the two switches have to change together.
void saveSavedValue(const SavedValueRule& rule, int index, const SavedGameState& state) {
  const std::string key = keyOf(rule, index);
  // Only read through the slot.
  const SavedSlot slot = rule.slot(const_cast<SavedGameState&>(state), index);
  switch (rule.kind) {
    case SavedKind::Bool:
      DataManager::saveData(key.c_str(), *std::get<bool*>(slot));
      break;
    case SavedKind::Int:
      DataManager::saveData(key.c_str(), *std::get<int*>(slot));
      break;
    case SavedKind::Seconds:
    case SavedKind::Count:
      DataManager::saveInt64(key.c_str(), *std::get<int64_t*>(slot));
      break;
    // Stored as plain digits, the only form loadBigNumber accepts.
    case SavedKind::BigNumber:
      DataManager::encryptAndSave(key.c_str(), std::get<TrillionNumber*>(slot)->toNumString());
      break;
    // The fraction is saved, but loading drops it, so a timer loses less than a second over a save
    // and a load.
    case SavedKind::Timer:
      DataManager::saveData(key.c_str(), *std::get<float*>(slot));
      break;
  }
}

// The outer loop must keep table order, since held() relies on towers loaded by earlier rows.
void loadSavedValues(SavedGameState& state, int64_t now, const SavedValueTable& table) {
  for (const SavedValueRule& rule : table)
    for (int i = 0; i < rule.elements(); ++i) loadOne(rule, i, state, now);
}

void saveAutosavedValues(const SavedGameState& state, int64_t now, const SavedValueTable& table) {
  for (const SavedValueRule& rule : table) {
    if (rule.written != SavedWhen::Autosave) continue;
    for (int i = 0; i < rule.elements(); ++i) {
      // The state is const, so the moment goes straight to the store and the field in memory keeps
      // its old value.
      if (rule.kind == SavedKind::Seconds) {
        DataManager::saveInt64(keyOf(rule, i).c_str(), now);
      } else {
        saveSavedValue(rule, i, state);
      }
    }
  }
}

void resetSavedValues(SavedGameState& state, const SavedValueTable& table) {
  // Lives until the function returns, so every save in the loops below falls inside it.
  ke::SettingsStore::Transaction together(ke::context().store());
  for (const SavedValueRule& rule : table) {
    if (!rule.resetText) continue;
    for (int i = 0; i < rule.elements(); ++i) {
      // The field is set first because saveSavedValue reads the state; the other way round the old
      // value would be stored. An array row sets each of its elements to the same text.
      assign(rule, rule.slot(state, i), rule.resetText);
      saveSavedValue(rule, i, state);
    }
  }
}
