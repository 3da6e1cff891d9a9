#include "base/ShortScale.h"

#include <algorithm>

namespace short_scale {

namespace {

constexpr int kNamedGroups = 5;  // "", K, M, B, T
constexpr const char* kNames[kNamedGroups] = {"", "K", "M", "B", "T"};

// Decimal digit d of the number, counted from the units (0 beyond the last limb).
int digit(const TrillionNumber& value, int d) {
  static constexpr int kPowers[4] = {1, 10, 100, 1000};
  return value.getUnitValue(d / 4) / kPowers[d % 4] % 10;
}

}  // namespace

std::string unitName(int g) {
  if (g < 0 || g >= kGroupCount) return std::string();
  if (g < kNamedGroups) return kNames[g];
  const int i = g - kNamedGroups;
  return std::string{static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)};
}

int group(const TrillionNumber& value, int g) {
  if (g < 0 || g >= kGroupCount) return 0;
  return digit(value, 3 * g) + 10 * digit(value, 3 * g + 1) + 100 * digit(value, 3 * g + 2);
}

int topGroup(const TrillionNumber& value) {
  // The highest limb holds the highest digit; its group is found from that digit.
  const int limb = value.getMaxUnitNameIndex();
  for (int d = 4 * limb + 3; d > 0; --d)
    if (digit(value, d) != 0) return d / 3;
  return 0;
}

std::string toUnitString(const TrillionNumber& value, int n) {
  std::string out;
  int appended = 0;
  for (int g = topGroup(value); g >= 0 && appended < std::max(n, 1); --g) {
    const int v = group(value, g);
    if (v == 0) continue;
    out += std::to_string(v);
    out += unitName(g);
    ++appended;
  }
  return appended == 0 ? "0" : out;
}

}  // namespace short_scale

std::string unitText(const TrillionNumber& value, int n, TextEdition edition) {
  return edition == TextEdition::En ? short_scale::toUnitString(value, n) : value.toUnitString(n);
}
