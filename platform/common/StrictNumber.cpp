/*
 * Checks text strictly and turns it into numbers; both parsers write `out` only on success, so
 * refused text leaves the caller's value unchanged.
 */
#include "StrictNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/base/FloatText.h"

namespace platform {

bool parseWholeNumber(std::string_view text, int64_t lowest, int64_t highest, int64_t& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  int64_t n = 0;
  auto [ptr, ec] = std::from_chars(begin, end, n);
  // from_chars stops at the first non-digit and still reports success, so "12x" is caught only by
  // ptr != end.
  if (ec != std::errc() || ptr != end || ptr == begin || n < lowest || n > highest) return false;
  out = n;
  return true;
}

bool parseDecimalNumber(std::string_view text, double lowest, double highest, bool aboveLowest, double& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  double d = 0;
  auto [ptr, ec] = ke::readDecimal(begin, end, d);
  if (ec != std::errc() || ptr != end || ptr == begin || !std::isfinite(d)) return false;
  if (d < lowest || d > highest || (aboveLowest && d == lowest)) return false;
  out = d;
  return true;
}

bool isDigits(std::string_view text) {
  // Without this, empty text would skip the loop and pass.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace platform
