#include "persistence/PersistenceConfig.h"

#include "engine/base/Log.h"
#include "engine/services/Config.h"

namespace {

// Configuration keys (environment: KESTRUNE_STORE_KEY, KESTRUNE_STORE_SENTINEL).
constexpr const char* kKeyName = "store.key";
constexpr const char* kSentinelName = "store.sentinel";
constexpr const char* kDefaultKey = "qT4wMz8kLr2";
constexpr const char* kDefaultSentinel = "<no-value/>";

struct Secrets {
  std::string key;
  std::string sentinel;
  bool fixed = false;  // set through setPersistenceSecrets; the configuration is no longer read
  bool toldKey = false, toldSentinel = false;
};

bool usable(const std::string& s) {
  if (s.empty() || s.size() > 16) return false;
  for (unsigned char c : s) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

std::string configured(const char* name, const char* fallback, bool& told) {
  ke::Config& config = ke::context().config();
  if (!config.isDefined(name)) config.define(name, fallback);
  std::string v = config.get(name);
  if (usable(v)) return v;
  if (!told) {
    told = true;
    ke::log("persistence: the configured %s is not 1-16 printable ASCII characters; using the built-in one",
            name);
  }
  return fallback;
}

Secrets& secrets() {
  static Secrets s;
  if (!s.fixed) {
    std::string key = configured(kKeyName, kDefaultKey, s.toldKey);
    std::string sentinel = configured(kSentinelName, kDefaultSentinel, s.toldSentinel);
    if (key != s.key) s.key = std::move(key);
    if (sentinel != s.sentinel) s.sentinel = std::move(sentinel);
  }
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
  Secrets& s = secrets();
  s.key = storeKey;
  s.sentinel = missingSentinel;
  s.fixed = true;
}
