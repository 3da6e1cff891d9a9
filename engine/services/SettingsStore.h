#pragma once
// The key-value settings store: one flat namespace of text keys whose values are texts, booleans
// or 64-bit integers. Backed by one SQLite file (WAL) in the writable folder. Every set is
// committed before it returns, so a value survives the process being killed at any moment after
// that; flush() keeps the write-ahead log short (a thread of the store copies it back into the
// main file and syncs the disk, off the caller's thread). A corrupt or unreadable file is moved
// aside under a timestamped name and a fresh store is opened, with one log line.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/EngineContext.h"

namespace ke {

class SettingsStore {
 public:
  explicit SettingsStore(const std::string& path);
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

  const std::string& path() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The context's store (ke::context().store()) is opened on first use in the writable folder by
// this maker. reopenStore closes it and opens the store at `path` instead (tests; --data-dir).
std::unique_ptr<SettingsStore> openStoreInWritableDir();
void reopenStore(const std::string& path);

}  // namespace ke
