#include "persistence/PersistenceConfig.h"

#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/services/Config.h"

namespace {

// Configuration keys (environment: KESTRUNE_STORE_KEY, KESTRUNE_STORE_SENTINEL).
constexpr const char* kKeyName = "store.key";
constexpr const char* kSentinelName = "store.sentinel";
constexpr const char* kDefaultKey = "qT4wMz8kLr2";
constexpr const char* kDefaultSentinel = "<no-value/>";

// The store key and sentinel of the current engine context (its configuration decides them).
struct Secrets {
  std::string key;
  std::string sentinel;
  bool fixed = false;  // set through setPersistenceSecrets; the configuration is no longer read
  bool toldKey = false, toldSentinel = false;
};

bool usable(const std::string& s) {
  // The limit of 16 counts bytes, and the range below admits the space but no control or non-ASCII
  // characters.
  if (s.empty() || s.size() > 16) return false;
  for (unsigned char c : s) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

// Every game value is stored as a number ("27", "1", "599.983", "-1"), so a sentinel that could be
// one would make a real value read as missing.
bool couldBeAStoredValue(const std::string& s) {
  // "-1" consists only of these characters and is refused; "<no-value/>" contains others and
  // passes.
  return s.find_first_not_of("0123456789+-.eE ") == std::string::npos;
}

bool usableSentinel(const std::string& s) { return usable(s) && !couldBeAStoredValue(s); }

std::string configured(const char* name, const char* fallback, bool& told, bool (*valid)(const std::string&),
                       const char* rule) {
  ke::Config& config = ke::context().config();
  if (!config.isDefined(name)) config.define(name, fallback);
  std::string v = config.get(name);
  if (valid(v)) return v;
  // The flag lives in Secrets, one per setting, so a bad value is logged once although it is
  // checked on every call.
  if (!told) {
    told = true;
    ke::log("persistence: the configured %s is not %s; using the built-in one", name, rule);
  }
  return fallback;
}

Secrets& secrets() {
  Secrets& s = ke::context().object<Secrets>();
  if (!s.fixed) {
    std::string key = configured(kKeyName, kDefaultKey, s.toldKey, usable, "1-16 printable ASCII characters");
    std::string sentinel = configured(kSentinelName, kDefaultSentinel, s.toldSentinel, usableSentinel,
                                      "1-16 printable ASCII characters that cannot be a number");
    if (key != s.key) s.key = std::move(key);
    if (sentinel != s.sentinel) s.sentinel = std::move(sentinel);
  }
  return s;
}

}  // namespace

const std::string& persistenceStoreKey() { return secrets().key; }

const std::string& persistenceMissingSentinel() { return secrets().sentinel; }

void setPersistenceSecrets(const std::string& storeKey, const std::string& missingSentinel) {
  // Both values are accepted or neither, and they must differ from each other.
  if (!usable(storeKey) || !usableSentinel(missingSentinel) || storeKey == missingSentinel) {
    ke::log("persistence: refused a store key or sentinel that is not 1-16 printable ASCII characters");
    return;
  }
  Secrets& s = secrets();
  s.key = storeKey;
  s.sentinel = missingSentinel;
  // Without this flag the next getter call would overwrite both values from the configuration.
  s.fixed = true;
}
