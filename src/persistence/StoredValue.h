#pragma once
// The pure half of loading a stored game value: from the text in the store to the plaintext, and
// from the plaintext to a typed value. No store access, so every step can be tested and fuzzed on
// its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// No stored game value comes near this; longer texts are damage and are not decrypted.
inline constexpr size_t kMaxStoredValueLength = 64 * 1024;

// The plaintext of `stored`, or nullopt when it is missing (it decrypts to `sentinel`) or cannot be
// decoded (not Base64, a wrong length, a length word that does not fit, too long, empty).
std::optional<std::string> decodeStoredValue(std::string_view stored, const std::string& key,
                                             const std::string& sentinel);

// atoi/atoll without their undefined overflow: leading blanks, a sign, the digits up to the first
// other character; 0 when there are none; out-of-range values stop at the type's limits.
int storedTextToInt(std::string_view text);
int64_t storedTextToInt64(std::string_view text);
// A stored bool is true exactly when its text is "1".
bool storedTextToBool(std::string_view text);
// A big-number value as saved: 1 to 228 decimal digits and nothing else.
bool isStoredBigNumberText(std::string_view text);

// The text forms a value is saved in.
std::string intToStoredText(int v);
std::string boolToStoredText(bool v);
// Six significant digits ("599.983") wherever they read back as the same whole seconds, else
// nine digits or fixed notation ("999999.5", "0.000003815"): every text reads back through
// storedTimerTextToSeconds as the whole seconds of `v`.
std::string floatToStoredText(float v);
// A saved timer's whole seconds, the fraction dropped. Texts without an exponent read as atoi
// reads them; one with an exponent (written by earlier builds: "1e+06") reads as the number it is.
int storedTimerTextToSeconds(std::string_view text);
std::string int64ToStoredText(int64_t v);
