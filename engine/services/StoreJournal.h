#pragma once
// A journal of a store's committed changes, kept where a write lasts the moment it returns (the
// browser's localStorage), for a store whose own file reaches lasting storage only later (the web
// build's store is copied into IndexedDB asynchronously). Each commit is one entry under its own
// name, numbered in commit order; at start every entry left is replayed into the store in that
// order, so a change whose set returned is never lost to a closed tab or a killed browser, however
// far the copy had got. Once a copy holds everything up to an entry, the entries up to it go.
//
// When the journal would grow long (the copy never catches up: a browser that refuses IndexedDB)
// or a write is refused (its storage is full), the journal is folded into one snapshot of the
// whole store, which replays to the same store; only when that is refused too are the changes not
// kept, and the store is told so (SettingsStore::Health::NotKept).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/SettingsStore.h"

namespace ke {

// Named texts that last once put (localStorage). put() is false when the text is refused.
class JournalSlots {
 public:
  virtual ~JournalSlots() = default;
  virtual bool put(const std::string& name, const std::string& text) = 0;
  virtual std::optional<std::string> get(const std::string& name) = 0;
  virtual void remove(const std::string& name) = 0;
  // Every name held that starts with `prefix`.
  virtual std::vector<std::string> names(const std::string& prefix) = 0;
};

class StoreJournal {
 public:
  // Entries fold into a snapshot once there are more than this.
  static constexpr size_t kMostEntries = 256;

  StoreJournal(JournalSlots& slots, std::string prefix);

  // Replays every entry into `store` in commit order (a damaged entry is logged and skipped) and
  // returns how many were applied. Call before the store's commit listener is this journal's.
  size_t replayInto(SettingsStore& store);
  // Keeps `changes` (the store's commit listener): false when they are not kept.
  bool append(const std::vector<SettingsStore::Change>& changes, SettingsStore& store);
  // The number of the newest entry (0: none yet).
  uint64_t newest() const { return newest_; }
  // Drops the entries up to `entry`, now held by the store's lasting copy.
  void dropThrough(uint64_t entry);
  size_t entries();

  // An entry's text and back (nullopt: damaged). A snapshot entry replaces the whole store.
  static std::string encode(const std::vector<SettingsStore::Change>& changes, bool snapshot);
  static std::optional<std::vector<SettingsStore::Change>> decode(const std::string& text, bool& snapshot);

 private:
  std::string nameOf(uint64_t entry) const;
  std::vector<uint64_t> numbers();
  bool writeSnapshot(SettingsStore& store);

  JournalSlots& slots_;
  std::string prefix_;
  uint64_t newest_ = 0;
  size_t count_ = 0;
  bool incomplete_ = false;  // a change was refused: the entries lack it until a snapshot is kept
};

}  // namespace ke
