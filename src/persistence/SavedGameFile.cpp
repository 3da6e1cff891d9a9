/*
 * Turns the saved game in the settings store into a JSON text and back, and keeps dated backups of
 * what an import replaces. Export decrypts the stored values rule by rule, holds each to its range
 * and writes the text to a temporary file that is renamed into place. Import works in a fixed
 * order: the store must be free and readable, the whole text must pass its checks, the present
 * save is backed up, and then one batch sets or removes the keys of the whole table. Both
 * directions follow the same rule table, and failures come back as false with a message in error.
 */
#include "persistence/SavedGameFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "base/TrillionNumber.h"
#include "engine/base/EngineContext.h"
#include "engine/services/Json.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataEncryptor.h"
#include "persistence/DataManager.h"
#include "persistence/PersistenceConfig.h"
#include "persistence/SaveKeys.h"
#include "persistence/SavedGameRules.h"
#include "persistence/StoredValue.h"
#include "persistence/WallClock.h"

namespace {

// The name a value has in the store. The index counts for arrays alone, so callers pass 0 for a
// single value.
std::string keyOf(const SavedValueRule& rule, int index) {
  return rule.isArray() ? DataManager::indexedKey(rule.key, index) : std::string(rule.key);
}

// "SOLDIER_LV_KEY[3]" or "HERO_LV_KEY": how a message names one value.
std::string nameOf(const SavedValueRule& rule, int index) {
  return rule.isArray() ? std::string(rule.key) + "[" + std::to_string(index) + "]" : std::string(rule.key);
}

// Needs lowest <= highest; with crossed bounds a small v would come back as lowest, above highest.
int64_t clampTo(int64_t v, int64_t lowest, int64_t highest) {
  return v < lowest ? lowest : v > highest ? highest : v;
}

// ---- export ----

// One value as JSON text, from its stored plaintext, held to its range as loading holds it.
std::string plainJson(const SavedValueRule& rule, const std::string& plain, int64_t highest) {
  switch (rule.kind) {
    case SavedKind::Bool:
      return storedTextToBool(plain) ? "true" : "false";
    case SavedKind::BigNumber: {
      // Damaged digits are exported as zero, so the export as a whole still goes through and the
      // text meets the check takeValue makes on big numbers.
      if (!isStoredBigNumberText(plain)) return "\"0\"";
      TrillionNumber n;
      n = plain;
      return "\"" + n.toNumString() + "\"";
    }
    case SavedKind::Timer: {
      double v = std::strtod(plain.c_str(), nullptr);
      // strtod also accepts "nan" and "inf", which JSON cannot express, so they become 0 before
      // the range is applied.
      if (!std::isfinite(v)) v = 0;
      v = std::fmin(std::fmax(v, static_cast<double>(rule.lowest)), static_cast<double>(highest));
      char buf[32];
      // Nine significant digits are enough to bring a float back exactly, and import narrows this
      // number to float again.
      std::snprintf(buf, sizeof buf, "%.9g", v);
      return buf;
    }
    case SavedKind::Int:
    case SavedKind::Seconds:
    case SavedKind::Count:
      return std::to_string(clampTo(storedTextToInt64(plain), rule.lowest, highest));
  }
  // Reached only if kind holds a value outside the enumeration, since each case above returns.
  return "null";
}

// Turns the sentinel that loadAndDecrypt gives for an absent key into nullopt, so callers can tell
// "never saved" from a saved zero.
std::optional<std::string> storedPlain(const std::string& key) {
  const std::string plain = DataManager::loadAndDecrypt(key.c_str());
  if (DataManager::isMissing(plain)) return std::nullopt;
  return plain;
}

// The stored tower that decides how high the floor values may go. It is clamped to its own range
// first, so a damaged tower number never reaches highestFor; without a rule in the table the
// fallback is returned as it is.
int storedTower(const char* key, int fallback, const SavedValueTable& table) {
  std::optional<std::string> plain = storedPlain(key);
  const SavedValueRule* rule = savedGameRule(key, table);
  if (!rule) return fallback;
  return static_cast<int>(clampTo(plain ? storedTextToInt64(*plain) : fallback, rule->lowest, rule->highest));
}

// ---- import ----

struct Incoming {
  // Filled while the file is checked and written to the store only after the whole file has
  // passed. Array elements each have their own entry, under their indexed key.
  std::map<std::string, std::string> plain;  // store key -> plaintext
  std::string error;
};

// Records the reason and returns false, so a check can fail in a single return statement.
bool refuse(Incoming& in, const std::string& why) {
  in.error = why;
  return false;
}

// Takes the upper bound separately because highestFor can make it depend on a tower; the message
// then shows the limit that was really applied.
std::string rangeText(const SavedValueRule& rule, int64_t highest) {
  return std::to_string(rule.lowest) + ".." + std::to_string(highest);
}

// Checks one JSON value and adds its plaintext to in.plain. Export clamps a value that is out of
// range, but import refuses it, and with it the whole file. The entry is added only after the
// checks for its kind, so a refused value leaves no trace in the map.
bool takeValue(const SavedValueRule& rule, int index, const ke::JsonValue& v, int64_t highest, Incoming& in) {
  const std::string name = nameOf(rule, index);
  std::string plain;
  switch (rule.kind) {
    case SavedKind::Bool: {
      std::optional<bool> b = v.asBool();
      if (!b) return refuse(in, name + " must be true or false");
      plain = boolToStoredText(*b);
      break;
    }
    case SavedKind::BigNumber: {
      std::optional<std::string> s = v.asString();
      if (!s || !isStoredBigNumberText(*s))
        return refuse(in, name + " must be a string of 1 to 228 decimal digits");
      TrillionNumber n;
      n = *s;
      plain = n.toNumString();
      break;
    }
    case SavedKind::Timer: {
      std::optional<double> d = v.asDouble();
      // The finite test has to stand beside the range test: comparisons with NaN are false, so NaN
      // would pass both bounds.
      if (!d || !std::isfinite(*d) || *d < static_cast<double>(rule.lowest) ||
          *d > static_cast<double>(highest))
        return refuse(in, name + " must be a number of seconds in " + rangeText(rule, highest));
      // Timers are kept as float, so the double from the file is narrowed here and digits beyond
      // float precision are lost.
      plain = floatToStoredText(static_cast<float>(*d));
      break;
    }
    case SavedKind::Int:
    case SavedKind::Seconds:
    case SavedKind::Count: {
      std::optional<int64_t> n = v.asInt();
      if (!n || *n < rule.lowest || *n > highest)
        return refuse(in, name + " must be a whole number in " + rangeText(rule, highest));
      plain = int64ToStoredText(*n);
      break;
    }
  }
  in.plain[keyOf(rule, index)] = plain;
  return true;
}

// The tower a floor range follows, as the file gives it (or its default).
int fileTower(const ke::JsonValue& values, const char* key, const SavedValueTable& table) {
  const SavedValueRule* rule = savedGameRule(key, table);
  std::optional<int64_t> n = values.member(key).asInt();
  // An absent or impossible tower counts as 0 here, just to have a bound for the floors. This does
  // not accept the value: if the file has that member, readValues still passes it through
  // takeValue.
  if (!rule || !n || *n < rule->lowest || *n > rule->highest) return 0;
  return static_cast<int>(*n);
}

// A reason from the parser, safe to print: control and other bytes are shown as '?'.
std::string printable(const std::string& text) {
  std::string out;
  for (char c : text) out += (c >= ' ' && c <= '~') ? c : '?';
  return out;
}

// Checks the text from the outside in: JSON syntax, format, version, then each member of values.
// The first failure ends the reading with its reason in in.error. The store is not touched here,
// so the caller can drop a half-filled Incoming.
bool readValues(const std::string& text, Incoming& in, const SavedValueTable& table) {
  ke::JsonDocument::ParseError broken;
  std::optional<ke::JsonDocument> doc = ke::JsonDocument::parse(text, broken);
  if (!doc)
    return refuse(in, "the file is not JSON: line " + std::to_string(broken.line) + ", column " +
                          std::to_string(broken.column) + ": " + printable(broken.reason));
  if (!doc->root().isObject()) return refuse(in, "the file is not a JSON object");
  const ke::JsonValue root = doc->root();
  if (root.getString("format") != std::string(SavedGameFile::kFormat))
    return refuse(in, std::string("format must be \"") + SavedGameFile::kFormat + "\"");
  std::optional<int64_t> version = root.getInt("version");
  // Versions from 1 up to kVersion are read by the same code below; only newer ones are refused.
  if (!version || *version < 1) return refuse(in, "version must be a whole number from 1");
  if (*version > SavedGameFile::kVersion)
    return refuse(in, "version " + std::to_string(*version) + " is newer than this game reads (" +
                          std::to_string(SavedGameFile::kVersion) + ")");
  const ke::JsonValue values = root.member("values");
  if (!values.isObject()) return refuse(in, "values must be an object");
  // Both towers are read before the loop, because the upper bound of a floor depends on them and
  // the file may list its members in any order.
  const int currTower = fileTower(values, CURR_TOWER_KEY, table);
  const int topTower = fileTower(values, ALL_RD_TOP_TOWER_KEY, table);
  for (const std::string& name : values.memberNames()) {
    const SavedValueRule* rule = savedGameRule(name, table);
    // An unknown name is an error and is not skipped, so a misspelt key cannot silently reset its
    // value. Values marked as not transferred are refused in the same way.
    if (!rule || !rule->transferred) return refuse(in, name + " is not a saved game value");
    const ke::JsonValue v = values.member(name);
    const int64_t highest = rule->highestFor(currTower, topTower);
    if (!rule->isArray()) {
      if (!takeValue(*rule, 0, v, highest, in)) return false;
      continue;
    }
    // The length must match exactly. A shorter array would leave elements without a value, and
    // these would be removed from the store on import.
    if (!v.isArray() || v.size() != static_cast<size_t>(rule->count))
      return refuse(in, name + " must be an array of " + std::to_string(rule->count) + " values");
    for (int i = 0; i < rule->count; ++i)
      if (!takeValue(*rule, i, v.at(static_cast<size_t>(i)), highest, in)) return false;
  }
  // Every export writes these; a file without one of them is not a whole saved game, and taking
  // it would wipe what it lacks.
  for (const SavedValueRule& rule : table) {
    // Looking at element 0 is enough for an array too, since the loop above takes an array with
    // its full count or refuses the file.
    if (rule.required() && !in.plain.count(keyOf(rule, 0)))
      return refuse(in, std::string("the file lacks ") + rule.key + ", which every saved game holds");
  }
  return true;
}

// The conditions that reading the store needs, shared by export and import. A store in use by a
// running game is not refused here; importText tests for that itself, because only writing would
// clash with the game.
bool storeReadable(std::string& error) {
  ke::SettingsStore& store = ke::context().store();
  if (store.health() == ke::SettingsStore::Health::Unavailable) {
    error = store.healthText();
    return false;
  }
  // Under another key the values would not decrypt to what was saved, so an export would write
  // wrong values and an import would mix two keys in one store.
  if (!DataManager::checkStoreSecrets()) {
    error = "the saved game here was written under another store key; it is left as it is";
    return false;
  }
  return true;
}

// What --export-save FILE may replace: nothing, or a regular file. A symlink is not followed (its
// target is not replaced, nor the link); a FIFO, a device or a folder is left alone.
bool checkExportTarget(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Both sides are made canonical so that different spellings of one file compare equal, such as a
  // relative path or a folder reached through a link. The weak form also works for a file that
  // does not exist yet.
  const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
  const std::string store = ke::context().store().path();
  // Besides the database itself these are the files SQLite keeps next to it in write-ahead mode,
  // and the store's lock file.
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) {
    std::error_code same;
    if (!ec && target == fs::weakly_canonical(fs::absolute(store + suffix, same), same)) {
      error = path + " is a file of the saved game's own store";
      return false;
    }
  }
  // Into the data folder of a game that runs: its files are that game's.
  const fs::path folder = ec ? fs::path(path).parent_path() : target.parent_path();
  if (std::optional<long> holder =
          ke::SettingsStore::heldByAnotherProcess((folder / "settings.sqlite").string())) {
    error = path + " is in the data folder of a game that is running" +
            (*holder > 0 ? " (process " + std::to_string(*holder) + ")" : std::string()) +
            "; close it or write elsewhere";
    return false;
  }
  struct stat st {};
  // lstat looks at the link itself, where stat would report its target and the symlink test below
  // could never match. Only ENOENT means the name is free; another error, such as a folder that
  // may not be searched, refuses the export.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot write " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    error = path + " is a symbolic link; name the file itself";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + " exists and is not a regular file";
    return false;
  }
  return true;
}

