#include "persistence/PersistenceConfig.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace {

struct Secrets {
  std::string key;
  std::string sentinel;
};

bool usable(const std::string& s) {
  if (s.empty() || s.size() > 16) return false;
  for (unsigned char c : s) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

std::string fromEnvironment(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr) return fallback;
  if (!usable(v)) {
    ke::log("persistence: %s is not 1-16 printable ASCII characters; using the built-in value", name);
    return fallback;
  }
  return v;
}

Secrets& secrets() {
  static Secrets s{fromEnvironment("KESTRUNE_STORE_KEY", "qT4wMz8kLr2"),
                   fromEnvironment("KESTRUNE_STORE_SENTINEL", "<no-value/>")};
  return s;
}

}  // namespace

const std::string& persistenceStoreKey() { return secrets().key; }

const std::string& persistenceMissingSentinel() { return secrets().sentinel; }

void setPersistenceSecrets(const std::string& storeKey, const std::string& missingSentinel) {
  if (!usable(storeKey) || !usable(missingSentinel) || storeKey == missingSentinel) {
    ke::log("persistence: refused a store key or sentinel that is not 1-16 printable ASCII characters");
    return;
  }
  secrets().key = storeKey;
  secrets().sentinel = missingSentinel;
}
