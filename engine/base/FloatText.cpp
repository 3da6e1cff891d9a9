#include "engine/base/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ke {

namespace {

// The value as digits d1 d2 ... dn (no leading or trailing zero) times 10^(exponent - n + 1):
// the first digit stands at 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The p+1 significant digits printf rounds `v` to (v > 0, finite).
Decimal roundedTo(float v, int p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", p, static_cast<double>(v));
  Decimal d;
  const char* c = buf;
  for (; *c && *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') d.digits += *c;
  }
  d.exponent = *c == 'e' ? std::atoi(c + 1) : 0;
  return d;
}

Decimal trimmed(Decimal d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

float readBack(const Decimal& d) {
  std::string text = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
  return std::strtof(text.c_str(), nullptr);
}

// Adds `step` (+1 or -1) to the last digit, carrying; the digit count stays (a carry out of the
// first digit raises the exponent).
Decimal nudged(Decimal d, int step) {
  int i = static_cast<int>(d.digits.size()) - 1;
  for (; i >= 0; --i) {
    int digit = d.digits[static_cast<size_t>(i)] - '0' + step;
    if (digit >= 0 && digit <= 9) {
      d.digits[static_cast<size_t>(i)] = static_cast<char>('0' + digit);
      break;
    }
    d.digits[static_cast<size_t>(i)] = step > 0 ? '0' : '9';
  }
  if (i < 0 && step > 0) {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.exponent;
  }
  if (d.digits[0] == '0') d.digits.clear();  // borrowed below the first digit: not a candidate
  return d;
}

// The fewest digits that read back as v; of several such, the one nearest to v (the even one on a
// tie).
Decimal shortest(float v) {
  for (int p = 0; p < 9; ++p) {
    Decimal nearest = roundedTo(v, p);  // printf rounds the exact value, ties to even
    if (readBack(nearest) == v) return trimmed(nearest);
    // Where the float's neighbours are unevenly far (at a power of two) the nearest decimal of
    // that length can lie outside the interval that reads back as v while the next one on the
    // other side of v lies inside.
    for (int step : {-1, 1}) {
      Decimal other = nudged(nearest, step);
      if (!other.digits.empty() && readBack(other) == v) return trimmed(other);
    }
  }
  return trimmed(roundedTo(v, 8));
}

std::string fixed(const Decimal& d, float v) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent >= n - 1) {
    // A whole number is written with all its digits, as printf's %f writes it (the float is that
    // whole number: below 2^24 every whole number is a float, above it every float is whole).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
  }
  if (d.exponent >= 0) {
    const size_t point = static_cast<size_t>(d.exponent) + 1;
    return d.digits.substr(0, point) + "." + d.digits.substr(point);
  }
  return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
}

std::string scientific(const Decimal& d) {
  std::string out = d.digits.substr(0, 1);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  const int e = d.exponent;
  out += e < 0 ? "e-" : "e+";
  const int magnitude = e < 0 ? -e : e;
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when [p, last) starts with `word` in any case.
bool startsWithWord(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == last || lower(*p) != *word) return false;
  }
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DecimalRead readDecimal(const char* first, const char* last, double& out) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (startsWithWord(p, last, "inf")) {
    p += startsWithWord(p, last, "infinity") ? 8 : 3;
    out = negative ? -HUGE_VAL : HUGE_VAL;
    return {p, std::errc()};
  }
  if (startsWithWord(p, last, "nan")) {
    p += 3;
    // "nan(chars)" with letters, digits and '_' inside; an unclosed one reads as "nan".
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (isDigit(*q) || *q == '_' || (lower(*q) >= 'a' && lower(*q) <= 'z'))) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    out = negative ? -std::nan("") : std::nan("");
    return {p, std::errc()};
  }
  int digits = 0;
  while (p != last && isDigit(*p)) ++p, ++digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && isDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  // An exponent counts only when it has digits ("1e" reads as 1, leaving the "e").
  if (p != last && lower(*p) == 'e') {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && isDigit(*q)) {
      while (q != last && isDigit(*q)) ++q;
      p = q;
    }
  }
  const std::string text(first, p);
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return {p, std::errc::result_out_of_range};
  out = value;
  return {p, std::errc()};
}

std::string shortestFloatText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const float magnitude = std::fabs(value);
  const Decimal d = shortest(magnitude);
  std::string f = fixed(d, magnitude), s = scientific(d);
  return sign + (s.size() < f.size() ? s : f);
}

}  // namespace ke
