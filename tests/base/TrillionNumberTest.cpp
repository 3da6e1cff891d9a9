#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/TrillionNumber.h"

namespace {

TrillionNumber num(const std::string& digits) { return TrillionNumber(digits); }

std::vector<int> limbs(const TrillionNumber& n) {
  std::vector<int> out;
  const int top = n.getMaxUnitNameIndex();
  for (int i = 0; i <= top; ++i) out.push_back(n.getUnitValue(i));
  return out;
}

// School arithmetic on decimal strings, the reference for random cases.
std::string stripZeros(const std::string& s) {
  const size_t p = s.find_first_not_of('0');
  return p == std::string::npos ? "0" : s.substr(p);
}

int cmpDecimal(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::string addDecimal(const std::string& a, const std::string& b) {
  std::string r;
  int carry = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int d = carry;
    if (i < a.size()) d += a[a.size() - 1 - i] - '0';
    if (i < b.size()) d += b[b.size() - 1 - i] - '0';
    r.push_back(static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  std::reverse(r.begin(), r.end());
  return stripZeros(r);
}

std::string subDecimal(const std::string& a, const std::string& b) {  // a >= b
  std::string r;
  int borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int d = (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = d < 0;
    if (d < 0) d += 10;
    r.push_back(static_cast<char>('0' + d));
  }
  std::reverse(r.begin(), r.end());
  return stripZeros(r);
}

std::string randomDigits(std::mt19937& rng, int maxDigits) {
  const int n = std::uniform_int_distribution<int>(1, maxDigits)(rng);
  std::string s;
  s.push_back(static_cast<char>('1' + rng() % 9));
  for (int i = 1; i < n; ++i) s.push_back(static_cast<char>('0' + rng() % 10));
  return s;
}

}  // namespace

TEST(TrillionNumber, DefaultIsZeroAndCopiesAreIndependent) {
  TrillionNumber zero;
  EXPECT_EQ(zero.toNumString(), "0");
  EXPECT_EQ(zero.getMaxUnitNameIndex(), 0);
  EXPECT_TRUE(zero.isZero());
  TrillionNumber a = num("123456789");
  TrillionNumber b = a;
  b += 1;
  EXPECT_EQ(a.toNumString(), "123456789");
  EXPECT_EQ(b.toNumString(), "123456790");
  static_assert(std::is_trivially_copyable_v<TrillionNumber>);
  static_assert(sizeof(TrillionNumber) == 57 * sizeof(int32_t));
}

TEST(TrillionNumber, MachineIntegers) {
  struct Case {
    int64_t v;
    std::vector<int> limbs;
  } cases[] = {
      {0, {0}},
      {-7, {0}},
      {9999, {9999}},
      {10000, {0, 1}},
      {123456789, {6789, 2345, 1}},
      {INT64_MAX, {5807, 5477, 368, 3372, 922}},
  };
  for (const Case& c : cases) {
    TrillionNumber n;
    n = c.v;
    EXPECT_EQ(limbs(n), c.limbs) << c.v;
  }
}

TEST(TrillionNumber, ParsesDigitGroupsFromTheRight) {
  struct Case {
    std::string text;
    std::vector<int> limbs;
  } cases[] = {
      {"", {0}},
      {"0", {0}},
      {"10000", {0, 1}},
      {"123456789", {6789, 2345, 1}},
      {"0000000012", {12}},
      {"10179000000", {0, 7900, 101}},
      {"300000000000000", {0, 0, 0, 300}},
      // Groups are read like atol: digits up to the first other character, blanks and a sign first.
      {"12ab5678", {5678, 12}},
      {"abcd0001", {1}},
      {" 12 0034", {34, 12}},
      {"+1230000", {0, 123}},
      // A negative group would break every limb-wise operation; it reads as 0.
      {"-1230000", {0}},
      {"9-995678", {5678, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(limbs(num(c.text)), c.limbs) << '"' << c.text << '"';

  // 228 digits fill every limb; further digits at the front are dropped.
  const std::string full(228, '9');
  EXPECT_EQ(num(full).toNumString(), full);
  EXPECT_EQ(num("123" + full).toNumString(), full);
}

TEST(TrillionNumber, AddCarriesAndDropsTheTopCarry) {
  EXPECT_EQ(limbs(num("9999") + num("1")), (std::vector<int>{0, 1}));
  EXPECT_EQ((num("99999999") + 1).toNumString(), "100000000");
  EXPECT_EQ((num("5") + -3).toNumString(), "5");  // a negative integer adds nothing
  TrillionNumber a = num("1");
  a += num("99999999999999999999");
  EXPECT_EQ(a.toNumString(), "100000000000000000000");
  // The largest value plus one wraps to zero: the carry out of the top limb is dropped.
  EXPECT_EQ((num(std::string(228, '9')) + 1).toNumString(), "0");
}

TEST(TrillionNumber, SubtractBorrowsAndStopsAtZero) {
  EXPECT_EQ((num("0") - 5).toNumString(), "0");
  EXPECT_EQ((num("5") - 5).toNumString(), "0");
  EXPECT_EQ((num("10000") - 1).toNumString(), "9999");
  EXPECT_EQ((num("100000000") - 1).toNumString(), "99999999");
  EXPECT_EQ((num("4") - num("100000000000")).toNumString(), "0");
  TrillionNumber a = num("1000000000000");
  a -= num("1");
  EXPECT_EQ(a.toNumString(), "999999999999");
  a -= num("1000000000000");
  EXPECT_TRUE(a.isZero());
}

TEST(TrillionNumber, AddSubtractAndCompareMatchDecimalArithmetic) {
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    const std::string x = randomDigits(rng, 60), y = randomDigits(rng, 60);
    const TrillionNumber a = num(x), b = num(y);
    ASSERT_EQ((a + b).toNumString(), addDecimal(x, y)) << x << " + " << y;
    const int c = cmpDecimal(x, y);
    ASSERT_EQ(a.compare(b), c) << x << " ? " << y;
    ASSERT_EQ(a < b, c < 0);
    ASSERT_EQ(a >= b, c >= 0);
    ASSERT_EQ(a == b, c == 0);
    ASSERT_EQ((a - b).toNumString(), c >= 0 ? subDecimal(x, y) : "0") << x << " - " << y;
  }
}

TEST(TrillionNumber, ComparesWithMachineIntegers) {
  const TrillionNumber zero;
  EXPECT_TRUE(zero == -7);  // a negative integer compares as 0
  EXPECT_TRUE(zero >= -7);
  EXPECT_FALSE(zero < -7);
  EXPECT_TRUE(num("10000") > 9999);
  EXPECT_TRUE(num("10000") <= 10000);
  EXPECT_TRUE(num("10000") != 10001);
  EXPECT_TRUE(num("100000000000000000000") > INT64_MAX);
  // The first differing limb from the top decides, not the first from the bottom.
  EXPECT_TRUE(num("20001") > num("19999"));
  EXPECT_TRUE(num("100000000") > num("99999999"));
}

TEST(TrillionNumber, MultipliesByFloatWithTruncation) {
  struct Case {
    std::string value;
    float factor;
    std::string expected;
  } cases[] = {
      {"1000", 1.08f, "1080"},
      {"3", 3.7f, "11"},
      {"100", 0.5f, "50"},
      {"65", 1.03f, "66"},
      {"92", 1.04f, "95"},
      // 0.5 of one unit of the second limb spills down into the first.
      {"10000", 0.5f, "5000"},
      {"12345", 0.1f, "1234"},
      // Leading limbs are exact, the low ones carry float error.
      {"10000000000000000000000000000000000000000", 1.5f, "15000000000000000000000000000000000000000"},
      {"280", 360.0f, "100800"},
      {"20000000000", 3.7f, "74000000000"},
      {"5", 0.0f, "0"},
      {"5", -2.0f, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((num(c.value) * c.factor).toNumString(), c.expected) << c.value << " x " << c.factor;
    TrillionNumber in = num(c.value);
    in *= c.factor;
    EXPECT_EQ(in.toNumString(), c.expected) << c.value << " *= " << c.factor;
  }
  EXPECT_TRUE((num("123") * std::numeric_limits<float>::quiet_NaN()).isZero());

  // Growing a large value step by step keeps its magnitude: 1.08^100 is about 2199.76.
  TrillionNumber v = num("1000000000000");
  for (int i = 0; i < 100; ++i) v *= 1.08f;
  const std::string s = v.toNumString();
  EXPECT_EQ(s.size(), 16u);
  EXPECT_EQ(s.substr(0, 3), "219");
}

// Factors up to the cap of 1e12 are in range: the part of a limb's product that spills into the
// limb below passes 64 bits from about 9.2e10 on, and must still give the product to float
// precision (a wrapped conversion gave negative limbs and a wrong number).
TEST(TrillionNumber, HugeFactorsUpToTheCapKeepTheProduct) {
  const char* values[] = {"10000", "99999999", "123456789012", "98765432109876543210"};
  const float factors[] = {9.3e10f, 5e11f, 1e12f};
  for (const char* value : values) {
    for (float x : factors) {
      SCOPED_TRACE(std::string(value) + " x " + std::to_string(x));
      const std::string product = (num(value) * x).toNumString();
      const long double expected = std::strtold(value, nullptr) * static_cast<long double>(x);
      const long double got = std::strtold(product.c_str(), nullptr);
      EXPECT_LT(std::fabs(got - expected) / expected, 1e-6L) << product;
    }
  }
  // Digit for digit as the limb rule gives them (the spilled products here are near 1e20).
  EXPECT_EQ((num("99990000") * 1e12f).toNumString(), "99989995451842563776");
  EXPECT_EQ((num("123456789012") * 1e12f).toNumString(), "123456782882720087721904");
}

TEST(TrillionNumber, RatioOfLeadingLimbs) {
  EXPECT_FLOAT_EQ(num("50") / num("100"), 0.5f);
  EXPECT_FLOAT_EQ(num("0") / num("100"), 0.0f);
  EXPECT_FLOAT_EQ(num("100") / num("0"), 0.0f);
  EXPECT_FLOAT_EQ(num("150000000") / num("300000000"), 0.5f);
  // Only the two leading limbs of the larger number count: the small one reads as zero.
  EXPECT_FLOAT_EQ(num("5") / num("1000000000000"), 0.0f);
  EXPECT_NEAR(num("12345678") / num("87654321"), 12345678.0f / 87654321.0f, 1e-6);
}

TEST(TrillionNumber, DecimalTextKeepsInnerZeroLimbs) {
  EXPECT_EQ(num("100000000").toNumString(), "100000000");
  EXPECT_EQ(num("100000005").toNumString(), "100000005");
  EXPECT_EQ(num("1200000005").toNumString(), "1200000005");
  EXPECT_EQ(num("0").toNumString(), "0");
  TrillionNumber n;
  n.data()[0] = 5;
  n.data()[2] = 12;
  EXPECT_EQ(n.toNumString(), "1200000005");
}

TEST(TrillionNumber, UnitText) {
  struct Case {
    std::string value;
    int n;
    std::string expected;
  } cases[] = {
      {"12345", 2, "1万2345"},
      {"100000005", 2, "1億5"},  // the zero limb is skipped and not counted
      {"123456789", 1, "1億"},
      {"123456789", 0, "1億"},
      {"123456789", 5, "1億2345万6789"},
      {"10000", 2, "1万"},
      {"0", 2, "0"},
      {"9999", 2, "9999"},
      {"1" + std::string(124, '0'), 1, "1恵"},
      {"1" + std::string(128, '0'), 1, "1"},  // limbs from 32 on have no name
  };
  for (const Case& c : cases) EXPECT_EQ(num(c.value).toUnitString(c.n), c.expected) << c.value;
}

TEST(TrillionNumber, UnitNamesAndTheWesternType) {
  const TrillionNumber n = num("1");
  EXPECT_EQ(n.getUnitName(0), "");
  EXPECT_EQ(n.getUnitName(1), "万");
  EXPECT_EQ(n.getUnitName(31), "恵");
  EXPECT_EQ(n.getUnitName(57), "");
  EXPECT_EQ(n.getUnitName(-1), "");
  EXPECT_EQ(n.getUnitValue(99), 0);
  EXPECT_EQ(TRILLION_UNIT_NAME_ARRAY[57 + 4], "T");
  EXPECT_EQ(TRILLION_UNIT_NAME_ARRAY[57 + 5], "a");
  EXPECT_EQ(TRILLION_UNIT_NAME_ARRAY[57 + 31], "aa");
  EXPECT_EQ(TRILLION_UNIT_NAME_ARRAY[113], "zz");

  TrillionNumber::myType = 1;
  const TrillionNumber k = TrillionNumber(std::string("1234567"));
  EXPECT_EQ(k.getUnitValue(0), 567);
  EXPECT_EQ(k.toUnitString(2), "1M234K");
  EXPECT_EQ(k.toNumString(), "1234567");
  EXPECT_EQ((k + 433).toNumString(), "1235000");
  TrillionNumber::init();
  EXPECT_EQ(TrillionNumber::myType, 0);
}

TEST(TrillionNumber, MaxUnitIndex) {
  EXPECT_EQ(num("0").getMaxUnitNameIndex(), 0);
  EXPECT_EQ(num("1").getMaxUnitNameIndex(), 0);
  EXPECT_EQ(num("10000").getMaxUnitNameIndex(), 1);
  EXPECT_EQ(num(std::string(228, '9')).getMaxUnitNameIndex(), 56);
}
