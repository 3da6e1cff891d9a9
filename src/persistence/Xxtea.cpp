/*
 * Encrypts and decrypts byte strings with XXTEA. The bytes become little-endian words, the
 * plaintext's length is added as a last word, and all words are enciphered in place as one block.
 * Decryption uses that length to cut off the zero filling and to detect damage. Word order, key
 * filling and length word must stay as they are, or values already stored no longer decode.
 */
#include "persistence/Xxtea.h"

#include <array>
#include <vector>

namespace {

constexpr uint32_t kDelta = 0x9e3779b9u;

using Key = const uint32_t*;

uint32_t loadWord(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void storeWord(uint32_t w, char* p) {
  p[0] = char(w & 0xff);
  p[1] = char(w >> 8 & 0xff);
  p[2] = char(w >> 16 & 0xff);
  p[3] = char(w >> 24 & 0xff);
}

// Bytes into words, the last one zero-filled.
std::vector<uint32_t> toWords(std::string_view bytes) {
  std::vector<uint32_t> words((bytes.size() + 3) / 4, 0);
  for (size_t i = 0; i < bytes.size(); ++i) {
    words[i / 4] |= uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
  }
  return words;
}

// A key shorter than 16 bytes is filled with zeros; bytes after the sixteenth are ignored.
std::array<uint32_t, 4> toKey(std::string_view key) {
  unsigned char bytes[16] = {};
  for (size_t i = 0; i < key.size() && i < 16; ++i) bytes[i] = static_cast<unsigned char>(key[i]);
  return {loadWord(bytes), loadWord(bytes + 4), loadWord(bytes + 8), loadWord(bytes + 12)};
}

inline uint32_t mx(uint32_t y, uint32_t z, uint32_t sum, size_t p, uint32_t e, Key k) {
  return ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

}  // namespace

// A single word is left as it is, as in the reference code.
void xxteaEncryptWords(uint32_t* v, size_t n, const uint32_t k[4]) {
  if (n < 2) return;
  // Short blocks get more rounds: 2 words take 32, 13 take 10, and 53 or more take 6. Decryption
  // must compute the same number.
  uint32_t rounds = 6 + uint32_t(52 / n);
  uint32_t sum = 0;
  uint32_t z = v[n - 1];
  uint32_t y;
  while (rounds-- > 0) {
    sum += kDelta;
    const uint32_t e = sum >> 2 & 3;
    size_t p = 0;
    for (; p < n - 1; ++p) {
      y = v[p + 1];
      z = v[p] += mx(y, z, sum, p, e, k);
    }
    y = v[0];
    z = v[n - 1] += mx(y, z, sum, p, e, k);
  }
}

void xxteaDecryptWords(uint32_t* v, size_t n, const uint32_t k[4]) {
  if (n < 2) return;
  uint32_t rounds = 6 + uint32_t(52 / n);
  // Starts from the sum encryption ended with, wrapping at 32 bits in the same way, and counts
  // down.
  uint32_t sum = rounds * kDelta;
  uint32_t y = v[0];
  uint32_t z;
  while (rounds-- > 0) {
    const uint32_t e = sum >> 2 & 3;
    size_t p = n - 1;
    // Goes from the last word to the first, so that each word is undone with the same neighbours
    // it was mixed with.
    for (; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= mx(y, z, sum, p, e, k);
    }
    z = v[n - 1];
    y = v[0] -= mx(y, z, sum, p, e, k);
    sum -= kDelta;
  }
}

std::string xxteaEncrypt(std::string_view plain, std::string_view key) {
  std::vector<uint32_t> v = toWords(plain);
  // With the length word, even a one-byte text makes two words, the fewest the cipher changes.
  v.push_back(static_cast<uint32_t>(plain.size()));
  xxteaEncryptWords(v.data(), v.size(), toKey(key).data());
  std::string out(v.size() * 4, '\0');
  for (size_t i = 0; i < v.size(); ++i) storeWord(v[i], out.data() + 4 * i);
  return out;
}

std::optional<std::string> xxteaDecrypt(std::string_view cipher, std::string_view key) {
  if (cipher.empty() || cipher.size() % 4 != 0) return std::nullopt;
  std::vector<uint32_t> v(cipher.size() / 4);
  for (size_t i = 0; i < v.size(); ++i) {
    v[i] = loadWord(reinterpret_cast<const unsigned char*>(cipher.data()) + 4 * i);
  }
  xxteaDecryptWords(v.data(), v.size(), toKey(key).data());
  // The data words hold between (words - 3) and all of their bytes; anything else is damage.
  const uint64_t capacity = uint64_t(v.size() - 1) * 4;
  const uint64_t length = v.back();
  // "hello" fills two data words, so the capacity is 8 and lengths 5 to 8 pass; 4 would have
  // needed only one word. A wrong key usually fails here too.
  if (length > capacity || length + 3 < capacity) return std::nullopt;
  std::string out(capacity, '\0');
  for (size_t i = 0; i + 1 < v.size(); ++i) storeWord(v[i], out.data() + 4 * i);
  out.resize(length);
  return out;
}
