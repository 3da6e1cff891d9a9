#include "engine/services/PlatformBridge.h"

#include <atomic>

#include "engine/base/Assert.h"

namespace ke {

namespace {
// Enough history for a test or a debugging session; the oldest half goes when it is full, so a
// long-running game does not grow without end.
constexpr size_t kMaxRecorded = 4096;

uint64_t nextGeneration() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}
}  // namespace

PlatformBridge::PlatformBridge() : generation_(nextGeneration()) {}

void PlatformBridge::changed() { generation_ = nextGeneration(); }

void PlatformBridge::registerMethod(const std::string& classPath, const std::string& method,
                                    const std::string& signature, BridgeMethod fn) {
  if (!listed(classPath, method, signature)) return;
  methods_[{classPath, method, signature}] =
      fn ? std::make_shared<const BridgeMethod>(std::move(fn)) : nullptr;
  changed();
}

void PlatformBridge::unregisterAll() {
  methods_.clear();
  changed();
}

bool PlatformBridge::hasMethod(const std::string& classPath, const std::string& method,
                               const std::string& signature) const {
  return methods_.count({classPath, method, signature}) != 0;
}

void PlatformBridge::record(const std::string& classPath, const std::string& method,
                            const std::string& signature, const BridgeArgs& args) {
  if (!recording_) return;
  if (recorded_.size() >= kMaxRecorded)
    recorded_.erase(recorded_.begin(), recorded_.begin() + kMaxRecorded / 2);
  recorded_.push_back({classPath, method, signature, args});
}

std::optional<BridgeValue> PlatformBridge::call(const std::string& classPath, const std::string& method,
                                                const std::string& signature, const BridgeArgs& args) {
  CallCache once;
  return call(classPath, method, signature, args, once);
}

std::optional<BridgeValue> PlatformBridge::call(const std::string& classPath, const std::string& method,
                                                const std::string& signature, const BridgeArgs& args,
                                                CallCache& cache) {
  record(classPath, method, signature, args);
  return invoke(classPath, method, signature, args, cache);
}

std::optional<BridgeValue> PlatformBridge::invoke(const std::string& classPath, const std::string& method,
                                                  const std::string& signature, const BridgeArgs& args,
                                                  CallCache& cache) {
  // A call made with the cache of a method that is running (the method calls itself) looks up
  // afresh: the cache's reference is lent to the running method.
  if (cache.running) {
    CallCache own;
    return invoke(classPath, method, signature, args, own);
  }
  if (cache.generation != generation_) {
    cache.generation = generation_;
    cache.listed = listed(classPath, method, signature);
    auto it = cache.listed ? methods_.find({classPath, method, signature}) : methods_.end();
    cache.method = it == methods_.end() ? nullptr : it->second;
  }
  if (!cache.listed || !cache.method) return std::nullopt;
  // The method runs on the cache's reference, moved rather than copied (a copy counts atomically,
  // and the main screen calls a few methods every frame), so that it may register or unregister
  // methods while it runs; the reference goes back unless the methods changed meanwhile.
  std::shared_ptr<const BridgeMethod> fn = std::move(cache.method);
  const uint64_t before = generation_;
  cache.running = true;
  std::optional<BridgeValue> answer = (*fn)(args);
  cache.running = false;
  if (generation_ == before) {
    cache.method = std::move(fn);
  } else {
    cache.generation = 0;  // stale: looked up again next time
  }
  return answer;
}

void PlatformBridge::declareClass(const std::string& classPath,
                                  const std::vector<BridgeMethodInfo>& methods) {
  auto& list = declared_[classPath];
  list.clear();
  for (const auto& m : methods) list[m.name] = m;
  changed();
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