// The permissions of the written file: those of the file it replaces, else the usual ones.
mode_t exportMode(const std::string& path) {
  struct stat st {};
  // Only the permission bits are kept; the file type bits in st_mode do not belong in a chmod.
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 a new file gets 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// write may take only part of the text, so the loop goes on from what was done. An interrupted
// call is repeated, and a result of 0 counts as failure, which keeps the loop from running
// forever.
bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The whole of a regular file of at most kMaxFileBytes, from one open: the checks are made on
// what was opened (a file swapped in after a check is never read), and no more than the cap is
// read even where the size the file reports is wrong (files of /proc report 0).
bool readBoundedFile(const std::string& path, std::string& text, std::string& error) {
  // Non-blocking, so a FIFO put there does not hang the open; it is refused just below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error =
        errno == ENOENT ? path + " is not a file" : "cannot read " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    error = path + " is not a file";
    ok = false;
  } else if (ok && static_cast<uint64_t>(st.st_size) > SavedGameFile::kMaxFileBytes) {
    error = path + " is larger than a saved game can be";
    ok = false;
  }
  // One byte more than the cap, so that a file of exactly kMaxFileBytes is accepted and a longer
  // one shows itself by filling the extra byte.
  const size_t room = SavedGameFile::kMaxFileBytes + 1;
  text.clear();
  while (ok) {
    const size_t before = text.size();
    // Grows by at most 64 KiB a round and never past room. A round starts with at most
    // kMaxFileBytes read, so there is at least one byte to ask for, and a read of 0 really means
    // the end of the file.
    text.resize(std::min(room, before + 64 * 1024));
    const ssize_t n = ::read(fd, text.data() + before, text.size() - before);
    if (n < 0 && errno == EINTR) {
      text.resize(before);
      continue;
    }
    if (n < 0) {
      error = "cannot read " + path + " (" + std::strerror(errno) + ")";
      ok = false;
      break;
    }
    // Cuts off the part of the buffer that read did not fill; without this, zero bytes would end
    // up in the text.
    text.resize(before + static_cast<size_t>(n));
    if (n == 0) break;
    if (text.size() > SavedGameFile::kMaxFileBytes) {
      error = path + " is larger than a saved game can be";
      ok = false;
    }
  }
  ::close(fd);
  // A failed read hands out no partial text.
  if (!ok) text.clear();
  return ok;
}

