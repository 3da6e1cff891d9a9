#include "engine/services/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace ke {

namespace {

// A corrupt database shows itself through these codes; anything else (a full disk, a busy lock)
// is a passing trouble and never a reason to move the user's file away.
// The disk (or the user's quota) has no room: SQLite's own code, the index beside a WAL store
// that could not be grown, or the system's error behind another code.
bool isDiskFull(int rc, int systemErrno) {
  return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE || systemErrno == ENOSPC ||
         systemErrno == EDQUOT;
}

bool isCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string timestampNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// A save writes one or two pages, each a frame of the log. The checkpoint thread is asked to copy
// the log back once it holds kCheckpointFrames; the game saves in bursts (25 values at the
// autosave), so the thread copies everything in the pause after one and the next save starts the
// log over. Saves that come faster than the thread can copy (it syncs the disk, which may take
// longer than hundreds of saves) would let the log grow without end; at kMostFrames the writer
// itself waits for one complete copy and starts the log over. A frame is a page (4 KiB), so the
// log never passes about 400 KiB: a small disk is not filled by a log whose copying back would
// itself need more room than is left.
constexpr int kCheckpointFrames = 16;
constexpr int kMostFrames = 96;

// What tryOpen found besides SQLite's own codes: the file holds another program's tables.
constexpr int kForeignSchema = SQLITE_FORMAT;

// Versions of every store of the process come from one counter, so two stores never share one.
std::atomic<uint64_t> lastVersion{0};
uint64_t nextVersion() { return ++lastVersion; }

bool parseInt64(const std::string& text, int64_t& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  if (begin < end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && ptr != begin;
}

// ---- the writer's lock ----
//
// An open-file-description lock on "<store>.lock": released by the kernel when the process ends,
// however it ends, and testable by another process without taking it. Such a lock belongs to one
// open of the file, so two opens in one process would exclude each other: the process keeps one
// open per lock file and counts the stores that use it.
struct HeldLock {
  int fd = -1;
  int users = 0;
};
std::mutex heldLocksMutex;
std::map<std::pair<dev_t, ino_t>, HeldLock> heldLocks;

std::string lockPathOf(const std::string& storePath) { return storePath + ".lock"; }

bool lockWhole(int fd, int command, struct flock& lock) {
  lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return ::fcntl(fd, command, &lock) == 0;
}

long readHolderPid(int fd) {
  char buf[32] = {0};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  long pid = 0;
  auto [ptr, ec] = std::from_chars(buf, buf + n, pid);
  (void)ptr;
  return ec == std::errc() && pid > 0 ? pid : 0;
}

bool heldHere(int fd, std::pair<dev_t, ino_t>& key) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  key = {st.st_dev, st.st_ino};
  return heldLocks.count(key) > 0;
}

enum class LockOutcome { Held, Busy, None };

// Takes (or joins) the lock of the store at `storePath`. Busy: another process holds it (its
// pid in `holder`). None: no lock can be had here (a folder that may not be written, a file
// system without locks); the store then works as it would without one.
LockOutcome acquireLock(const std::string& storePath, std::pair<dev_t, ino_t>& key, long& holder) {
  const std::string lockPath = lockPathOf(storePath);
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
  const bool writableLock = fd >= 0;
  if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) return LockOutcome::None;
  std::lock_guard<std::mutex> guard(heldLocksMutex);
  if (heldHere(fd, key)) {
    ::close(fd);
    ++heldLocks[key].users;
    return LockOutcome::Held;
  }
  struct flock lock {};
  if (writableLock && lockWhole(fd, F_OFD_SETLK, lock)) {
    heldLocks[key] = {fd, 1};
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
      // The lock holds without the number; a second game then cannot say which process it is.
    }
    return LockOutcome::Held;
  }
  const int why = errno;
  // A read-only lock file cannot be locked, but it tells whether another process holds it.
  const bool busy = writableLock ? (why == EAGAIN || why == EACCES)
                                 : (lockWhole(fd, F_OFD_GETLK, lock) && lock.l_type != F_UNLCK);
  if (busy) holder = readHolderPid(fd);
  ::close(fd);
  return busy ? LockOutcome::Busy : LockOutcome::None;
}

