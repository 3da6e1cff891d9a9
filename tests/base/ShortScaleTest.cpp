/*
 * Checks the short-scale reading of TrillionNumber, where decimal digits are regrouped by three
 * although the number keeps them in limbs of four. One test runs numbers from zero to the largest
 * held through the English text and compares the Chinese text with the number's own unit string.
 * The other looks at what lies beneath that text: group values, the highest group in use and the
 * group names.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/ShortScale.h"
#include "base/TrillionNumber.h"

namespace {

// 1 followed by `zeros` zeros.
std::string powerOfTen(int zeros) { return "1" + std::string(static_cast<size_t>(zeros), '0'); }

}  // namespace

TEST(ShortScale, TheTwoHighestGroupsWithTheirNames) {
  const struct {
    std::string digits;
    int n;
    const char* shown;
  } cases[] = {
      {"0", 2, "0"},
      {"7", 2, "7"},
      {"999", 2, "999"},
      {"1000", 2, "1K"},
      {"12345", 2, "12K345"},
      {"1000005", 2, "1M5"},  // a zero group is skipped, as a zero limb is
      {"1234567", 2, "1M234K"},
      {"1234567", 1, "1M"},
      {"1234567", 0, "1M"},  // below 1 counts as 1
      {"1234567", 3, "1M234K567"},
      {"4500000000", 2, "4B500M"},
      {powerOfTen(12), 2, "1T"},
      {powerOfTen(15), 2, "1aa"},
      {"26" + std::string(15, '0'), 2, "26aa"},
      {powerOfTen(18), 2, "1ab"},
      {powerOfTen(3 * 30), 2, "1az"},
      {powerOfTen(3 * 31), 2, "1ba"},
      {std::string(228, '9'), 2, "999cs999cr"},  // the largest number held
  };
  for (const auto& c : cases) {
    const TrillionNumber v(c.digits);
    EXPECT_EQ(short_scale::toUnitString(v, c.n), c.shown) << c.digits << " n=" << c.n;
    EXPECT_EQ(unitText(v, c.n, TextEdition::En), c.shown) << c.digits;
    // The Chinese edition keeps the myriad units.
    EXPECT_EQ(unitText(v, c.n, TextEdition::Zh), v.toUnitString(c.n)) << c.digits;
  }
  // The loop compares the Chinese text only with toUnitString, so this literal pins what it should
  // read: the limbs are 1, 2345 and 6789, and n = 2 shows the upper two.
  EXPECT_EQ(unitText(TrillionNumber("123456789"), 2, TextEdition::Zh), "1億2345万");
}

TEST(ShortScale, GroupsNamesAndTheTopGroup) {
  // The limbs are 98, 7654, 3210 and 1234, so group 1 has to join the 10 that ends 3210 with the 1
  // that starts 1234 to give 101.
  const TrillionNumber v("98765432101234");  // 98 765 432 101 234
  const int groups[] = {234, 101, 432, 765, 98};
  for (int g = 0; g < 5; ++g) EXPECT_EQ(short_scale::group(v, g), groups[g]) << g;
  EXPECT_EQ(short_scale::group(v, 5), 0);
  EXPECT_EQ(short_scale::group(v, -1), 0);
  EXPECT_EQ(short_scale::group(v, short_scale::kGroupCount), 0);
  EXPECT_EQ(short_scale::topGroup(v), 4);
  EXPECT_EQ(short_scale::topGroup(TrillionNumber(0)), 0);
  EXPECT_EQ(short_scale::topGroup(TrillionNumber(999)), 0);
  EXPECT_EQ(short_scale::topGroup(TrillionNumber(1000)), 1);
  // A limb whose digits straddle two groups: 10^4 is group 1 ("10K"), 10^5 too, 10^6 group 2.
  EXPECT_EQ(short_scale::topGroup(TrillionNumber(10000)), 1);
  EXPECT_EQ(short_scale::topGroup(TrillionNumber(100000)), 1);
  EXPECT_EQ(short_scale::topGroup(TrillionNumber(1000000)), 2);
  EXPECT_EQ(short_scale::topGroup(TrillionNumber(std::string(228, '9'))), short_scale::kGroupCount - 1);

  EXPECT_EQ(short_scale::kGroupCount, 76);
  // Letter names start at group 5 and count in base 26: group 75 is 70 steps on, and 70 = 2 * 26 +
  // 18 gives "c" then "s". Indexes outside 0..75 have an empty name, as group 0 does.
  const struct {
    int g;
    const char* name;
  } names[] = {{0, ""},    {1, "K"},   {2, "M"},   {3, "B"}, {4, "T"}, {5, "aa"},
               {30, "az"}, {31, "ba"}, {75, "cs"}, {76, ""}, {-1, ""}};
  for (const auto& n : names) EXPECT_EQ(short_scale::unitName(n.g), n.name) << n.g;
}
