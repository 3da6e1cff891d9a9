#include "engine/services/PlatformBridge.h"

namespace ke {

namespace {
// Enough history for a test or a debugging session; the oldest half goes when it is full, so a
// long-running game does not grow without end.
constexpr size_t kMaxRecorded = 4096;
}  // namespace

void PlatformBridge::registerMethod(const std::string& classPath, const std::string& method,
                                    const std::string& signature, BridgeMethod fn) {
  methods_[{classPath, method, signature}] = std::move(fn);
}

void PlatformBridge::unregisterAll() { methods_.clear(); }

bool PlatformBridge::hasMethod(const std::string& classPath, const std::string& method,
                               const std::string& signature) const {
  return methods_.count({classPath, method, signature}) != 0;
}

std::optional<BridgeValue> PlatformBridge::call(const std::string& classPath, const std::string& method,
                                                const std::string& signature, const BridgeArgs& args) {
  if (recorded_.size() >= kMaxRecorded)
    recorded_.erase(recorded_.begin(), recorded_.begin() + kMaxRecorded / 2);
  recorded_.push_back({classPath, method, signature, args});
  auto it = methods_.find({classPath, method, signature});
  if (it == methods_.end() || !it->second) return std::nullopt;
  // Copied so that a method may register or unregister methods while it runs.
  BridgeMethod fn = it->second;
  return fn(args);
}

}  // namespace ke
