// The value cipher: our Base64 and XXTEA against published vectors, and the byte-string framing
// that decides whether a stored value is accepted at all.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "persistence/Base64.h"
#include "persistence/DataEncryptor.h"
#include "persistence/Xxtea.h"

namespace {

std::string randomBytes(std::mt19937& rng, size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(base64Encode(plain), encoded) << plain;
    EXPECT_EQ(base64Decode(encoded), std::optional<std::string>(plain)) << encoded;
  }
  // Both ends of the alphabet and every byte value survive.
  EXPECT_EQ(base64Encode(std::string("\xfb\xff\xbf", 3)), "+/+/");
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(base64Decode(base64Encode(all)), all);
}

TEST(Base64, RefusesWhatIsNotStrictBase64) {
  const char* bad[] = {
      "Zg",                // not a multiple of four
      "Zm9vY",             // ditto
      "Zm9v\n",            // line break
      "Zm 9",              // blank
      "Zm9-",              // URL alphabet
      "=Zm9",              // padding first
      "Zg=a",              // padding inside the quad
      "Zg==Zm9v",          // padding before the end
      "Z===",              // three pads
      "Zh==",              // bits set after the last byte
      "Zm9=",              // ditto
      "\xc3\xa9\xc3\xa9",  // non-ASCII
  };
  for (const char* text : bad) EXPECT_FALSE(base64Decode(text).has_value()) << text;
}

TEST(Xxtea, MatchesThePublishedBlockVector) {
  // Two zero words under the zero key.
  uint32_t v[2] = {0, 0};
  const uint32_t key[4] = {0, 0, 0, 0};
  xxteaEncryptWords(v, 2, key);
  EXPECT_EQ(v[0], 0x053704abu);
  EXPECT_EQ(v[1], 0x575d8c80u);
  xxteaDecryptWords(v, 2, key);
  EXPECT_EQ(v[0], 0u);
  EXPECT_EQ(v[1], 0u);
}

TEST(Xxtea, FramesTheTextWithItsLengthAndZeroFillsTheKey) {
  const std::string plain = "12345";  // two data words, the second holding one byte
  const std::string cipher = xxteaEncrypt(plain, "qT4wMz8kLr2");
  ASSERT_EQ(cipher.size(), 12u);

  // Decrypting the raw words with the key zero-filled to 16 bytes shows the layout.
  uint32_t v[3];
  for (int i = 0; i < 3; ++i) {
    v[i] = 0;
    for (int b = 0; b < 4; ++b) v[i] |= uint32_t(static_cast<unsigned char>(cipher[4 * i + b])) << (8 * b);
  }
  const uint32_t key[4] = {0x77345471u, 0x6b387a4du, 0x0032724cu, 0};  // "qT4w" "Mz8k" "Lr2\0" ...
  xxteaDecryptWords(v, 3, key);
  EXPECT_EQ(v[0], 0x34333231u);  // "1234", little-endian
  EXPECT_EQ(v[1], 0x35u);        // "5" then zero fill
  EXPECT_EQ(v[2], 5u);           // the byte length

  // A key longer than 16 bytes is cut, so only its first 16 bytes matter.
  EXPECT_EQ(xxteaEncrypt(plain, "0123456789abcdefXYZ"), xxteaEncrypt(plain, "0123456789abcdef"));
}

TEST(Xxtea, RoundTripsEveryLengthAndRefusesForeignKeys) {
  std::mt19937 rng(7);
  for (size_t n = 0; n < 70; ++n) {
    const std::string plain = randomBytes(rng, n);
    const std::string cipher = xxteaEncrypt(plain, "qT4wMz8kLr2");
    EXPECT_EQ(cipher.size(), 4 * ((n + 3) / 4 + 1)) << n;
    EXPECT_EQ(xxteaDecrypt(cipher, "qT4wMz8kLr2"), plain) << n;
    if (n >= 4) {
      EXPECT_FALSE(xxteaDecrypt(cipher, "qT4wMz8kLr3").has_value()) << n;
    }
  }
}

TEST(Xxtea, RefusesDamagedCiphertext) {
  const std::string key = "qT4wMz8kLr2";
  const std::string cipher = xxteaEncrypt("1080", key);  // 8 bytes
  EXPECT_FALSE(xxteaDecrypt("", key).has_value());
  EXPECT_FALSE(xxteaDecrypt(cipher.substr(0, 7), key).has_value());  // not whole words
  EXPECT_FALSE(xxteaDecrypt(cipher + "1234", key).has_value());      // a word added
  std::string flipped = cipher;
  flipped[2] ^= 0x10;
  EXPECT_FALSE(xxteaDecrypt(flipped, key).has_value());

  // Length words that do not fit the data, encrypted properly so only the framing is wrong.
  const uint32_t k[4] = {0x77345471u, 0x6b387a4du, 0x0032724cu, 0};
  for (uint32_t length : {0u, 3u, 9u, 0xffffffffu}) {
    uint32_t v[3] = {0x34333231u, 0x38373635u, length};  // 8 data bytes hold 5..8
    xxteaEncryptWords(v, 3, k);
    std::string forged(12, '\0');
    for (int i = 0; i < 3; ++i)
      for (int b = 0; b < 4; ++b) forged[4 * i + b] = static_cast<char>(v[i] >> (8 * b) & 0xff);
    EXPECT_FALSE(xxteaDecrypt(forged, key).has_value()) << length;
  }
}

TEST(DataEncryptor, StoresBase64OfTheCipherAndReadsItBack) {
  DataEncryptor* e = DataEncryptor::getInstance();
  EXPECT_EQ(e, DataEncryptor::getInstance());
  const std::string key = "qT4wMz8kLr2";
  for (const std::string& plain :
       std::vector<std::string>{"0", "1", "-1", "599.983", "1700000000", std::string(228, '9')}) {
    const std::string stored = e->encrypt(plain, key);
    EXPECT_EQ(base64Decode(stored), xxteaEncrypt(plain, key));
    EXPECT_EQ(e->decrypt(stored, key), plain);
  }
  EXPECT_EQ(e->decrypt("not base64!", key), "");
  EXPECT_FALSE(e->tryDecrypt("not base64!", key).has_value());
  EXPECT_EQ(e->tryDecrypt(e->encrypt("", key), key), std::optional<std::string>(""));
}

}  // namespace
