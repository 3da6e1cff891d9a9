/*
 * Saves turn a value into text, encrypt it under the store key, write it and flush. Typed loads go
 * through loadPlain, which gives nullopt for whatever cannot be used, and then convert the text or
 * return the caller's default. checkStoreSecrets belongs before the first save: under a changed
 * key an earlier save would already have replaced a value, and in a store without a marker that
 * one readable value would hide the mismatch.
 */
#include "persistence/DataManager.h"

#include <optional>

#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataEncryptor.h"
#include "persistence/PersistenceConfig.h"
#include "persistence/SavedGameRules.h"
#include "persistence/StoredValue.h"

namespace {

// The stored form of the sentinel, passed to the store as the default of every load. Kept by the
// engine context until the secrets change.
struct EncryptedSentinel {
  // The key and sentinel that `encrypted` was made from; a difference from the current ones shows
  // that it is out of date.
  std::string forKey, forSentinel, encrypted;
};

const std::string& encryptedSentinel() {
  EncryptedSentinel& cache = ke::context().object<EncryptedSentinel>();
  std::string& forKey = cache.forKey;
  std::string& forSentinel = cache.forSentinel;
  std::string& encrypted = cache.encrypted;
  const std::string& key = persistenceStoreKey();
  const std::string& sentinel = persistenceMissingSentinel();
  if (encrypted.empty() || forKey != key || forSentinel != sentinel) {
    forKey = key;
    forSentinel = sentinel;
    encrypted = DataEncryptor::getInstance()->encrypt(sentinel, key);
  }
  return encrypted;
}

// The plaintext, or nullopt when missing or undecodable (logged, without the value).
std::optional<std::string> loadPlain(const char* key) {
  if (key == nullptr) return std::nullopt;
  const std::string& fallback = encryptedSentinel();
  const std::string stored = ke::context().store().getString(key, fallback);
  // An absent key comes back as the fallback itself, so equality means no value and skips both the
  // decoding and the log line.
  if (stored == fallback) return std::nullopt;
  std::optional<std::string> plain =
      decodeStoredValue(stored, persistenceStoreKey(), persistenceMissingSentinel());
  if (!plain) {
    ke::log("DataManager: the stored value of %s cannot be decoded; using its default", key);
  }
  return plain;
}

}  // namespace

// The std::string overload arrives here through c_str(), so a text is cut at its first zero byte.
// A null text is saved as an empty one.
void DataManager::encryptAndSave(const char* key, const char* text) {
  if (key == nullptr) {
    ke::log("DataManager: a value without a key was not saved");
    return;
  }
  if (text == nullptr) text = "";
  ke::SettingsStore& store = ke::context().store();
  store.setString(key, DataEncryptor::getInstance()->encrypt(text, persistenceStoreKey()));
  store.flush();
}

void DataManager::saveData(const char* key, int value) { encryptAndSave(key, intToStoredText(value)); }

void DataManager::saveData(const char* key, bool value) { encryptAndSave(key, boolToStoredText(value)); }

void DataManager::saveData(const char* key, float value) { encryptAndSave(key, floatToStoredText(value)); }

void DataManager::saveInt64(const char* key, int64_t value) { encryptAndSave(key, int64ToStoredText(value)); }

std::string DataManager::loadAndDecrypt(const char* key) {
  return loadPlain(key).value_or(persistenceMissingSentinel());
}

int DataManager::loadData(const char* key, int defaultValue) {
  std::optional<std::string> plain = loadPlain(key);
  return plain ? storedTextToInt(*plain) : defaultValue;
}

int DataManager::loadTimer(const char* key, int defaultValue) {
  std::optional<std::string> plain = loadPlain(key);
  // Timers are written by the float overload of saveData, so their text needs its own conversion
  // and not the one for whole numbers.
  return plain ? storedTimerTextToSeconds(*plain) : defaultValue;
}

bool DataManager::loadData(const char* key, bool defaultValue) {
  std::optional<std::string> plain = loadPlain(key);
  return plain ? storedTextToBool(*plain) : defaultValue;
}

std::string DataManager::loadData(const char* key, const char* defaultText) {
  std::optional<std::string> plain = loadPlain(key);
  return plain ? *plain : std::string(defaultText ? defaultText : "");
}

int64_t DataManager::loadInt64(const char* key, int64_t defaultValue) {
  std::optional<std::string> plain = loadPlain(key);
  return plain ? storedTextToInt64(*plain) : defaultValue;
}

namespace {

// Compared with the decrypted marker of existing stores: changing this text would make each store
// marked with the old one count as a mismatch and refuse writes.
constexpr const char* kCheckText = "kestrune-store-check";

// True when some game value is stored and none of them decodes under the current key (a store
// written before the check existed, read under another key). One damaged value is not enough.
bool noGameValueDecodes(ke::SettingsStore& store) {
  // Stays false for a store without game values, so a fresh game is not taken for a mismatch.
  bool any = false;
  for (const auto& rule : savedGameRules()) {
    const int n = rule.isArray() ? rule.count : 1;
    for (int i = 0; i < n; ++i) {
      const std::string key = rule.isArray() ? DataManager::indexedKey(rule.key, i) : rule.key;
      if (!store.contains(key)) continue;
      any = true;
      const std::string stored = store.getString(key);
      // tryDecrypt and not decrypt, because a value that decodes to an empty text also proves the
      // key. One success settles the question.
      if (DataEncryptor::getInstance()->tryDecrypt(stored, persistenceStoreKey())) return false;
    }
  }
  return any;
}

}  // namespace

bool DataManager::checkStoreSecrets() {
  ke::SettingsStore& store = ke::context().store();
  const std::string marker = store.getString(STORE_CHECK_KEY, "");
  bool mismatch = false;
  if (!marker.empty()) {
    std::optional<std::string> plain =
        DataEncryptor::getInstance()->tryDecrypt(marker, persistenceStoreKey());
    // Decoding alone is not enough: a marker that decodes to some other text is a mismatch too.
    mismatch = !plain || *plain != kCheckText;
  } else {
    mismatch = noGameValueDecodes(store);
  }
  if (mismatch) {
    ke::log(
        "DataManager: the saved game was written under another store key; it is kept as it is and "
        "nothing is saved (restore the store.key setting to play it)");
    store.refuseWrites("the save was written under another store key");
    return false;
  }
  // An unmarked store that gets here holds no game value or at least one that decodes, so the
  // current key can be recorded and later calls need only the marker. A store whose health is not
  // Ok stays unmarked, yet the result is still true.
  if (marker.empty() && store.health() == ke::SettingsStore::Health::Ok)
    store.setString(STORE_CHECK_KEY,
                    DataEncryptor::getInstance()->encrypt(kCheckText, persistenceStoreKey()));
  return true;
}

bool DataManager::isMissing(const std::string& text) { return text == persistenceMissingSentinel(); }

// Base key "A" and index 2 give "A_[2]". Saved arrays are found by this exact form, so a change to
// it would leave their elements unread.
std::string DataManager::indexedKey(const char* baseKey, int index) {
  return std::string(baseKey) + "_[" + std::to_string(index) + "]";
}
