#pragma once
// Every resource that could not be found or read is noted here (besides its log line), so that a
// shell run with strict resources can fail at the end instead of quietly showing empty sprites.
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/EngineContext.h"

namespace ke {

class MissingResources {
 public:
  // Logs "missing resource: <path> (<what>)" once per path and remembers it.
  void note(const std::string& path, const std::string& what = "");
  size_t count() const;
  std::vector<std::string> paths() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
};

}  // namespace ke
