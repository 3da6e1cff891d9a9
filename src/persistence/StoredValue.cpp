#include "persistence/StoredValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "engine/base/FloatText.h"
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

namespace {

std::string withoutTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

}  // namespace

std::string floatToStoredText(float v) {
  // Nothing but a finite number is a time; "nan" and "inf" read back as 0 anyway.
  if (!std::isfinite(v)) return "0";
  const int seconds = static_cast<int>(std::fmax(std::fmin(std::trunc(v), 2e9f), -2e9f));
  // The six significant digits games have always been saved in, wherever they read back as the
  // same whole seconds. They do not when they round up to the next second ("100002" for 100001.5)
  // or need an exponent ("1e+06" for 999999.5, "3.8147e-06" at the end of a timer), which the
  // whole-second reader takes for 1 and 3.
  std::ostringstream out;
  out << v;
  std::string six = out.str();
  if (six.find_first_of("eE") == std::string::npos && storedTimerTextToSeconds(six) == seconds) return six;
  // Nine significant digits name the float itself, so they never round across a whole second.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  if (std::string_view(buf).find_first_of("eE") == std::string_view::npos) return buf;
  // Below 1e-4 or from 1e9: fixed notation (a float that large is a whole number).
  std::snprintf(buf, sizeof buf, std::fabs(v) < 1 ? "%.9f" : "%.0f", static_cast<double>(v));
  return withoutTrailingZeros(buf);
}

int storedTimerTextToSeconds(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double seconds = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  const ke::DecimalRead got = ke::readDecimal(first, last, seconds);
  if (got.ec == std::errc::result_out_of_range) {
    // Too small for a double is 0 seconds; too large stops at the int's limits.
    const std::string_view number(first, static_cast<size_t>(got.ptr - first));
    const size_t e = number.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-') return 0;
    return number.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  }
  if (got.ec != std::errc() || !std::isfinite(seconds)) return 0;
  seconds = std::trunc(seconds);
  if (seconds >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (seconds <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(seconds);
}

std::string int64ToStoredText(int64_t v) { return std::to_string(v); }