// Backups lie beside the store. A store path without a slash gives the current folder, and one
// directly under the root gives "/", where cutting at the slash would leave an empty name.
std::string backupFolder() {
  const std::string& store = ke::context().store().path();
  const size_t slash = store.find_last_of('/');
  return slash == std::string::npos ? std::string(".")
         : slash == 0               ? std::string("/")
                                    : store.substr(0, slash);
}

// "20270103-051502": the moment in UTC, so names sort by time.
std::string backupStamp(int64_t now) {
  const time_t t = static_cast<time_t>(now);
  tm utc{};
  char buf[32];
  if (!::gmtime_r(&t, &utc) || std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc) == 0) return "0";
  return buf;
}

// Accepts the prefix, at least one digit or dash, then ".json" and nothing else. keepBackup
// deletes files on the strength of this test, so loosening it could remove files a player named
// himself. The first character outside digits and dashes has to be the dot of the ending.
bool isBackupName(const std::string& name) {
  const std::string prefix = SavedGameFile::kBackupPrefix;
  return name.size() > prefix.size() + 5 && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - 5, 5, ".json") == 0 &&
         name.find_first_not_of("0123456789-", prefix.size()) == name.size() - 5;
}

}  // namespace

bool SavedGameFile::exportText(std::string& text, std::string& error) {
  return exportText(savedGameRules(), text, error);
}

