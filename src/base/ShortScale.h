#pragma once
// Big numbers as the English edition shows them: groups of three decimal digits with short-scale
// names, the way idle games count - K, M, B, T, then aa, ab ... az, ba ... (group 5 is "aa"; the
// 76 groups of the 228 digits a TrillionNumber holds end at "cs"). The Chinese edition keeps the
// myriad units of TrillionNumber::toUnitString (万, 億, 兆 ...).
#include <string>

#include "base/TextEdition.h"
#include "base/TrillionNumber.h"

namespace short_scale {

// Groups of three digits in a TrillionNumber (the last one holds a single digit).
inline constexpr int kGroupCount = (TrillionNumber::kLimbCount * 4 + 2) / 3;

// Name of group g: "" for 0, "K", "M", "B", "T", "aa", ... "cs"; "" outside 0..kGroupCount-1.
std::string unitName(int g);
// Group g of the number (0..999; 0 outside the groups).
int group(const TrillionNumber& value, int g);
// The highest group that is not zero; 0 for the number 0.
int topGroup(const TrillionNumber& value);
// The n highest non-zero groups, each followed by its name ("12K345", "1M5"); "0" for zero. n below
// 1 counts as 1. The same form toUnitString gives with the myriad units.
std::string toUnitString(const TrillionNumber& value, int n);

}  // namespace short_scale

// The display form of a big number in an edition: the n highest units, as the header shows them.
std::string unitText(const TrillionNumber& value, int n, TextEdition edition);
inline std::string unitText(const TrillionNumber& value, int n) { return unitText(value, n, textEdition()); }
