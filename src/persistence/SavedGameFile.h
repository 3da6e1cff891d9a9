#pragma once
// A saved game as a file of its own, to move or back up a game (and as a fixture for tests):
// every encrypted game value of the store in plain form - flags as true/false, numbers as
// numbers, coins as digit strings, arrays as arrays - in a versioned JSON object:
//
//   {"format": "kestrune-saved-game", "version": 1,
//    "values": {"CURR_COIN_KEY": "43182", "CURR_TOP_FLOOR_KEY": 27, "SOLDIER_LV_KEY": [3, 1, 0, ...]}}
//
// An import holds every value to the ranges loading applies (SavedGameRules) and writes all of
// them in one transaction, or nothing: a refused file names the key and the rule it breaks.
// A file must hold the values every export writes (SavedValueRule::required); other values missing
// from it are removed from the store, so they load as their defaults. Before an import replaces a
// game, that game is exported beside the store as saved-game-backup-YYYYMMDD-HHMMSS.json (UTC);
// the newest kBackupsKept stay, and importing one brings that game back.
#include <cstddef>
#include <string>
#include <vector>

#include "persistence/SavedGameRules.h"

class SavedGameFile {
 public:
  static constexpr const char* kFormat = "kestrune-saved-game";
  static constexpr int kVersion = 1;
  // Files larger than this are not saved games.
  static constexpr size_t kMaxFileBytes = 1024 * 1024;

  // The shared store's game values as the file's text. False (with `error`) when the store holds
  // no readable save (written under another store key, or no store at all).
  static bool exportText(std::string& text, std::string& error);
  static bool exportToFile(const std::string& path, std::string& error);

  // Replaces the shared store's game values with those of `text`; false (with `error`, and the
  // store unchanged) when any value is refused or the store cannot be written.
  static bool importText(const std::string& text, std::string& error);
  static bool importFromFile(const std::string& path, std::string& error);
  // The text of a saved game's file: a regular file of at most kMaxFileBytes, read from one open.
  // False (with `error`) otherwise, or on a read error.
  static bool readFile(const std::string& path, std::string& text, std::string& error);
  // As above; `backup` names the backup of the replaced game ("" when the store held none).
  static bool importText(const std::string& text, std::string& error, std::string& backup);
  static bool importFromFile(const std::string& path, std::string& error, std::string& backup);
  // As above, for the values of `table` instead of the game's.
  static bool exportText(const SavedValueTable& table, std::string& text, std::string& error);
  static bool importText(const SavedValueTable& table, const std::string& text, std::string& error,
                         std::string& backup);

  static constexpr const char* kBackupPrefix = "saved-game-backup-";
  static constexpr size_t kBackupsKept = 3;
  // The backups beside the shared store, oldest first.
  static std::vector<std::string> backups();
  // Whether the shared store holds any game value.
  static bool holdsGame(const SavedValueTable& table = savedGameRules());

  // What a shell's --export-save FILE or --import-save FILE does, on the shared store (the shell
  // has opened the data folder's): one line saying what happened (standard output on success,
  // standard error otherwise, starting with `shellName`), and the exit status (0, or 1).
  static int runShellCommand(bool exporting, const std::string& file, const char* shellName);

 private:
  // Exports the shared store's game as the next backup and drops the oldest beyond kBackupsKept.
  static bool keepBackup(const SavedValueTable& table, std::string& backup, std::string& error);
  // `text` written to `path` whole or not at all, replacing nothing but a regular file.
  static bool writeFileWhole(const std::string& path, const std::string& text, std::string& error);
};