void releaseLock(const std::pair<dev_t, ino_t>& key) {
  std::lock_guard<std::mutex> guard(heldLocksMutex);
  auto it = heldLocks.find(key);
  if (it == heldLocks.end() || --it->second.users > 0) return;
  if (::ftruncate(it->second.fd, 0) != 0) {
    // A stale number in a lock file nobody holds is never read.
  }
  ::close(it->second.fd);
  heldLocks.erase(it);
}
}  // namespace

struct SettingsStore::Impl {
  std::string path;
  Checkpoints checkpoints = Checkpoints::OnThread;
  Durability durability = Durability::PowerCut;
  sqlite3* db = nullptr;
  sqlite3_stmt* getStmt = nullptr;
  sqlite3_stmt* setStmt = nullptr;
  sqlite3_stmt* removeStmt = nullptr;
  std::recursive_mutex mutex;
  bool recovering = false;
  bool readOnly = false;   // opened read-only: the process may not write the file
  bool unkeyed = false;    // read-only and the table lacks its primary key
  std::string refusedWhy;  // refuseWrites: the game wants the file left as it is
  bool locked = false;     // this store holds (a share of) the writer's lock
  std::pair<dev_t, ino_t> lockKey{};
  bool inUse = false;       // another process holds the lock
  bool fullAtOpen = false;  // opened on a full disk: read-only until there is room
  long holder = 0;          // its pid, when known
  bool toldRefused = false;
  std::atomic<int> health{static_cast<int>(Health::Ok)};
  std::string unavailableWhy;     // for healthText, when no store is open
  std::atomic<int> logFrames{0};  // pages in the write-ahead log, as last reported by SQLite

  // Writes held back by an open Transaction, in the order made (the last write of a key wins).
  struct Write {
    std::string key;
    bool removes = false;
    bool isInteger = false;
    std::string text;
    int64_t integer = 0;
  };
  std::atomic<uint64_t> version{nextVersion()};
  void changed() { version = nextVersion(); }

  CommitListener listener;
  // Tells the listener what was just committed; its answer is the store's health while it has one.
  void committed(const std::vector<Change>& changes) {
    if (!listener || changes.empty()) return;
    const bool kept = listener(changes);
    if (!kept && currentHealth() == Health::Ok) {
      setHealth(Health::NotKept);
      log("SettingsStore: %s: changes are no longer kept beyond this session", path.c_str());
    } else if (kept && currentHealth() == Health::NotKept) {
      setHealth(Health::Ok);
      log("SettingsStore: %s: changes are kept again", path.c_str());
    }
  }
  static Change changeOf(const Write& w) {
    Change c;
    c.key = w.key;
    c.kind = w.removes ? Change::Kind::Removed : w.isInteger ? Change::Kind::Integer : Change::Kind::Text;
    if (c.kind == Change::Kind::Text) c.text = w.text;
    if (c.kind == Change::Kind::Integer) c.integer = w.integer;
    return c;
  }
  int transactionDepth = 0;
  std::vector<Write> held;
  std::unordered_map<std::string, size_t> heldIndex;

  void hold(Write w) {
    changed();
    auto [it, fresh] = heldIndex.try_emplace(w.key, held.size());
    if (fresh) {
      held.push_back(std::move(w));
    } else {
      held[it->second] = std::move(w);
    }
  }

  // The held write of `key`, or null.
  const Write* heldWrite(const std::string& key) const {
    if (heldIndex.empty()) return nullptr;
    auto it = heldIndex.find(key);
    return it == heldIndex.end() ? nullptr : &held[it->second];
  }

  bool writeHeld() {
    std::vector<Write> writes;
    writes.swap(held);
    heldIndex.clear();
    return writes.empty() || writeBatch(writes);
  }

  // Copying the log back into the main file syncs the disk, which takes milliseconds; a thread of
  // the store's own does it on its own connection, so a save never waits for the disk.
  std::thread checkpointer;
  std::mutex checkpointMutex;
  std::mutex copyMutex;  // held while a checkpoint runs, by the thread or by a writer
  std::condition_variable checkpointWanted;
  bool checkpointRequested = false;
  bool stopping = false;

  ~Impl() {
    stopCheckpointer();
    close();
    if (locked) releaseLock(lockKey);
  }

  void requestCheckpoint() {
    if (checkpoints == Checkpoints::Inline) {
      // Passive, as the thread's: it never waits, and what it cannot copy now is copied next time.
      if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(checkpointMutex);
      if (checkpointRequested) return;
      checkpointRequested = true;
    }
    checkpointWanted.notify_one();
  }

