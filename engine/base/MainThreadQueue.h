#pragma once
// Work posted from any thread (HTTP completions, platform callbacks) and run on the main thread
// at the start of the next frame, in the order it was posted.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/base/EngineContext.h"

namespace ke {

class MainThreadQueue {
 public:
  void post(std::function<void()> fn);
  // Runs everything posted before the call; work posted while draining waits for the next drain.
  void drain();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace ke
