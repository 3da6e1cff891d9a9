#pragma once
// The platform side of the native bridge: static methods of the shell's classes, registered by
// class path, method name and type signature ("com/x/Y", "isTablet", "()Z"). Calling a method
// that is not registered is not an error: it returns nothing and the caller uses its default.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/base/EngineContext.h"

namespace ke {

using BridgeValue = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string>;
using BridgeArgs = std::vector<BridgeValue>;
using BridgeMethod = std::function<BridgeValue(const BridgeArgs&)>;

struct BridgeCall {
  std::string classPath, method, signature;
  BridgeArgs args;
};

class PlatformBridge {
 public:
  void registerMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                      BridgeMethod fn);
  void unregisterAll();
  bool hasMethod(const std::string& classPath, const std::string& method, const std::string& signature) const;

  // nullopt when no such method is registered; the call is recorded either way.
  std::optional<BridgeValue> call(const std::string& classPath, const std::string& method,
                                  const std::string& signature, const BridgeArgs& args);

  // Every call made, registered or not, for tests; bounded, oldest dropped first.
  const std::vector<BridgeCall>& recordedCalls() const { return recorded_; }
  void clearRecordedCalls() { recorded_.clear(); }

 private:
  std::map<std::tuple<std::string, std::string, std::string>, BridgeMethod> methods_;
  std::vector<BridgeCall> recorded_;
};

}  // namespace ke