  void startCheckpointer() {
    if (checkpoints == Checkpoints::Inline) return;
    checkpointer = std::thread([this] {
      sqlite3* own = nullptr;
      for (;;) {
        {
          std::unique_lock<std::mutex> lock(checkpointMutex);
          checkpointWanted.wait(lock, [this] { return checkpointRequested || stopping; });
          if (stopping) break;
          checkpointRequested = false;
        }
        if (!own && sqlite3_open_v2(path.c_str(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                    nullptr) != SQLITE_OK) {
          sqlite3_close_v2(own);
          own = nullptr;
          continue;
        }
        sqlite3_busy_timeout(own, 200);
        // The copy syncs the disk as its connection's own setting says.
        if (durability == Durability::ProcessKill)
          sqlite3_exec(own, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        // A fresh connection learns that the file is in WAL mode from its first read.
        sqlite3_exec(own, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        // Passive: copies what it can while saves go on, never making a save wait.
        std::lock_guard<std::mutex> copying(copyMutex);
        sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      }
      if (own) sqlite3_close_v2(own);
    });
  }

  void stopCheckpointer() {
    if (!checkpointer.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(checkpointMutex);
      stopping = true;
    }
    checkpointWanted.notify_one();
    checkpointer.join();
  }

  void close() {
    for (sqlite3_stmt** s : {&getStmt, &setStmt, &removeStmt}) {
      if (*s) sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  // Opens the file and checks it; returns the SQLite code of the first failure (SQLITE_OK when
  // the store is ready). Read-only: nothing is created or changed, only reads are prepared.
  int tryOpen(bool asReadOnly = false) {
    std::error_code ec;
    fs::path p(path);
    if (!asReadOnly && p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    const int flags = asReadOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX
                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK && asReadOnly && !readable()) {
      // A closed store is one file in WAL mode, which SQLite reads only where it can make the
      // log's index beside it. A folder that forbids that still has the whole save in the file.
      std::error_code walError;
      auto logBytes = fs::file_size(path + "-wal", walError);
      if (!walError && logBytes > 0) return SQLITE_CANTOPEN;  // committed values would be missed
      sqlite3_close_v2(db);
      db = nullptr;
      rc = sqlite3_open_v2(immutableUri(path).c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
    }
    if (rc != SQLITE_OK) return rc;
    sqlite3_busy_timeout(db, 2000);
    sqlite3_extended_result_codes(db, 1);
    // SQLite quietly opens a file it may not write read-only; the caller then opens it so on
    // purpose (which also lets it read a write-ahead log it cannot share).
    if (!asReadOnly && sqlite3_db_readonly(db, "main") == 1) return SQLITE_READONLY;
    readOnly = asReadOnly;
    unkeyed = false;
    if (!asReadOnly) {
      // Replaces SQLite's automatic checkpoint (which would sync the disk inside a save) with a
      // request to the store's checkpoint thread once the log has grown.
      sqlite3_wal_hook(
          db,
          [](void* self, sqlite3*, const char*, int frames) -> int {
            auto* impl = static_cast<Impl*>(self);
            impl->logFrames = frames;
            if (frames >= kCheckpointFrames) impl->requestCheckpoint();
            return SQLITE_OK;
          },
          this);
      // WAL with NORMAL sync: a committed transaction is in the log before the commit returns, so
      // a killed process never loses it; only a power cut may lose the newest commits.
      // One connection alone keeps the log's index in its memory when it locks the file for
      // itself before the first access in WAL mode, so no shared-memory file is needed.
      if (checkpoints == Checkpoints::Inline) {
        rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
      }
      // A store that need only outlive a killed process never syncs, not even while it turns to
      // WAL: the system writes what the process wrote whatever becomes of the process.
      const char* setup = durability == Durability::PowerCut ? "PRAGMA journal_mode=WAL;"
                                                               "PRAGMA synchronous=NORMAL;"
                                                               "PRAGMA journal_size_limit=0;"
                                                             : "PRAGMA synchronous=OFF;"
                                                               "PRAGMA journal_mode=WAL;"
                                                               "PRAGMA journal_size_limit=0;";
      rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    rc = checkSchema(asReadOnly);
    if (rc != SQLITE_OK) return rc;
    rc = checkIntegrity();
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_prepare_v2(db,
                            unkeyed ? "SELECT value FROM settings WHERE key=?1 ORDER BY rowid DESC LIMIT 1"
                                    : "SELECT value FROM settings WHERE key=?1",
                            -1, &getStmt, nullptr);
    if (rc != SQLITE_OK || asReadOnly) return rc;
    rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &setStmt,
                            nullptr);
    if (rc != SQLITE_OK) return rc;
    return sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key=?1", -1, &removeStmt, nullptr);
  }

  bool readable() {
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  static std::string immutableUri(const std::string& file) {
    std::string uri = "file:";
    for (unsigned char c : file) {
      if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        uri += hex;
      } else {
        uri += static_cast<char>(c);
      }
    }
    return uri + "?immutable=1";
  }

  // What the file holds: nothing yet (the table is made), our table, an older table of ours
  // without its primary key (rebuilt with the newest value of each key), or anything else: the
  // file of another program, never written into.
  int checkSchema(bool asReadOnly) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool empty = true, ours = false, other = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      empty = false;
      const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      std::string t = type ? type : "", n = name ? name : "";
      if (t == "table" && n == "settings")
        ours = true;
      else if (!(t == "index" && n.rfind("sqlite_autoindex_settings", 0) == 0))
        other = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return rc;
    if (other || (!empty && !ours)) return kForeignSchema;
    if (empty) {
      if (asReadOnly) return SQLITE_CANTOPEN;
      return sqlite3_exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
    }
    int keyPk = -1;
    bool hasValue = false;
    int columns = 0;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++columns;
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      std::string n = name ? name : "";
      if (n == "key") keyPk = sqlite3_column_int(st, 5);
      if (n == "value") hasValue = true;
    }
    sqlite3_finalize(st);
    if (keyPk < 0 || !hasValue || columns != 2) return kForeignSchema;
    if (keyPk == 1) return SQLITE_OK;
    if (asReadOnly) {
      unkeyed = true;  // reads take the newest row
      return SQLITE_OK;
    }
    // The same table without a key constraint gained a row per write; later rows are newer.
    rc = sqlite3_exec(db,
                      "BEGIN IMMEDIATE;"
                      "ALTER TABLE settings RENAME TO settings_unkeyed;"
                      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                      "INSERT OR REPLACE INTO settings(key, value)"
                      "  SELECT key, value FROM settings_unkeyed WHERE key IS NOT NULL ORDER BY rowid;"
                      "DROP TABLE settings_unkeyed;"
                      "COMMIT;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return rc;
    }
    log("SettingsStore: %s kept one row per write; rebuilt with the newest value of each key", path.c_str());
    return SQLITE_OK;
  }

  int checkIntegrity() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    bool ok =
        rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    int stepRc = rc;
    sqlite3_finalize(st);
    if (stepRc != SQLITE_ROW) return stepRc;
    return ok ? SQLITE_OK : SQLITE_CORRUPT;
  }

  void open() {
    int rc = tryOpen();
    if (rc == SQLITE_OK) return;
    const int systemErrno = db ? sqlite3_system_errno(db) : 0;
    close();
    if (isDiskFull(rc, systemErrno) && openOnFullDisk()) return;
    if (isCorruption(rc) || rc == kForeignSchema) {
      moveAsideAndReopen(rc);
      return;
    }
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
      // The file is there but may not be written (a read-only folder or file, a lock held by
      // another process): play what it holds and write nothing.
      int ro = tryOpen(true);
      if (ro == SQLITE_OK) {
        setHealth(Health::ReadOnly);
        log("SettingsStore: %s cannot be written (%s); the saved game is read and not changed", path.c_str(),
            sqlite3_errstr(rc));
        return;
      }
      close();
      if (isCorruption(ro) || ro == kForeignSchema) {
        moveAsideAndReopen(ro);
        return;
      }
    } else if (rc == SQLITE_CANTOPEN) {
      moveAsideAndReopen(rc);
      return;
    }
    unavailable(rc);
  }

  // A start on a full disk (in WAL mode the store needs room beside it for its index, 32 KiB):
  // the save is read, nothing is written until there is room, and every write tries again, as a
  // write that fails for want of space does while playing. False when the save cannot be read,
  // and then nothing is ever written over it.
  bool openOnFullDisk() {
    std::error_code ec;
    const bool nothingSaved = !fs::exists(path, ec) || fs::file_size(path, ec) == 0;
    if (tryOpen(true) != SQLITE_OK) {
      close();
      if (!nothingSaved) return false;
    }
    fullAtOpen = true;
    setHealth(Health::Full);
    log("SettingsStore: the disk is full; %s is read and written once there is room", path.c_str());
    return true;
  }

  // After a start on a full disk: the store opened for writing when that works again.
  void reopenWhenRoom() {
    close();
    if (tryOpen() == SQLITE_OK) {
      fullAtOpen = false;
      changed();
      if (!checkpointer.joinable()) startCheckpointer();
      return;  // the health turns Ok with the first write that succeeds
    }
    close();
    if (tryOpen(true) != SQLITE_OK) close();
  }

  // The store of a game another process runs: what it holds is read (its later saves too), and
  // nothing is written, moved or repaired, since the file is that game's.
  void openInUse() {
    inUse = true;
    if (tryOpen(true) != SQLITE_OK) close();
    setHealth(Health::InUse);
    log("SettingsStore: %s is in use by another process (%ld); the saved game is read and not changed",
        path.c_str(), holder);
  }

  void unavailable(int rc) {
    unavailableWhy = sqlite3_errstr(rc);
    setHealth(Health::Unavailable);
    log("SettingsStore: cannot open %s (%s); settings will not be kept", path.c_str(), sqlite3_errstr(rc));
  }

  void setHealth(Health h) { health = static_cast<int>(h); }
  Health currentHealth() const { return static_cast<Health>(health.load()); }

  // Keeps the damaged file (and its log) under a timestamped name and starts a fresh store.
  void moveAsideAndReopen(int why) {
    changed();
    bool hadCheckpointer = checkpointer.joinable();
    stopCheckpointer();
    stopping = false;
    close();
    std::string aside = path + ".corrupt-" + timestampNow();
    std::string candidate = aside;
    std::error_code ec;
    for (int n = 1; fs::exists(candidate, ec); ++n) candidate = aside + "-" + std::to_string(n);
    bool moved = false;
    if (fs::exists(path, ec)) {
      fs::rename(path, candidate, ec);
      moved = !ec;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, candidate + suffix, ec);
    }
    int rc = tryOpen();
    if (rc == SQLITE_OK && hadCheckpointer) startCheckpointer();
    if (rc != SQLITE_OK) {
      close();
      unavailableWhy = sqlite3_errstr(rc);
      setHealth(Health::Unavailable);
      log("SettingsStore: store %s unreadable (%s) and no fresh store could be opened (%s)", path.c_str(),
          sqlite3_errstr(why), sqlite3_errstr(rc));
      return;
    }
    if (why == kForeignSchema) {
      log("SettingsStore: %s holds another program's tables; %s, started a fresh store", path.c_str(),
          moved ? ("moved aside to " + candidate).c_str() : "left as it is");
    } else if (moved) {
      log("SettingsStore: store %s unreadable (%s); moved aside to %s, started a fresh store", path.c_str(),
          sqlite3_errstr(why), candidate.c_str());
    } else {
      log("SettingsStore: store %s unreadable (%s); started a fresh store", path.c_str(),
          sqlite3_errstr(why));
    }
  }

  // Called after a failed statement: a store that turned out corrupt while running is replaced
  // once; the operation is then retried by the caller.
  bool recoverFrom(int rc, const char* what) {
    if (isCorruption(rc) && !recovering) {
      recovering = true;
      moveAsideAndReopen(rc);
      recovering = false;
      return db != nullptr;
    }
    log("SettingsStore: %s failed: %s", what, sqlite3_errstr(rc));
    return false;
  }

  enum class Kind { Missing, Integer, Text, Other };
  struct Value {
    Kind kind = Kind::Missing;
    int64_t integer = 0;
    std::string text;
  };

  Value read(const std::string& key) {
    if (const Write* w = heldWrite(key)) {
      Value v;
      if (w->removes) return v;
      v.kind = w->isInteger ? Kind::Integer : Kind::Text;
      v.integer = w->integer;
      v.text = w->text;
      return v;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!db) return {};
      sqlite3_reset(getStmt);
      sqlite3_bind_text(getStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      int rc = sqlite3_step(getStmt);
      Value v;
      if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(getStmt, 0)) {
          case SQLITE_INTEGER:
            v.kind = Kind::Integer;
            v.integer = sqlite3_column_int64(getStmt, 0);
            break;
          case SQLITE_TEXT:
          case SQLITE_BLOB: {
            v.kind = Kind::Text;
            const void* p = sqlite3_column_blob(getStmt, 0);
            int n = sqlite3_column_bytes(getStmt, 0);
            if (p && n > 0) v.text.assign(static_cast<const char*>(p), static_cast<size_t>(n));
            break;
          }
          default:
            v.kind = Kind::Other;
        }
        sqlite3_reset(getStmt);
        return v;
      }
      sqlite3_reset(getStmt);
      if (rc == SQLITE_DONE) return {};
      if (!recoverFrom(rc, "read")) return {};
    }
    return {};
  }

  // False (logged once) when writes are refused or the file is read-only.
  bool writable() {
    if (fullAtOpen) reopenWhenRoom();
    if (fullAtOpen) return false;  // told once, as a full disk
    if (!db) return false;
    if (!readOnly && refusedWhy.empty()) return true;
    if (!toldRefused) {
      toldRefused = true;
      log("SettingsStore: not written: %s", !refusedWhy.empty() ? refusedWhy.c_str()
                                            : inUse             ? "another process is using the store"
                                                                : "the store is read-only");
    }
    return false;
  }

  // A write that failed for want of space: the log is folded back and emptied (it holds most of
  // the file's bytes), and the caller tries once more. True when that is worth it.
  bool makeRoom(int rc) {
    if ((rc & 0xff) != SQLITE_FULL) return false;
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return true;
  }

  void noteWrite(int rc) {
    if (rc == SQLITE_DONE || rc == SQLITE_OK) {
      // Saves faster than the thread copies: wait for one complete copy, so the log starts over.
      if (logFrames >= kMostFrames) {
        // SQLite answers busy at once while the thread copies; wait for it instead.
        std::lock_guard<std::mutex> copying(copyMutex);
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        logFrames = 0;
      }
      if (currentHealth() == Health::Full) {
        setHealth(Health::Ok);
        log("SettingsStore: %s is written again", path.c_str());
      }
    } else if ((rc & 0xff) == SQLITE_FULL && currentHealth() != Health::Full) {
      setHealth(Health::Full);
      log("SettingsStore: the disk is full; %s keeps its last saved values", path.c_str());
    }
  }

  template <class Bind>
  bool write(const std::string& key, Bind bindValue) {
    changed();
    bool roomMade = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!writable()) return false;
      sqlite3_reset(setStmt);
      sqlite3_bind_text(setStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      bindValue(setStmt);
      int rc = sqlite3_step(setStmt);
      sqlite3_reset(setStmt);
      sqlite3_clear_bindings(setStmt);
      if (rc == SQLITE_DONE) {
        noteWrite(rc);
        return true;
      }
      if (!roomMade && makeRoom(rc)) {
        roomMade = true;
        continue;
      }
      noteWrite(rc);
      if ((rc & 0xff) == SQLITE_FULL || !recoverFrom(rc, "write")) return false;
    }
    return false;
  }

  bool writeBatch(const std::vector<Write>& values) {
    changed();
    bool roomMade = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!writable()) return false;
      int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      for (size_t i = 0; rc == SQLITE_OK && i < values.size(); ++i) {
        const Write& w = values[i];
        sqlite3_stmt* st = w.removes ? removeStmt : setStmt;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_STATIC);
        if (!w.removes && w.isInteger) sqlite3_bind_int64(st, 2, w.integer);
        if (!w.removes && !w.isInteger)
          sqlite3_bind_text(st, 2, w.text.data(), static_cast<int>(w.text.size()), SQLITE_STATIC);
        int step = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (step != SQLITE_DONE) rc = step;
      }
      if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) {
        noteWrite(rc);
        if (listener) {
          std::vector<Change> changes;
          changes.reserve(values.size());
          for (const Write& w : values) changes.push_back(changeOf(w));
          committed(changes);
        }
        return true;
      }
      if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      if (!roomMade && makeRoom(rc)) {
        roomMade = true;
        continue;
      }
      noteWrite(rc);
      if ((rc & 0xff) == SQLITE_FULL || !recoverFrom(rc, "write")) return false;
    }
    return false;
  }
};

