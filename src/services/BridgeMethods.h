#pragma once
// Every static method of the platform class that the game's bridge calls, in one table: its Java
// name, its type signature and the answer the game takes when the platform has no such method
// (nothing, false, 0 or the empty text). CommonFunction calls by these names, the simulated
// platform answers under them, and the tests and the shell check name methods through them. The
// table is declared to the engine's bridge, so a call or an answer of a method it does not list
// (a mistyped name or signature) stops debug builds and tests; a release build logs it once.
//
// A new bridge method: one row here, then the operation in CommonFunction and, if the desktop
// shows something for it, its answer in the simulated platform.
#include <optional>
#include <string>
#include <vector>

#include "engine/services/PlatformBridge.h"

class BridgeMethods {
 public:
  static constexpr const char* kClassPath = "com/pellvane/gameengine/CommonFunction";

  // The whole table, in the order of the platform class.
  static const std::vector<ke::BridgeMethodInfo>& all();
  // The row of a method, or null when the table does not list it.
  static const ke::BridgeMethodInfo* find(const std::string& name);
  // Declares the table to the bridge (once; later calls cost a lookup).
  static void declare(ke::PlatformBridge& bridge);

  // The platform's side of a listed method, registered under the table's signature (the
  // simulated platform, test fixtures). An unlisted name is refused by the bridge.
  static void answer(ke::PlatformBridge& bridge, const std::string& name, ke::BridgeMethod fn);
  // Calls a listed method under the table's signature, as the game's bridge would.
  static std::optional<ke::BridgeValue> call(ke::PlatformBridge& bridge, const std::string& name,
                                             const ke::BridgeArgs& args = {});
  // True when the arguments fit the parameters of a signature: a text for "Ljava/lang/String;",
  // an int for "I", a bool for "Z", a float for "F", a long for "J", in order and no more.
  static bool argumentsFit(const std::string& signature, const ke::BridgeArgs& args);
  // The type letter of a signature's result ('V', 'Z', 'I', 'J', 'F', or 'L' for a text).
  static char resultKind(const std::string& signature);
};
