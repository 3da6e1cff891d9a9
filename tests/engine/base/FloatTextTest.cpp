// Floating-point text without the standard library's floating to_chars/from_chars (which the web
// build lacks): the same bytes as the standard library writes, and the same reading.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/base/FloatText.h"

namespace {

// Gives the expected text. Called without a format or precision, to_chars writes the fewest digits
// that still read back as the same float. It adds no terminating null, so the string is cut at
// r.ptr.
std::string standardText(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Every power of two and its neighbours (where the decimal interval of a float is uneven), the
// values scene dumps are full of, the extremes, and a large seeded sample of all floats.
TEST(FloatText, ShortestTextIsByteForByteTheStandardLibrarys) {
  std::vector<float> values = {0.0f,
                               -0.0f,
                               1.0f,
                               -1.0f,
                               0.1f,
                               0.5f,
                               2.5f,
                               100.0f,
                               640.0f,
                               960.0f,
                               1136.0f,
                               0.0001f,
                               0.001f,
                               1e-5f,
                               123456.0f,
                               1234567.0f,
                               12345678.0f,
                               1e7f,
                               1e8f,
                               1e9f,
                               1e10f,
                               3.14159265f,
                               1.0f / 3.0f,
                               0.3f * 3.0f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::lowest()};
  // 2^-149 is the smallest subnormal float and 2^127 the largest power of two a float holds, so
  // the loop spans the whole exponent range. Below a power of two the next float is nearer than
  // above it, hence both neighbours. At the lowest step the neighbour towards zero is zero itself.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    values.insert(values.end(), {p, -p, std::nextafter(p, 0.0f), std::nextafter(p, HUGE_VALF)});
  }
  // Hundredths and quarters have short decimal forms, while most sevenths need many digits.
  for (int i = -2000; i <= 2000; ++i) values.insert(values.end(), {i / 100.0f, i / 7.0f, i * 0.25f});
  // The seed is fixed and the standard defines this generator's output, so each run tests the same
  // floats and a failure can be repeated.
  std::mt19937 random(20270103);
  for (int i = 0; i < 200000; ++i) {
    // Random bits rather than random values: every exponent is equally likely, so subnormals, huge
    // numbers and infinities can all turn up.
    const uint32_t bits = random();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // NaNs are left out because the sign and payload may change how a library spells them.
    if (!std::isnan(f)) values.push_back(f);
  }
  int differing = 0;
  for (float v : values) {
    // Comparing text rather than values also tells "-0" from "0".
    if (ke::shortestFloatText(v) == standardText(v)) continue;
    // Only the first ten differences are printed, in hex so that the exact float is known; the
    // rest are still counted.
    if (++differing <= 10)
      ADD_FAILURE() << std::hexfloat << v << ": " << ke::shortestFloatText(v) << " vs " << standardText(v);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(ke::shortestFloatText(HUGE_VALF), "inf");
  EXPECT_EQ(ke::shortestFloatText(-HUGE_VALF), "-inf");
}

// Runs both readers over whole, partial and refused inputs and compares value, error code and
// stopping place. For "12abc" both must give 12 and stop at offset 2; "+1" is refused at offset 0,
// as from_chars takes no leading plus.
TEST(FloatText, ReadingAgreesWithTheStandardLibrary) {
  const char* texts[] = {"0",
                         "1",
                         "-1",
                         "+1",
                         " 1",
                         "1.5",
                         "1.",
                         "..",
                         ".5",
                         "-.5",
                         "1e5",
                         "1e",
                         "1e+",
                         "1e+5",
                         "1E-5",
                         "1e400",
                         "-1e400",
                         "1e-400",
                         "4.9e-324",
                         "2e-324",
                         "1e-310",
                         "inf",
                         "-INF",
                         "Infinity",
                         "Infinite",
                         "nan",
                         "NaN(abc)",
                         "nan(",
                         "nan(a b)",
                         "0x10",
                         "12abc",
                         "",
                         "-",
                         "1.2.3",
                         "00012",
                         "e5",
                         "-e5",
                         "9007199254740993",
                         "1_000",
                         "0.000001",
                         "3.14159265358979323846",
                         "123456789012345678901234567890"};
  for (const char* t : texts) {
    SCOPED_TRACE(std::string("\"") + t + "\"");
    const char* end = t + std::strlen(t);
    // No text in the list reads as -7, so a value written despite a refusal shows up.
    double standard = -7, ours = -7;  // left as they are on a refusal
    const auto s = std::from_chars(t, end, standard, std::chars_format::general);
    const auto o = ke::readDecimal(t, end, ours);
    EXPECT_EQ(o.ptr - t, s.ptr - t);
    EXPECT_EQ(static_cast<int>(o.ec), static_cast<int>(s.ec));
    // A NaN equals nothing, itself included, so it needs its own check.
    if (std::isnan(standard)) {
      EXPECT_TRUE(std::isnan(ours));
    } else {
      // Exact, with no tolerance: 9007199254740993 is 2^53 + 1, halfway between two doubles, and
      // must round to the even one, 9007199254740992.
      EXPECT_EQ(ours, standard);
    }
    // 0 and -0 compare equal, so the sign is checked apart.
    EXPECT_EQ(std::signbit(ours), std::signbit(standard));
  }
}

}  // namespace
