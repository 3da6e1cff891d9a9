// The JSON reader takes the ad service's answers and imported saved-game files: any text must
// parse or be refused without a crash, and every typed read of what parsed must agree with itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/Json.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void walk(const ke::JsonValue& v, int depth) {
  check(v.isPresent());
  (void)v.asString();
  (void)v.asBool();
  if (auto i = v.asInt()) check(v.isInteger());
  if (auto d = v.asDouble()) check(v.isNumber());
  if (v.isInteger()) check(v.asDouble().has_value());
  if (depth > 64) return;
  if (v.isObject()) {
    for (const std::string& name : v.memberNames()) {
      check(v.hasMember(name));
      walk(v.member(name), depth + 1);
      (void)v.getString(name);
      (void)v.getInt(name);
    }
  } else if (v.isArray()) {
    for (size_t i = 0; i < v.size(); ++i) walk(v.at(i), depth + 1);
    check(!v.at(v.size()).isPresent());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto doc = ke::JsonDocument::parse(text)) walk(doc->root(), 0);
  return 0;
}
