#pragma once
// XXTEA (corrected block TEA) over byte strings, in the widely used byte-string form: the
// plaintext is packed little-endian into 32-bit words and its byte length is appended as one more
// word; the key is cut or zero-filled to 16 bytes. The ciphertext is the encrypted word array as
// little-endian bytes, so it is always a multiple of four bytes long and at least four.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The block cipher itself on n words in place; fewer than two words are left as they are.
void xxteaEncryptWords(uint32_t* v, size_t n, const uint32_t key[4]);
void xxteaDecryptWords(uint32_t* v, size_t n, const uint32_t key[4]);

std::string xxteaEncrypt(std::string_view plain, std::string_view key);

// nullopt when the input is not a whole number of words, or the decrypted length word does not
// fit the data (a wrong key or a damaged value).
std::optional<std::string> xxteaDecrypt(std::string_view cipher, std::string_view key);
