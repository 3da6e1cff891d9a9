#pragma once
// Turns a stored game value into text and back: XXTEA under the store key, then Base64.
#include <optional>
#include <string>

class DataEncryptor {
 public:
  static DataEncryptor* getInstance();

  // Base64 text of the XXTEA ciphertext of `data`.
  std::string encrypt(const std::string& data, const std::string& key) const;
  // The plaintext, or the empty text when `base64` is not a value encrypted under `key`.
  std::string decrypt(const std::string& base64, const std::string& key) const;
  // As decrypt, but tells a damaged value apart from an empty one.
  std::optional<std::string> tryDecrypt(const std::string& base64, const std::string& key) const;

 private:
  DataEncryptor() = default;
};
