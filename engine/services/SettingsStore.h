#pragma once
// The key-value settings store: one flat namespace of text keys whose values are texts, booleans
// or 64-bit integers. Backed by one SQLite file (WAL) in the writable folder. Every set is
// committed before it returns, so a value survives the process being killed at any moment after
// that; flush() keeps the write-ahead log short (a thread of the store copies it back into the
// main file and syncs the disk, off the caller's thread; without threads the writer does it). A corrupt or
// unreadable file is moved aside under a timestamped name and a fresh store is opened, with one log line; so
// is a file of another program (other tables under our name). A store the process may not write (a read-only
// folder) is opened read-only and keeps what it holds. A full disk fails the write that hit it and
// keeps the previous value; the store recovers by itself once a write succeeds again.
//
// One writer per store file: a store holds a lock (a lock file beside it, "<file>.lock", holding
// the process id) while it lives. Every store of one process on one file shares it (tests and
// tools open several); a store of a second process finds it held, reads what is saved and writes
// nothing (Health::InUse), so two games never undo each other's saves.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/EngineContext.h"

namespace ke {

class SettingsStore {
 public:
  // Whether saving works. Shells show anything but Ok to the player.
  enum class Health {
    Ok,
    ReadOnly,     // the file is read but nothing is written (read-only folder, refused writes)
    Unavailable,  // no store could be opened: nothing is kept
    Full,         // the last write failed for want of disk space; the previous values stay
    InUse,        // another process holds the store's lock: read, never written
    NotKept,      // written, but the copy that outlives the process refused it (a browser's storage)
  };

  // One committed change: a key set to a text or an integer, or removed.
  struct Change {
    enum class Kind { Text, Integer, Removed };
    std::string key;
    Kind kind = Kind::Text;
    std::string text;
    int64_t integer = 0;
    bool operator==(const Change&) const = default;
  };
  // Told every change the moment it is committed, in commit order, a transaction's changes in one
  // call (a build whose file reaches lasting storage only later keeps them where a write lasts at
  // once: the web shell's journal). False: the changes will not outlive the process, and health()
  // says NotKept until a later call returns true. Null removes it.
  using CommitListener = std::function<bool(const std::vector<Change>& changes)>;
  void setCommitListener(CommitListener listener);
  // Every value, in key order, as it is stored (a text or an integer).
  std::vector<Change> contents();

  // Who copies the write-ahead log back into the main file: a thread of the store's own, or the
  // writer itself once the log has grown, on one connection that keeps the log's index in its own
  // memory (exclusive locking: no other connection, not even a reader, shares the file while it is
  // open). A build without threads (the web) has only the second.
  enum class Checkpoints { OnThread, Inline };
#ifdef __EMSCRIPTEN__
  static constexpr Checkpoints kDefaultCheckpoints = Checkpoints::Inline;
#else
  static constexpr Checkpoints kDefaultCheckpoints = Checkpoints::OnThread;
#endif

  // What a committed value outlives. PowerCut: a killed process, and a power cut apart from the
  // newest commits (the disk is synced whenever the log is copied back into the file). ProcessKill:
  // a killed process only; the disk is never synced, so a power cut may damage the file - for a
  // folder that is thrown away after its run (the balance lab's games), never for a player's game.
  enum class Durability { PowerCut, ProcessKill };

  explicit SettingsStore(const std::string& path, Checkpoints checkpoints = kDefaultCheckpoints,
                         Durability durability = Durability::PowerCut);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  std::string getString(const std::string& key, const std::string& defaultValue = "");
  bool getBool(const std::string& key, bool defaultValue = false);
  int64_t getInt64(const std::string& key, int64_t defaultValue = 0);
  // An int getter for callers that store 32-bit values.
  int getInt(const std::string& key, int defaultValue = 0) {
    return static_cast<int>(getInt64(key, defaultValue));
  }

  void setString(const std::string& key, const std::string& value);
  void setBool(const std::string& key, bool value);
  void setInt64(const std::string& key, int64_t value);
  void setInt(const std::string& key, int value) { setInt64(key, value); }

  bool contains(const std::string& key);
  void remove(const std::string& key);
  void flush();

  // Writes every value (nullopt removes the key) in one transaction: after a crash, a full disk
  // or any failure either all of them are stored or none. False when nothing was written.
  using Batch = std::vector<std::pair<std::string, std::optional<std::string>>>;
  bool setStrings(const Batch& values);

  // While one lives, sets and removes are held back and written in one transaction when the
  // outermost ends (all of them or none, as setStrings). Reads meanwhile see the held values. A
  // value is only safe from a crash once the transaction has ended; one commit instead of one per
  // value is what makes a burst of saves cheap.
  class Transaction {
   public:
    explicit Transaction(SettingsStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    SettingsStore& store_;
  };
  // Every key in the store, in key order.
  std::vector<std::string> keys();

  // From now on every write is refused (logged once, with `why`), the file stays as it is. The
  // game uses this when the values it finds were written under other secrets.
  void refuseWrites(const std::string& why);
  Health health() const;
  // One short line for the player when health() is not Ok ("" when it is); the log has the path.
  std::string healthText() const;

  const std::string& path() const;

  // For Health::InUse: the process that holds the lock (0 when it cannot be told).
  long holderPid() const;
  // The process other than this one that holds the lock of the store file at `path` now (0 when
  // it cannot be told which), or nothing when no other process does. Takes no lock itself.
  static std::optional<long> heldByAnotherProcess(const std::string& path);

  // The lock of the store file at `path` without the store, for work on the folder before a store
  // is opened (emptying it): a store this process opens meanwhile shares it.
  class Claim {
   public:
    explicit Claim(const std::string& path);
    ~Claim();
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    // False when another process holds the lock (holder() is its pid, 0 when unknown) or no lock
    // can be had in that folder.
    bool held() const { return held_; }
    bool heldElsewhere() const { return elsewhere_; }
    long holder() const { return holder_; }

   private:
    bool held_ = false;
    bool elsewhere_ = false;
    long holder_ = 0;
    std::pair<uint64_t, uint64_t> key_{};
  };

  // Changes whenever a value of this store may have changed (a set, a remove, a fresh store after
  // damage) and is never the same for two stores of one process, so a caller may keep a value it
  // read until this moves. Writes by other processes are not seen: the game's store has one writer.
  uint64_t version() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The context's store (ke::context().store()) is opened on first use in the writable folder by
// this maker. reopenStore closes it and opens the store at `path` instead (tests; --data-dir).
std::unique_ptr<SettingsStore> openStoreInWritableDir();
void reopenStore(const std::string& path,
                 SettingsStore::Durability durability = SettingsStore::Durability::PowerCut);

}  // namespace ke
