#pragma once
// The table of saved values: one row for every encrypted game value the store keeps, with its
// kind, its default, the range a loaded value is held to, when it is written (at the moment it
// changes, or by the autosave), whether a saved-game file carries it, what the reset magic sets
// it to, and the field of SavedGameState it is. Loading, the autosave, the reset, export and
// import and their range checks all read this table, so a value added here is saved, loaded,
// checked and carried without another edit. Loading clamps into the ranges (a damaged or
// hand-edited save can neither index past a table nor overflow a formula); an import refuses
// anything outside them.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "persistence/SavedGameState.h"

enum class SavedKind {
  Bool,       // "1" / "0"
  Int,        // decimal int
  Seconds,    // wall-clock seconds, "%ld"
  Count,      // 64-bit counter, "%lld"
  BigNumber,  // decimal digits of a TrillionNumber
  Timer,      // seconds as a float ("599.983"), read back as whole seconds
};

enum class SavedWhen { AtOnce, Autosave };

// Ranges that follow another value: the floors of the tower being played, or of the highest tower.
enum class FloorsOf { None, CurrentTower, TopTowerReached };

// Where a value lives in memory; the pointer's type follows the kind (Bool: bool, Int: int,
// Seconds and Count: int64_t, BigNumber: TrillionNumber, Timer: float).
using SavedSlot = std::variant<bool*, int*, int64_t*, float*, TrillionNumber*>;

struct SavedValueRule {
  const char* key;  // the base key; arrays are stored under DataManager::indexedKey(key, i)
  int count;        // 0 for a single value, else the array's length
  SavedKind kind;
  int64_t lowest, highest;
  const char* defaultText;           // the plaintext a missing value stands for ("" for now, see Seconds)
  FloorsOf floors = FloorsOf::None;  // when set, `highest` is replaced by that tower's floors
  // Written at the moment it changes, or by every autosave (with the coins).
  SavedWhen written = SavedWhen::AtOnce;
  // The field: element `index` of an array, or the value itself (index 0).
  SavedSlot (*slot)(SavedGameState& state, int index) = nullptr;
  // The plaintext the reset magic sets it to and saves; nullptr when the reset leaves it.
  const char* resetText = nullptr;
  // Carried by saved-game files (export and import). One that is not belongs to the save it was
  // written with: an import removes it.
  bool transferred = true;

  bool isArray() const { return count > 0; }
  int elements() const { return isArray() ? count : 1; }
  // Every export of a game that has been played holds the values the autosave writes, so an
  // import refuses a file that lacks one of them. Wall-clock moments are the exception: a missing
  // one reads as now, which loses nothing.
  bool required() const {
    return transferred && written == SavedWhen::Autosave && kind != SavedKind::Seconds;
  }
  bool isNumber() const { return kind != SavedKind::Bool && kind != SavedKind::BigNumber; }
  // The highest allowed value, given the tower being played and the highest tower reached.
  int64_t highestFor(int currTower, int topTowerReached) const;
};

using SavedValueTable = std::vector<SavedValueRule>;

// The game's table, in the order the game loads the values.
const SavedValueTable& savedGameRules();
// The rule of a base key in `table`, or nullptr.
const SavedValueRule* savedGameRule(const std::string& baseKey,
                                    const SavedValueTable& table = savedGameRules());

// What the table drives, on the shared store. Each takes the table (the game's by default).
// Every value from the store into `state`, in table order, each held to its range (the floor
// ranges follow the towers loaded before them); wall-clock moments missing or before 1970 read
// as `now`. Derives nothing.
void loadSavedValues(SavedGameState& state, int64_t now, const SavedValueTable& table = savedGameRules());
// The values the autosave writes, in table order; wall-clock moments are written as `now`
// (their fields are left as they are). The caller holds the store transaction.
void saveAutosavedValues(const SavedGameState& state, int64_t now,
                         const SavedValueTable& table = savedGameRules());
// The reset magic: every value with a reset text set to it and saved, in table order, in one
// store transaction (all or none).
void resetSavedValues(SavedGameState& state, const SavedValueTable& table = savedGameRules());
// Element `index` of `rule` from `state` saved under its key, in the value's stored text form.
void saveSavedValue(const SavedValueRule& rule, int index, const SavedGameState& state);

// Levels of the hero, companions, magics and summons stay below this (the growth tables stop
// there too); items, found one per chest, below kMaxItemLevel.
inline constexpr int64_t kMaxSavedLevel = 1000000;
inline constexpr int64_t kMaxItemLevel = 1000;
