#include "engine/services/SettingsStore.h"

#include <sqlite3.h>

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace ke {

namespace {

// A corrupt database shows itself through these codes; anything else (a full disk, a busy lock)
// is a passing trouble and never a reason to move the user's file away.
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

constexpr int kCheckpointFrames = 256;
constexpr int kRestartFrames = 4096;

bool parseInt64(const std::string& text, int64_t& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  if (begin < end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && ptr != begin;
}

}  // namespace

struct SettingsStore::Impl {
  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt* getStmt = nullptr;
  sqlite3_stmt* setStmt = nullptr;
  sqlite3_stmt* removeStmt = nullptr;
  std::recursive_mutex mutex;
  bool recovering = false;
  std::atomic<int> logFrames{0};  // pages in the write-ahead log, as last reported by SQLite

  // Copying the log back into the main file syncs the disk, which takes milliseconds; a thread of
  // the store's own does it on its own connection, so a save never waits for the disk.
  std::thread checkpointer;
  std::mutex checkpointMutex;
  std::condition_variable checkpointWanted;
  bool checkpointRequested = false;
  bool stopping = false;

  ~Impl() {
    stopCheckpointer();
    close();
  }

  void requestCheckpoint() {
    {
      std::lock_guard<std::mutex> lock(checkpointMutex);
      if (checkpointRequested) return;
      checkpointRequested = true;
    }
    checkpointWanted.notify_one();
  }

  void startCheckpointer() {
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
        // A fresh connection learns that the file is in WAL mode from its first read.
        sqlite3_exec(own, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        // Passive: copies what it can while saves go on. Only when saves come so fast that the
        // log never gets fully copied (it can then not start over and keeps growing) does it
        // make the writer wait for one complete copy.
        int mode = logFrames >= kRestartFrames ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE;
        sqlite3_wal_checkpoint_v2(own, nullptr, mode, nullptr, nullptr);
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
  // the store is ready).
  int tryOpen() {
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_busy_timeout(db, 2000);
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
    sqlite3_extended_result_codes(db, 1);
    // WAL with NORMAL sync: a committed transaction is in the log before the commit returns, so a
    // killed process never loses it; only a power cut may lose the newest commits.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "PRAGMA journal_size_limit=1048576;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = checkIntegrity();
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key=?1", -1, &getStmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &setStmt,
                            nullptr);
    if (rc != SQLITE_OK) return rc;
    return sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key=?1", -1, &removeStmt, nullptr);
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
    close();
    if (isCorruption(rc) || rc == SQLITE_CANTOPEN) {
      moveAsideAndReopen(rc);
      return;
    }
    log("SettingsStore: cannot open %s (%s); settings will not be kept", path.c_str(), sqlite3_errstr(rc));
  }

  // Keeps the damaged file (and its log) under a timestamped name and starts a fresh store.
  void moveAsideAndReopen(int why) {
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
      log("SettingsStore: store %s unreadable (%s) and no fresh store could be opened (%s)", path.c_str(),
          sqlite3_errstr(why), sqlite3_errstr(rc));
      return;
    }
    if (moved) {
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

  template <class Bind>
  void write(const std::string& key, Bind bindValue) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!db) return;
      sqlite3_reset(setStmt);
      sqlite3_bind_text(setStmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      bindValue(setStmt);
      int rc = sqlite3_step(setStmt);
      sqlite3_reset(setStmt);
      sqlite3_clear_bindings(setStmt);
      if (rc == SQLITE_DONE) return;
      if (!recoverFrom(rc, "write")) return;
    }
  }
};

SettingsStore::SettingsStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  impl_->open();
  if (impl_->db) impl_->startCheckpointer();
}

SettingsStore::~SettingsStore() {
  impl_->stopCheckpointer();
  if (impl_->db) {
    // Folds the log back into the main file so the store is one file while the game is closed.
    sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
}

void reopenStore(const std::string& path) { context().install(std::make_unique<SettingsStore>(path)); }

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
  impl_->write(key, [&](sqlite3_stmt* st) {
    sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

void SettingsStore::setBool(const std::string& key, bool value) { setInt64(key, value ? 1 : 0); }

void SettingsStore::setInt64(const std::string& key, int64_t value) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  impl_->write(key, [&](sqlite3_stmt* st) { sqlite3_bind_int64(st, 2, value); });
}

bool SettingsStore::contains(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  return impl_->read(key).kind != Impl::Kind::Missing;
}

void SettingsStore::remove(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!impl_->db) return;
    sqlite3_stmt* st = impl_->removeStmt;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) return;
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

const std::string& SettingsStore::path() const { return impl_->path; }

}  // namespace ke