SettingsStore::SettingsStore(const std::string& path, Checkpoints checkpoints, Durability durability)
    : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  impl_->checkpoints = checkpoints;
  impl_->durability = durability;
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  switch (acquireLock(path, impl_->lockKey, impl_->holder)) {
    case LockOutcome::Held:
      impl_->locked = true;
      break;
    case LockOutcome::Busy:
      impl_->openInUse();
      return;
    case LockOutcome::None:
      break;
  }
  impl_->open();
  if (impl_->db && !impl_->readOnly) impl_->startCheckpointer();
}

SettingsStore::~SettingsStore() {
  impl_->stopCheckpointer();
  if (impl_->db && !impl_->readOnly) {
    // Folds the log back into the main file so the store is one file while the game is closed.
    sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
}

void reopenStore(const std::string& path, SettingsStore::Durability durability) {
  context().install(std::make_unique<SettingsStore>(path, SettingsStore::kDefaultCheckpoints, durability));
}

std::unique_ptr<SettingsStore> openStoreInWritableDir() {
  return std::make_unique<SettingsStore>(context().files().writableDir() + "/settings.sqlite");
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  Impl::Value v = impl_->read(key);
  switch (v.kind) {
    case Impl::Kind::Text:
      return v.text;
    case Impl::Kind::Integer:
      return std::to_string(v.integer);
    default:
      return defaultValue;
  }
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  Impl::Value v = impl_->read(key);
  if (v.kind == Impl::Kind::Integer) return v.integer != 0;
  if (v.kind == Impl::Kind::Text) {
    if (v.text == "true" || v.text == "1") return true;
    if (v.text == "false" || v.text == "0") return false;
  }
  return defaultValue;
}

int64_t SettingsStore::getInt64(const std::string& key, int64_t defaultValue) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  Impl::Value v = impl_->read(key);
  if (v.kind == Impl::Kind::Integer) return v.integer;
  int64_t parsed = 0;
  if (v.kind == Impl::Kind::Text && parseInt64(v.text, parsed)) return parsed;
  return defaultValue;
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  if (impl_->transactionDepth > 0) {
    impl_->hold({key, false, false, value, 0});
    return;
  }
  const bool written = impl_->write(key, [&](sqlite3_stmt* st) {
    sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
  if (written && impl_->listener) impl_->committed({Change{key, Change::Kind::Text, value, 0}});
}

void SettingsStore::setBool(const std::string& key, bool value) { setInt64(key, value ? 1 : 0); }

void SettingsStore::setInt64(const std::string& key, int64_t value) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  if (impl_->transactionDepth > 0) {
    impl_->hold({key, false, true, "", value});
    return;
  }
  const bool written = impl_->write(key, [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 2, value); });
  if (written && impl_->listener) impl_->committed({Change{key, Change::Kind::Integer, "", value}});
}

