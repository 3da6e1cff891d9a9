// Whatever the settings store holds under a game key goes through this path when the game loads:
// Base64, XXTEA under the store key, the sentinel test, then the typed readings. The input is
// used three ways: as the stored text itself, as raw ciphertext (so the length framing is reached
// often) and as a plaintext that must survive a save and a load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "base/TrillionNumber.h"
#include "engine/base/EngineContext.h"
#include "engine/services/Config.h"
#include "persistence/Base64.h"
#include "persistence/DataEncryptor.h"
#include "persistence/PersistenceConfig.h"
#include "persistence/StoredValue.h"
#include "persistence/Xxtea.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void readEveryWay(const std::string& plain) {
  (void)storedTextToInt(plain);
  (void)storedTextToInt64(plain);
  (void)storedTextToBool(plain);
  if (isStoredBigNumberText(plain)) {
    TrillionNumber n;
    n = plain;
    const std::string back = n.toNumString();
    const size_t first = plain.find_first_not_of('0');
    check(back == (first == std::string::npos ? "0" : plain.substr(first)));
  }
}

}  // namespace

// The store key comes from the configuration, a service of the engine context: one context with
// the configuration for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static ke::EngineContext context;
  context.install(std::make_unique<ke::Config>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string& key = persistenceStoreKey();
  const std::string& sentinel = persistenceMissingSentinel();

  if (auto plain = decodeStoredValue(input, key, sentinel)) readEveryWay(*plain);
  if (auto plain = decodeStoredValue(base64Encode(input), key, sentinel)) readEveryWay(*plain);

  if (auto decoded = base64Decode(input)) check(base64Encode(*decoded) == input);

  const std::string stored = DataEncryptor::getInstance()->encrypt(input, key);
  check(DataEncryptor::getInstance()->tryDecrypt(stored, key) == input);
  auto loaded = decodeStoredValue(stored, key, sentinel);
  check(loaded.has_value() == (!input.empty() && input != sentinel));
  if (loaded) check(*loaded == input);
  return 0;
}
