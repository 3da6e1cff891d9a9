#pragma once
// The device identifiers the service has issued, kept in a file (one number a line) so that a
// device keeps its identifier across restarts of the service.
#include <mutex>
#include <set>
#include <string>

class DeviceRegistry {
 public:
  // An empty path keeps the identifiers in memory only.
  explicit DeviceRegistry(std::string path);

  // The identifier the device should keep: `claimed` when this service issued it, else a new one.
  // `issued` tells which of the two happened.
  int identify(long long claimed, bool& issued);
  size_t size() const;

 private:
  void load();
  bool save() const;

  std::string path_;
  mutable std::mutex mutex_;
  std::set<int> ids_;
};
