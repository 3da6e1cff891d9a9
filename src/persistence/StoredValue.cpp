/*
 * Decodes a stored text into its plaintext and converts plaintext to and from typed values.
 * Missing and damaged texts both come back as nullopt, so a caller treats them alike. The integer
 * parsers report no errors: they give 0 or a limit of the type instead.
 */
#include "persistence/StoredValue.h"

#include <limits>
#include <sstream>

#include "persistence/DataEncryptor.h"

std::optional<std::string> decodeStoredValue(std::string_view stored, const std::string& key,
                                             const std::string& sentinel) {
  if (stored.size() > kMaxStoredValueLength) return std::nullopt;
  std::optional<std::string> plain = DataEncryptor::getInstance()->tryDecrypt(std::string(stored), key);
  // No game value is ever saved empty, so an empty plaintext is damage too.
  if (!plain || plain->empty() || *plain == sentinel) return std::nullopt;
  return plain;
}

namespace {

template <typename T>
T parseLeadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate towards the negative side, which holds one more value than the positive one.
  constexpr T lowest = std::numeric_limits<T>::min();
  T value = 0;
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const T digit = static_cast<T>(text[i] - '0');
    if (saturated) continue;
    // Tests before multiplying, as signed overflow is undefined. For int, at -214748364 the digit
    // 8 has the bound -214748364 and still fits, giving -2147483648; the digit 9 has the bound
    // -214748363 and saturates.
    if (value < (lowest + digit) / 10) {
      saturated = true;
      value = lowest;
      continue;
    }
    value = static_cast<T>(value * 10 - digit);
  }
  if (negative) return value;
  // The lowest value has no positive counterpart, so "2147483648" read as an int gives 2147483647.
  if (value == lowest) return std::numeric_limits<T>::max();
  return static_cast<T>(-value);
}

}  // namespace

int storedTextToInt(std::string_view text) { return parseLeadingInteger<int>(text); }

int64_t storedTextToInt64(std::string_view text) { return parseLeadingInteger<int64_t>(text); }

bool storedTextToBool(std::string_view text) { return text == "1"; }

bool isStoredBigNumberText(std::string_view text) {
  if (text.empty() || text.size() > 228) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string intToStoredText(int v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string boolToStoredText(bool v) { return v ? "1" : "0"; }

std::string floatToStoredText(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string int64ToStoredText(int64_t v) { return std::to_string(v); }