// Builds the whole text in memory and assigns it only at the end, so text is unchanged when the
// store cannot be read. The table is a parameter so that keepBackup exports by the same rules as
// the import that calls it.
bool SavedGameFile::exportText(const SavedValueTable& table, std::string& text, std::string& error) {
  if (!storeReadable(error)) return false;
  const int currTower = storedTower(CURR_TOWER_KEY, 0, table);
  const int topTower = storedTower(ALL_RD_TOP_TOWER_KEY, 0, table);
  std::ostringstream out;
  out << "{\n  \"format\": \"" << kFormat << "\",\n  \"version\": " << kVersion << ",\n  \"values\": {";
  bool first = true;
  for (const SavedValueRule& rule : table) {
    if (!rule.transferred) continue;
    const int n = rule.elements();
    std::vector<std::optional<std::string>> plains;
    bool any = false;
    for (int i = 0; i < n; ++i) {
      // All elements are loaded before anything is written, because the name must be left out when
      // none of them was ever saved.
      plains.push_back(storedPlain(keyOf(rule, i)));
      any = any || plains.back().has_value();
    }
    // Never saved: it loads as its default. The autosave's values are written all the same, so
    // that every export holds them.
    if (!any && !rule.required()) continue;
    const int64_t highest = rule.highestFor(currTower, topTower);
    out << (first ? "\n" : ",\n") << "    \"" << rule.key << "\": ";
    first = false;
    if (rule.isArray()) out << "[";
    for (int i = 0; i < n; ++i) {
      if (i > 0) out << ", ";
      // In an array saved only in part, the missing elements are written as the default, so the
      // array has the full length that import demands.
      out << plainJson(rule, plains[static_cast<size_t>(i)].value_or(rule.defaultText), highest);
    }
    if (rule.isArray()) out << "]";
  }
  out << "\n  }\n}\n";
  text = out.str();
  return true;
}

