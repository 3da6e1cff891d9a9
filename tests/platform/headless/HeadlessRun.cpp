/*
 * Reads the settings table of a SQLite store into a map sorted by key, so tests can compare whole
 * saved games or look up one key. A store that cannot be opened or queried fails the test and
 * gives an empty map.
 */
#include "HeadlessRun.h"

#include <sqlite3.h>

std::map<std::string, std::string> storeRows(const std::string& file) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file;
    // SQLite can hand back a handle even when opening fails, so it is closed here too.
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM settings", -1, &st, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(st, 0);
      const unsigned char* v = sqlite3_column_text(st, 1);
      rows[k ? reinterpret_cast<const char*>(k) : ""] = v ? reinterpret_cast<const char*>(v) : "";
    }
  } else {
    ADD_FAILURE() << "no settings table in " << file;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}