bool SettingsStore::contains(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  return impl_->read(key).kind != Impl::Kind::Missing;
}

void SettingsStore::remove(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  if (impl_->transactionDepth > 0) {
    impl_->hold({key, true, false, "", 0});
    return;
  }
  impl_->changed();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!impl_->writable()) return;
    sqlite3_stmt* st = impl_->removeStmt;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) {
      if (impl_->listener) impl_->committed({Change{key, Change::Kind::Removed, "", 0}});
      return;
    }
    if (!impl_->recoverFrom(rc, "remove")) return;
  }
}

void SettingsStore::flush() {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  // Every set is its own committed transaction, so once it returned the value is in the log and
  // survives the process dying; there is nothing left to write here. What flushing adds is
  // keeping the log short: once it has grown, the checkpoint thread copies it back into the main
  // file (and syncs it to the disk) without holding up the caller.
  if (!impl_->db) return;
  if (impl_->logFrames >= kCheckpointFrames) impl_->requestCheckpoint();
}

bool SettingsStore::setStrings(const Batch& values) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  std::vector<Impl::Write> writes;
  writes.reserve(values.size());
  for (const auto& [key, value] : values) writes.push_back({key, !value, false, value.value_or(""), 0});
  if (impl_->transactionDepth > 0) {
    for (auto& w : writes) impl_->hold(std::move(w));
    return true;
  }
  return impl_->writeBatch(writes);
}

SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(store) {
  std::lock_guard<std::recursive_mutex> lock(store_.impl_->mutex);
  ++store_.impl_->transactionDepth;
}

SettingsStore::Transaction::~Transaction() {
  std::lock_guard<std::recursive_mutex> lock(store_.impl_->mutex);
  if (--store_.impl_->transactionDepth == 0) store_.impl_->writeHeld();
}

std::vector<std::string> SettingsStore::keys() {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  std::vector<std::string> out;
  if (!impl_->db) return out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(impl_->db, "SELECT DISTINCT key FROM settings ORDER BY key", -1, &st, nullptr) !=
      SQLITE_OK)
    return out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const void* p = sqlite3_column_blob(st, 0);
    int n = sqlite3_column_bytes(st, 0);
    out.emplace_back(p ? static_cast<const char*>(p) : "", p ? static_cast<size_t>(n) : 0);
  }
  sqlite3_finalize(st);
  if (impl_->held.empty()) return out;
  // Values held by an open transaction count as stored.
  std::set<std::string> merged(out.begin(), out.end());
  for (const auto& w : impl_->held) {
    if (w.removes) {
      merged.erase(w.key);
    } else {
      merged.insert(w.key);
    }
  }
  return {merged.begin(), merged.end()};
}

void SettingsStore::refuseWrites(const std::string& why) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  if (!impl_->refusedWhy.empty()) return;
  impl_->refusedWhy = why.empty() ? "writes refused" : why;
  impl_->toldRefused = false;
  if (impl_->db && !impl_->inUse) impl_->setHealth(Health::ReadOnly);
}

