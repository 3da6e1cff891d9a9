#include "engine/services/PlatformBridge.h"

#include "engine/base/Assert.h"

namespace ke {

namespace {
// Enough history for a test or a debugging session; the oldest half goes when it is full, so a
// long-running game does not grow without end.
constexpr size_t kMaxRecorded = 4096;
}  // namespace

void PlatformBridge::registerMethod(const std::string& classPath, const std::string& method,
                                    const std::string& signature, BridgeMethod fn) {
  if (!listed(classPath, method, signature)) return;
  methods_[{classPath, method, signature}] = std::move(fn);
}

void PlatformBridge::unregisterAll() { methods_.clear(); }

bool PlatformBridge::hasMethod(const std::string& classPath, const std::string& method,
                               const std::string& signature) const {
  return methods_.count({classPath, method, signature}) != 0;
}

std::optional<BridgeValue> PlatformBridge::call(const std::string& classPath, const std::string& method,
                                                const std::string& signature, const BridgeArgs& args) {
  if (recording_) {
    if (recorded_.size() >= kMaxRecorded)
      recorded_.erase(recorded_.begin(), recorded_.begin() + kMaxRecorded / 2);
    recorded_.push_back({classPath, method, signature, args});
  }
  if (!listed(classPath, method, signature)) return std::nullopt;
  auto it = methods_.find({classPath, method, signature});
  if (it == methods_.end() || !it->second) return std::nullopt;
  // Copied so that a method may register or unregister methods while it runs.
  BridgeMethod fn = it->second;
  return fn(args);
}

void PlatformBridge::declareClass(const std::string& classPath,
                                  const std::vector<BridgeMethodInfo>& methods) {
  auto& list = declared_[classPath];
  list.clear();
  for (const auto& m : methods) list[m.name] = m;
}

const BridgeMethodInfo* PlatformBridge::declaredMethod(const std::string& classPath,
                                                       const std::string& method) const {
  auto cls = declared_.find(classPath);
  if (cls == declared_.end()) return nullptr;
  auto it = cls->second.find(method);
  return it == cls->second.end() ? nullptr : &it->second;
}

bool PlatformBridge::listed(const std::string& classPath, const std::string& method,
                            const std::string& signature) {
  auto cls = declared_.find(classPath);
  if (cls == declared_.end()) return true;
  auto it = cls->second.find(method);
  if (it != cls->second.end() && it->second.signature == signature) return true;
  if (reported_.insert({classPath, method, signature}).second) {
    KE_ASSERT(false, "PlatformBridge: %s %s is not a method of %s%s%s", method.c_str(), signature.c_str(),
              classPath.c_str(), it == cls->second.end() ? "" : "; its signature is ",
              it == cls->second.end() ? "" : it->second.signature.c_str());
  }
  return false;
}

}  // namespace ke
