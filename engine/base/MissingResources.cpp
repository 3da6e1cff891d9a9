/*
 * Keeps a mutex-guarded list of distinct missing paths in the order they were first noted.
 */
#include "engine/base/MissingResources.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace ke {

void MissingResources::note(const std::string& path, const std::string& what) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the path is compared, so a repeat with a different what is dropped too.
  if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return;
  paths_.push_back(path);
  if (what.empty()) {
    log("missing resource: %s", path.c_str());
  } else {
    log("missing resource: %s (%s)", path.c_str(), what.c_str());
  }
}

size_t MissingResources::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paths_.size();
}

std::vector<std::string> MissingResources::paths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, so the caller can walk it while other threads add paths.
  return paths_;
}

void MissingResources::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  paths_.clear();
}

}  // namespace ke
