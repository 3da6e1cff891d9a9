#pragma once
// Typed save and load of the encrypted game values. Every value is kept as text, encrypted with
// DataEncryptor under the store key and stored as a string; every save flushes the store. A load
// of a key that is absent, equal to the missing-value sentinel or undecodable gives the caller's
// default.
#include <cstdint>
#include <string>

#include "persistence/SaveKeys.h"

class DataManager {
 public:
  static void encryptAndSave(const char* key, const char* text);
  static void encryptAndSave(const char* key, const std::string& text) { encryptAndSave(key, text.c_str()); }
  static void saveData(const char* key, int value);
  static void saveData(const char* key, bool value);
  static void saveData(const char* key, float value);
  // Wall-clock seconds and 64-bit counters, as decimal text.
  static void saveInt64(const char* key, int64_t value);

  // The decrypted text; the sentinel when the key is absent or its value cannot be decoded.
  static std::string loadAndDecrypt(const char* key);
  static int loadData(const char* key, int defaultValue);
  static bool loadData(const char* key, bool defaultValue);
  // A timer saved as a float: its whole seconds.
  static int loadTimer(const char* key, int defaultValue);
  static std::string loadData(const char* key, const char* defaultText);
  static int64_t loadInt64(const char* key, int64_t defaultValue);

  // Whether the shared store's game values were written under the store key configured now. When
  // they were not (the setting changed, or they no longer decode at all), the store is left as it
  // is: every later write is refused and the player is told, so the real save is never overwritten
  // by a fresh game and comes back once the setting is restored. Cheap once the store holds its
  // check value. True when the store may be written.
  static bool checkStoreSecrets();

  // True when `text` (a result of loadAndDecrypt) stands for "no value".
  static bool isMissing(const std::string& text);

  // "%s_[%d]": the key of one element of a stored array.
  static std::string indexedKey(const char* baseKey, int index);
};