// The text is made first, so a store that cannot be read leaves the target file untouched.
bool SavedGameFile::exportToFile(const std::string& path, std::string& error) {
  std::string text;
  return exportText(text, error) && writeFileWhole(path, text, error);
}

// Replaces the file at path by way of a temporary file in the same folder, which keeps the rename
// within one file system. On each failure after the temporary file is made, it is removed again.
bool SavedGameFile::writeFileWhole(const std::string& path, const std::string& text, std::string& error) {
  if (!checkExportTarget(path, error)) return false;
  // Written beside under a fresh name and renamed, so an existing file is replaced whole or not
  // at all; the fresh name is made with O_EXCL, so nothing standing there is written through.
  std::string temp = path + ".part-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  ::fchmod(fd, exportMode(path));
  // The data is forced to disk before the rename; otherwise a crash could leave the final name on
  // a file whose contents never arrived.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  // Saved at once, because close and unlink may overwrite errno before the message is built.
  const int writeErrno = errno;
  // close stands first in the expression so that it runs even after a failed write, and its own
  // failure counts too.
  ok = ::close(fd) == 0 && ok;
  // Checked again at the last moment: a special file put there meanwhile is not replaced either.
  if (ok && !checkExportTarget(path, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    // If ok is still true, it was the rename that failed and errno is its reason; otherwise the
    // reason saved after writing applies.
    const int why = ok ? errno : writeErrno;
    ::unlink(temp.c_str());
    error = "cannot write " + path + " (" + std::strerror(why) + ")";
    return false;
  }
  return true;
}

bool SavedGameFile::importText(const std::string& text, std::string& error) {
  std::string backup;
  return importText(text, error, backup);
}

bool SavedGameFile::importText(const std::string& text, std::string& error, std::string& backup) {
  return importText(savedGameRules(), text, error, backup);
}

// The steps run from harmless to final, so a file that fails its checks neither creates a backup
// nor changes a value. backup may name a file even when false is returned, if the store refuses
// the batch after the backup was made.
bool SavedGameFile::importText(const SavedValueTable& table, const std::string& text, std::string& error,
                               std::string& backup) {
  backup.clear();
  ke::SettingsStore& store = ke::context().store();
  if (store.health() == ke::SettingsStore::Health::InUse) {
    // The running game would write its own values back over the imported ones.
    const long holder = store.holderPid();
    error = "a game is playing on this save folder" +
            (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
            "; close it and import again (nothing was changed)";
    return false;
  }
  if (!storeReadable(error)) return false;
  Incoming in;
  if (!readValues(text, in, table)) {
    error = in.error;
    return false;
  }
  if (!keepBackup(table, backup, error)) {
    error = "no backup of the save it would replace could be kept (" + error + "); nothing was changed";
    return false;
  }
  ke::SettingsStore::Batch batch;
  DataEncryptor* cipher = DataEncryptor::getInstance();
  // Values the file leaves out are removed, so they load as their defaults; so are those files
  // never carry (the reward the replaced game was offering is that game's).
  for (const SavedValueRule& rule : table) {
    // Goes through the keys of the table, not those of the file, so that a value the file lacks
    // gets a removal entry in the batch.
    for (int i = 0; i < rule.elements(); ++i) {
      const std::string key = keyOf(rule, i);
      auto it = in.plain.find(key);
      if (it == in.plain.end())
        batch.emplace_back(key, std::nullopt);
      else
        batch.emplace_back(key, cipher->encrypt(it->second, persistenceStoreKey()));
    }
  }
  // Everything goes to the store in this one call, so values of the old and the new game are not
  // written key by key.
  if (!ke::context().store().setStrings(batch)) {
    const std::string why = ke::context().store().healthText();
    error = "the store could not be written" + (why.empty() ? std::string() : ": " + why) +
            "; nothing was changed";
    return false;
  }
  return true;
}

bool SavedGameFile::readFile(const std::string& path, std::string& text, std::string& error) {
  return readBoundedFile(path, text, error);
}

bool SavedGameFile::importFromFile(const std::string& path, std::string& error) {
  std::string backup;
  return importFromFile(path, error, backup);
}

// Clears backup before reading, so a file that cannot be read does not leave the name of an
// earlier backup with the caller.
bool SavedGameFile::importFromFile(const std::string& path, std::string& error, std::string& backup) {
  backup.clear();
  std::string text;
  if (!readFile(path, text, error)) return false;
  return importText(text, error, backup);
}

// One stored element of any rule is enough, including values that are not transferred. A store
// with none of them counts as empty, and an import into it makes no backup.
bool SavedGameFile::holdsGame(const SavedValueTable& table) {
  for (const SavedValueRule& rule : table) {
    for (int i = 0; i < rule.elements(); ++i)
      if (storedPlain(keyOf(rule, i))) return true;
  }
  return false;
}

// Full paths, oldest first, which is the order keepBackup relies on when it deletes. A folder that
// cannot be opened gives an empty list.
std::vector<std::string> SavedGameFile::backups() {
  std::vector<std::string> found;
  const std::string dir = backupFolder();
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (!isBackupName(name)) continue;
      std::string full = dir;
      full += '/';
      full += name;
      found.push_back(std::move(full));
    }
    ::closedir(d);
  }
  // By moment, then by the number a second backup of the same second carries.
  auto order = [](const std::string& path) {
    // The arithmetic relies on isBackupName having accepted the name: the prefix and the five
    // characters of ".json" are known to be there.
    const size_t start = path.rfind('/') + 1 + std::strlen(kBackupPrefix);
    const std::string stem = path.substr(start, path.size() - start - 5);
    // The search starts at 9 to pass the dash between date and time at position 8.
    // "20270103-051502-2" splits at 15 into the moment and 2, while a name without a number gets 0
    // and comes first. Sorting plain names would put "-10" before "-2".
    const size_t dash = stem.find('-', 9);
    return std::make_pair(stem.substr(0, dash),
                          dash == std::string::npos ? 0 : std::atoi(stem.c_str() + dash + 1));
  };
  std::sort(found.begin(), found.end(),
            [&](const std::string& a, const std::string& b) { return order(a) < order(b); });
  return found;
}

