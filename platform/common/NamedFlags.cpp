#include "NamedFlags.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace platform {

std::optional<std::string> NamedFlags::get(const std::string& name) const {
  auto it = extra.find(name);
  if (it == extra.end()) return std::nullopt;
  return it->second;
}

int NamedFlags::getInt(const std::string& name, int fallback) const {
  auto v = get(name);
  if (!v) return fallback;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  if (end == v->c_str() || *end != '\0') {
    ke::log("%s: --%s wants a whole number, not \"%s\"; using %d", shellName_, name.c_str(), v->c_str(),
            fallback);
    return fallback;
  }
  return static_cast<int>(n);
}

}  // namespace platform