SettingsStore::Health SettingsStore::health() const { return impl_->currentHealth(); }

std::string SettingsStore::healthText() const {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  switch (impl_->currentHealth()) {
    case Health::Ok:
      return "";
    case Health::ReadOnly:
      if (!impl_->refusedWhy.empty()) return "Not saving: " + impl_->refusedWhy;
      return "Not saving: the save folder is read-only";
    case Health::Unavailable:
      return "Not saving: the save folder cannot be used";
    case Health::Full:
      return "Not saving: the disk is full (last save kept)";
    case Health::InUse:
      return "Not saving: another game is using this save folder";
    case Health::NotKept:
      return "Progress is not saved: the browser refuses to keep it";
  }
  return "";
}

const std::string& SettingsStore::path() const { return impl_->path; }

long SettingsStore::holderPid() const { return impl_->holder; }

SettingsStore::Claim::Claim(const std::string& path) {
  std::pair<dev_t, ino_t> key{};
  const LockOutcome outcome = acquireLock(path, key, holder_);
  held_ = outcome == LockOutcome::Held;
  elsewhere_ = outcome == LockOutcome::Busy;
  key_ = {static_cast<uint64_t>(key.first), static_cast<uint64_t>(key.second)};
}

SettingsStore::Claim::~Claim() {
  if (held_) releaseLock({static_cast<dev_t>(key_.first), static_cast<ino_t>(key_.second)});
}

std::optional<long> SettingsStore::heldByAnotherProcess(const std::string& path) {
  const int fd = ::open(lockPathOf(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<long> holder;
  std::pair<dev_t, ino_t> key;
  struct flock lock {};
  {
    std::lock_guard<std::mutex> guard(heldLocksMutex);
    if (!heldHere(fd, key) && lockWhole(fd, F_OFD_GETLK, lock) && lock.l_type != F_UNLCK)
      holder = readHolderPid(fd);
  }
  ::close(fd);
  return holder;
}

void SettingsStore::setCommitListener(CommitListener listener) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  impl_->listener = std::move(listener);
}

std::vector<SettingsStore::Change> SettingsStore::contents() {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  std::vector<Change> out;
  for (const std::string& key : keys()) {
    Impl::Value v = impl_->read(key);
    if (v.kind == Impl::Kind::Integer) {
      out.push_back({key, Change::Kind::Integer, "", v.integer});
    } else if (v.kind == Impl::Kind::Text) {
      out.push_back({key, Change::Kind::Text, v.text, 0});
    }
  }
  return out;
}

uint64_t SettingsStore::version() const { return impl_->version.load(std::memory_order_relaxed); }

}  // namespace ke
