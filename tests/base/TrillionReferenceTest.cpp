// Multiplication by a float and the decimal text against the routines they replaced, kept here
// as they were: the faster ones must give the same limbs and the same digits for every value,
// on millions of random numbers and factors and on every number of the committed saved games.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/TrillionLimbs.h"
#include "base/TrillionNumber.h"

namespace {

constexpr int N = TrillionNumber::kLimbCount;
constexpr int B = 10000;

// ---- The former routines (base 10000), unchanged. ----

int referenceTop(const int32_t* a) {
  for (int i = N - 1; i >= 0; --i)
    if (a[i] != 0) return i;
  return -1;
}

int64_t referenceSpilledRemainder(float p) {
  if (p < 9.2e18f) return static_cast<int64_t>(p) % B;
  return static_cast<int64_t>(std::fmod(static_cast<double>(p), static_cast<double>(B)));
}

// operator*=(float) as it was: the plain terms, then the carries two limbs a step.
void referenceMul(int32_t* r, float x) {
  if (!(x > 0.0f)) {
    std::memset(r, 0, sizeof(int32_t) * N);
    return;
  }
  if (x > 1e12f) x = 1e12f;
  const int32_t* a = r;
  const int top = referenceTop(a);
  int64_t term[N + 8];
  for (int i = 0; i <= top; ++i) {
    int64_t t = static_cast<int64_t>(static_cast<float>(a[i]) * x);
    if (i != N - 1) {
      const int32_t next = a[i + 1] * B;
      t += referenceSpilledRemainder(static_cast<float>(next) * x);
    }
    term[i] = t;
  }
  int64_t signs = 0;
  for (int i = 0; i <= top; ++i) signs |= term[i];
  term[top + 1] = 0;
  int64_t carry = 0;
  int i = 0;
  if (signs >= 0 && x <= 1e8f) {
    for (; i + 1 <= top; i += 2) {
      const int64_t v = carry + term[i] + static_cast<int64_t>(B) * term[i + 1];
      carry = v / (static_cast<int64_t>(B) * B);
      const int64_t w = v / B;
      r[i] = static_cast<int32_t>(v - w * B);
      r[i + 1] = static_cast<int32_t>(w - carry * B);
    }
  }
  for (; i <= top; ++i) {
    carry += term[i];
    const int64_t q = carry / B;
    r[i] = static_cast<int32_t>(carry - q * B);
    carry = q;
  }
  for (; i < N && carry != 0; ++i) {
    const int64_t rem = carry % B;
    r[i] = static_cast<int32_t>(rem);
    carry = (carry - rem) / B;
  }
}

std::string referenceText(const int32_t* l) {
  const int top = referenceTop(l);
  if (top < 0) return "0";
  std::string out;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", l[top]);
  out += buf;
  for (int i = top - 1; i >= 0; --i) {
    std::snprintf(buf, sizeof buf, "%04d", l[i]);
    out += buf;
  }
  return out;
}

// ---- Comparison helpers. ----

std::string limbsOf(const TrillionNumber& t) {
  std::string s;
  for (int i = 0; i < N; ++i) s += std::to_string(t.data()[i]) + (i + 1 < N ? "," : "");
  return s;
}

// Checks a * x and a's text against the former routines; returns false at the first difference.
::testing::AssertionResult sameAsBefore(const TrillionNumber& a, float x) {
  int32_t expected[N];
  std::memcpy(expected, a.data(), sizeof expected);
  referenceMul(expected, x);
  const TrillionNumber product = a * x;
  TrillionNumber inPlace = a;
  inPlace *= x;
  if (std::memcmp(product.data(), expected, sizeof expected) != 0 ||
      std::memcmp(inPlace.data(), expected, sizeof expected) != 0) {
    char factor[32];
    std::snprintf(factor, sizeof factor, "%.9g", static_cast<double>(x));
    return ::testing::AssertionFailure() << a.toNumString() << " * " << factor << ": limbs "
                                         << limbsOf(product) << " instead of " << referenceText(expected);
  }
  if (a.toNumString() != referenceText(a.data()))
    return ::testing::AssertionFailure()
           << "text " << a.toNumString() << " instead of " << referenceText(a.data());
  return ::testing::AssertionSuccess();
}

// The factors the game multiplies by, and the shapes of float that stress the truncation.
std::vector<float> gameFactors() {
  return {1.03f,
          1.04f,
          1.05f,
          1.08f,
          1.1f,
          1.2f,
          1.4f,
          2.0f,
          2.4f,
          3.0f,
          3.7f,
          4.0f,
          0.1f,
          0.5f,
          static_cast<float>(1 / 1.1),
          static_cast<float>(1 / 1.2),
          9.0f,
          60.0f,
          360.0f,
          1.0f,
          0.999999f,
          1.0000001f,
          20.999998f,
          21.0f,
          199999.98f,
          200000.0f,
          2.5e5f,
          1e8f,
          1.5e8f,
          1e11f,
          1e12f,
          5e12f};
}

TrillionNumber randomNumber(std::mt19937& rng) {
  TrillionNumber t;
  const int top = static_cast<int>(rng() % N);
  const int kind = static_cast<int>(rng() % 8);
  for (int i = 0; i <= top; ++i) {
    int32_t v = static_cast<int32_t>(rng() % B);
    if (kind == 0) v = 9999;                                                     // carries all the way up
    if (kind == 1 && rng() % 3 == 0) v = 0;                                      // holes
    if (kind == 2) v = static_cast<int32_t>(rng() % 3 == 0 ? 9999 : rng() % 2);  // mixed edges
    t.data()[i] = v;
  }
  if (t.data()[top] == 0) t.data()[top] = 1;
  return t;
}

float randomFactor(std::mt19937& rng, const std::vector<float>& fixed) {
  switch (rng() % 4) {
    case 0:
      return fixed[rng() % fixed.size()];
    case 1:
      return std::uniform_real_distribution<float>(0.0f, 4.0f)(rng);
    case 2:
      return std::uniform_real_distribution<float>(0.0f, 400.0f)(rng);
    default:
      return std::exp(std::uniform_real_distribution<float>(-20.0f, 27.6f)(rng));  // 2e-9 .. 9.7e11
  }
}

class TrillionReference : public ::testing::Test {
 protected:
  void SetUp() override { TrillionNumber::init(); }
};

TEST_F(TrillionReference, ProductsAndTextsOfRandomNumbersAreTheFormerOnes) {
  std::mt19937 rng(25);
  const std::vector<float> fixed = gameFactors();
  for (int k = 0; k < 2000000; ++k) {
    const TrillionNumber a = randomNumber(rng);
    const float x = randomFactor(rng, fixed);
    ASSERT_TRUE(sameAsBefore(a, x)) << "case " << k;
  }
}

// Each set of kernels this processor can run, called directly (the numbers use the one chosen at
// start): its products, also written over the number itself, and its products below 10^64 given as
// their low limbs are the former ones, on numbers of every size and half of them below 10^64.
TEST_F(TrillionReference, ProductsOfEveryKernelSetAreTheFormerOnes) {
  const std::vector<float> fixed = gameFactors();
  for (const auto& [name, kernels] : trillion_limbs::availableKernels()) {
    SCOPED_TRACE(name);
    std::mt19937 rng(52);
    for (int k = 0; k < 1000000; ++k) {
      TrillionNumber a = randomNumber(rng);
      if (k % 2 == 0)
        for (int i = trillion_limbs::kSmallLimbs; i < N; ++i) a.data()[i] = 0;
      const float x =
          k % 3 == 0 ? std::uniform_real_distribution<float>(0.0f, 21.0f)(rng) : randomFactor(rng, fixed);
      int32_t expected[N];
      std::memcpy(expected, a.data(), sizeof expected);
      referenceMul(expected, x);
      int32_t product[N];
      std::memset(product, 0xff, sizeof product);
      if (kernels->mul(product, a.data(), x)) {
        ASSERT_EQ(std::memcmp(product, expected, sizeof expected), 0)
            << "case " << k << ": " << a.toNumString();
      }
      std::memcpy(product, a.data(), sizeof product);
      if (kernels->mul(product, product, x)) {
        ASSERT_EQ(std::memcmp(product, expected, sizeof expected), 0) << "case " << k << " in place";
      }
      alignas(16) uint16_t low[trillion_limbs::kSmallLimbs];
      const int limb16 = kernels->mulSmall(low, a.data(), x);
      if (limb16 < 0) continue;
      for (int i = 0; i < trillion_limbs::kSmallLimbs; ++i) ASSERT_EQ(low[i], expected[i]) << "case " << k;
      ASSERT_EQ(limb16, expected[trillion_limbs::kSmallLimbs]) << "case " << k;
      for (int i = trillion_limbs::kSmallLimbs + 1; i < N; ++i) ASSERT_EQ(expected[i], 0) << "case " << k;
    }
  }
}

// Growth chains as the game runs them: a value multiplied over and over by the same factor, up to
// the top limb and past it (the carry out of the top is dropped), and down to zero.
TEST_F(TrillionReference, GrowthChainsAreTheFormerOnes) {
  for (float x : gameFactors()) {
    SCOPED_TRACE(x);
    TrillionNumber a(int64_t{1});
    int32_t expected[N];
    std::memcpy(expected, a.data(), sizeof expected);
    for (int step = 0; step < 3000; ++step) {
      a *= x;
      referenceMul(expected, x);
      ASSERT_EQ(std::memcmp(a.data(), expected, sizeof expected), 0) << "step " << step;
      ASSERT_EQ(a.toNumString(), referenceText(expected)) << "step " << step;
      if (a.isZero()) a = TrillionNumber(int64_t{987654321});
      std::memcpy(expected, a.data(), sizeof expected);
    }
  }
}

TEST_F(TrillionReference, TextsOfEveryLimbPatternAreTheFormerOnes) {
  // Every limb value at every place below the top, and every top limb value alone.
  for (int v = 0; v < B; ++v) {
    TrillionNumber top, low;
    top.data()[0] = v;
    low.data()[3] = 1;
    low.data()[1] = v;
    ASSERT_EQ(top.toNumString(), referenceText(top.data())) << v;
    ASSERT_EQ(low.toNumString(), referenceText(low.data())) << v;
  }
  TrillionNumber full;
  for (int i = 0; i < N; ++i) full.data()[i] = 9999;
  EXPECT_EQ(full.toNumString(), std::string(228, '9'));
  EXPECT_EQ(TrillionNumber().toNumString(), "0");
}

// Every number stored in a committed saved game (coins, totals), and the numbers the game derives
// from them by its factors.
TEST_F(TrillionReference, NumbersOfTheCommittedSavesAreTheFormerOnes) {
  const std::regex digits("\"([0-9]{1,228})\"");
  int numbers = 0;
  for (const char* folder : {"tests", "bench"}) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(KESTRUNE_SOURCE_DIR) + "/" + folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (std::sregex_iterator m(s.begin(), s.end(), digits), end; m != end; ++m) {
        const TrillionNumber a((*m)[1].str());
        for (float x : gameFactors()) ASSERT_TRUE(sameAsBefore(a, x)) << entry.path();
        ++numbers;
      }
    }
  }
  EXPECT_GT(numbers, 20) << "the saved games hold coins as digit strings";
}

}  // namespace
