#pragma once
// The platform side of the native bridge: static methods of the shell's classes, registered by
// class path, method name and type signature ("com/x/Y", "isTablet", "()Z"). Calling a method
// that is not registered is not an error: it returns nothing and the caller uses its default.
// A class may be declared with the list of its methods; from then on, registering or calling a
// method of that class the list lacks (a mistyped name or signature) is a programming error: it
// stops debug builds and tests, and a release build logs it once and answers nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/base/EngineContext.h"

namespace ke {

using BridgeValue = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string>;
using BridgeArgs = std::vector<BridgeValue>;
using BridgeMethod = std::function<BridgeValue(const BridgeArgs&)>;

// One method of a declared class, with the answer its callers take when no platform has it.
struct BridgeMethodInfo {
  std::string name, signature;
  BridgeValue fallback;
};

struct BridgeCall {
  std::string classPath, method, signature;
  BridgeArgs args;
};

class PlatformBridge {
 public:
  PlatformBridge();

  void registerMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                      BridgeMethod fn);
  void unregisterAll();
  bool hasMethod(const std::string& classPath, const std::string& method, const std::string& signature) const;

  // Lists every method of a class (replacing an earlier list of it).
  void declareClass(const std::string& classPath, const std::vector<BridgeMethodInfo>& methods);
  bool isDeclared(std::string_view classPath) const { return declared_.find(classPath) != declared_.end(); }
  // The listed method of that name, or null (also for a class that was never declared).
  const BridgeMethodInfo* declaredMethod(const std::string& classPath, const std::string& method) const;

  // nullopt when no such method is registered; the call is recorded either way (while recording).
  std::optional<BridgeValue> call(const std::string& classPath, const std::string& method,
                                  const std::string& signature, const BridgeArgs& args);

  // What a call found, kept by a caller that makes the same call over and over (the main screen
  // places its ad slots every frame) so that the next one skips the lookups. It goes stale when
  // any method is registered, unregistered or declared, and never fits another bridge.
  struct CallCache {
    uint64_t generation = 0;
    bool listed = false;
    std::shared_ptr<const BridgeMethod> method;
    bool running = false;  // its method is running (and holds the reference)
  };
  // The same as the call above, looking the method up only when `cache` is stale.
  std::optional<BridgeValue> call(const std::string& classPath, const std::string& method,
                                  const std::string& signature, const BridgeArgs& args, CallCache& cache);
  // Whether `cache` was filled by this bridge with nothing registered, unregistered or declared
  // since: what the caller checked before that call (the class declared, say) still holds.
  bool isCurrent(const CallCache& cache) const { return cache.generation == generation_; }

  // Every call made, registered or not, for tests; bounded, oldest dropped first.
  const std::vector<BridgeCall>& recordedCalls() const { return recorded_; }
  void clearRecordedCalls() { recorded_.clear(); }
  // On from the start, for tests. The shells turn it off: nobody reads the calls there, and the
  // main screen makes several every frame, each copied into the history.
  void setRecording(bool on) {
    recording_ = on;
    if (!on) recorded_.clear();
  }

 private:
  // False (after one failed check per method) when the class is declared and lacks the method.
  bool listed(const std::string& classPath, const std::string& method, const std::string& signature);

  void changed();
  std::optional<BridgeValue> invoke(const std::string& classPath, const std::string& method,
                                    const std::string& signature, const BridgeArgs& args, CallCache& cache);
  void record(const std::string& classPath, const std::string& method, const std::string& signature,
              const BridgeArgs& args);

  std::map<std::tuple<std::string, std::string, std::string>, std::shared_ptr<const BridgeMethod>> methods_;
  std::map<std::string, std::map<std::string, BridgeMethodInfo>, std::less<>> declared_;
  // Moves on every change of the methods above; unique across the bridges of a process.
  uint64_t generation_ = 0;
  std::set<std::tuple<std::string, std::string, std::string>> reported_;
  std::vector<BridgeCall> recorded_;
  bool recording_ = true;
};

}  // namespace ke
