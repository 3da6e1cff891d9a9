/*
 * Chains the cipher and Base64 in one shared, stateless object. Decoding runs the two steps in
 * reverse, and decrypt folds a failure of either into an empty string.
 */
#include "persistence/DataEncryptor.h"

#include "persistence/Base64.h"
#include "persistence/Xxtea.h"

DataEncryptor* DataEncryptor::getInstance() {
  static DataEncryptor instance;
  return &instance;
}

std::string DataEncryptor::encrypt(const std::string& data, const std::string& key) const {
  return base64Encode(xxteaEncrypt(data, key));
}

std::string DataEncryptor::decrypt(const std::string& base64, const std::string& key) const {
  return tryDecrypt(base64, key).value_or(std::string());
}

std::optional<std::string> DataEncryptor::tryDecrypt(const std::string& base64,
                                                     const std::string& key) const {
  // Text that is not valid Base64 stops here, before the cipher runs.
  std::optional<std::string> bytes = base64Decode(base64);
  if (!bytes) return std::nullopt;
  return xxteaDecrypt(*bytes, key);
}
