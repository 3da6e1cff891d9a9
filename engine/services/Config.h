#pragma once
// Configuration values: identifiers, addresses and credentials that belong to a build or an
// installation rather than to the code. Each value has a default given where it is defined; a
// key=value file in the writable folder (kestrune.conf) overrides defaults, and environment
// variables (KESTRUNE_ + the key in upper case, other characters as '_': "service.host" ->
// KESTRUNE_SERVICE_HOST) override the file. Values are never written to the log: some are
// secrets.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/EngineContext.h"

namespace ke {

class Config {
 public:
  // Defines a key with its default. Defining a key again replaces the default only.
  void define(const std::string& key, const std::string& defaultValue);
  bool isDefined(const std::string& key) const;
  std::vector<std::string> keys() const;

  // The effective value: environment, then file, then default; "" for an unknown key.
  std::string get(const std::string& key) const;
  // The value read as a decimal integer, or `fallback` when it is not one.
  int64_t getInt(const std::string& key, int64_t fallback = 0) const;
  bool getBool(const std::string& key, bool fallback = false) const;

  // Reads key=value lines ('#' starts a comment line; spaces around key and value are dropped).
  // Malformed lines are skipped with a log line that names the line number, never its content.
  // A missing file is not an error. Only a regular file of at most 64 KiB is read (a pipe or a
  // device is refused unread, with a log line). Replaces what an earlier file gave.
  void loadFile(const std::string& path);
  // loadFile(ke::context().files().writableDir() + "/kestrune.conf").
  void loadDefaultFile();
  // Takes precedence over everything (tests; a shell flag).
  void setOverride(const std::string& key, const std::string& value);
  void clearOverrides();

  static std::string environmentName(const std::string& key);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fromFile_;
  std::map<std::string, std::string> overrides_;
};

}  // namespace ke
