#pragma once
// Every encrypted game value the store keeps, with its kind, its default and the range a loaded
// value is held to. Loading clamps into these ranges (a damaged or hand-edited save can neither
// index past a table nor overflow a formula); importing a saved-game file refuses anything
// outside them. One table for both, so the two can never disagree.
#include <cstdint>
#include <string>
#include <vector>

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

struct SavedValueRule {
  const char* key;  // the base key; arrays are stored under DataManager::indexedKey(key, i)
  int count;        // 0 for a single value, else the array's length
  SavedKind kind;
  int64_t lowest, highest;
  const char* defaultText;           // the plaintext a missing value stands for ("" for now, see Seconds)
  FloorsOf floors = FloorsOf::None;  // when set, `highest` is replaced by that tower's floors
  // Written at the moment it changes, or by every autosave (with the coins).
  SavedWhen written = SavedWhen::AtOnce;

  bool isArray() const { return count > 0; }
  // Every export of a game that has been played holds the values the autosave writes, so an
  // import refuses a file that lacks one of them. Wall-clock moments are the exception: a missing
  // one reads as now, which loses nothing.
  bool required() const { return written == SavedWhen::Autosave && kind != SavedKind::Seconds; }
  bool isNumber() const { return kind != SavedKind::Bool && kind != SavedKind::BigNumber; }
  // The highest allowed value, given the tower being played and the highest tower reached.
  int64_t highestFor(int currTower, int topTowerReached) const;
};

// In the order the game loads them.
const std::vector<SavedValueRule>& savedGameRules();
// The rule of a base key, or nullptr.
const SavedValueRule* savedGameRule(const std::string& baseKey);

// Levels of the hero, companions, magics and summons stay below this (the growth tables stop
// there too); items, found one per chest, below kMaxItemLevel.
inline constexpr int64_t kMaxSavedLevel = 1000000;
inline constexpr int64_t kMaxItemLevel = 1000;