// Exports the present save into a new dated file and then thins out the old ones. An empty store
// returns true with backup left empty. As an ordinary export, the backup lacks the values that are
// not transferred.
bool SavedGameFile::keepBackup(const SavedValueTable& table, std::string& backup, std::string& error) {
  backup.clear();
  if (!holdsGame(table)) return true;  // nothing to lose
  const std::string dir = backupFolder();
  const std::string stamp = backupStamp(wallClockNow());
  std::string base = dir;
  base += '/';
  base += kBackupPrefix;
  base += stamp;
  std::string path = base + ".json";
  // Two imports within one second keep both.
  for (int n = 2; ::access(path.c_str(), F_OK) == 0 && n < 100; ++n) {
    path = base;
    path += '-';
    path += std::to_string(n);
    path += ".json";
  }
  std::string text;
  // The new backup must be complete on disk before an old one is removed, so a failure here leaves
  // the earlier backups in place.
  if (!exportText(table, text, error) || !writeFileWhole(path, text, error)) return false;
  backup = path;
  // Only the newest few stay; only files of our own naming are ever removed.
  std::vector<std::string> all = backups();
  // Written as a sum because all.size() - kBackupsKept would wrap around with fewer files than
  // that. With two files too many, i takes the values 0 and 1, the two oldest.
  for (size_t i = 0; i + kBackupsKept < all.size(); ++i) ::unlink(all[i].c_str());
  return true;
}

// Returns the exit status for the shell: 0 on success, 1 on refusal, with the reason on stderr.
int SavedGameFile::runShellCommand(bool exporting, const std::string& file, const char* shellName) {
  std::string error;
  std::string backup;
  const bool ok = exporting ? exportToFile(file, error) : importFromFile(file, error, backup);
  if (!ok) {
    std::fprintf(stderr, "%s: %s %s refused: %s\n", shellName, exporting ? "export to" : "import of",
                 file.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s: %s %s\n", shellName, exporting ? "saved game written to" : "saved game imported from",
              file.c_str());
  // Stays empty for an export and for an import into an empty store, so the hint appears only when
  // a save was really replaced.
  if (!backup.empty())
    std::printf("%s: the save it replaced is kept in %s (--import-save that file brings it back)\n",
                shellName, backup.c_str());
  return 0;
}
