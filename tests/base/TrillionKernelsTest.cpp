// The vector kernels (used where the processor has AVX2) and the inline sums of numbers below
// 10^64 against the plain loops, on numbers of every size and on the carry patterns that cross the
// vector boundaries.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/TrillionLimbs.h"
#include "base/TrillionNumber.h"

namespace {

using Limbs = std::vector<int32_t>;
constexpr int N = 57;

Limbs randomLimbs(std::mt19937& rng, int top) {
  Limbs l(N, 0);
  for (int i = 0; i <= top; ++i) l[i] = static_cast<int32_t>(rng() % 10000);
  if (top >= 0 && l[top] == 0) l[top] = 1;
  return l;
}

// Numbers made of 9999 limbs with a few holes: long carry and borrow chains.
Limbs nines(int from, int to, const std::vector<int>& holes = {}) {
  Limbs l(N, 0);
  for (int i = from; i <= to; ++i) l[i] = 9999;
  for (int h : holes) l[h] = 0;
  return l;
}

const trillion_limbs::Kernels& plain() { return trillion_limbs::plainKernels(); }

// Every set of kernels but the plain loops that this processor can run.
std::vector<trillion_limbs::NamedKernels> vectorSets() {
  std::vector<trillion_limbs::NamedKernels> sets = trillion_limbs::availableKernels();
  sets.erase(sets.begin());
  return sets;
}

void expectSame(const trillion_limbs::Kernels& fast, const Limbs& a, const Limbs& b) {
  Limbs r1(N, -1), r2(N, -2);
  fast.add(r1.data(), a.data(), b.data());
  plain().add(r2.data(), a.data(), b.data());
  ASSERT_EQ(r1, r2) << "add";
  fast.sub(r1.data(), a.data(), b.data());
  plain().sub(r2.data(), a.data(), b.data());
  ASSERT_EQ(r1, r2) << "sub";
  ASSERT_EQ(fast.compare(a.data(), b.data()), plain().compare(a.data(), b.data()));
  ASSERT_EQ(fast.highestNonZero(a.data()), plain().highestNonZero(a.data()));
  // In place, as += and -= use them.
  Limbs in = a;
  fast.add(in.data(), in.data(), b.data());
  plain().add(r2.data(), a.data(), b.data());
  ASSERT_EQ(in, r2) << "add in place";
}

}  // namespace

TEST(TrillionKernels, AddSubCompareMatchThePlainLoops) {
  if (vectorSets().empty()) GTEST_SKIP() << "no vector kernels on this processor";
  for (const auto& [name, fast] : vectorSets()) {
    SCOPED_TRACE(name);
    std::mt19937 rng(11);
    for (int round = 0; round < 4000; ++round) {
      const int ta = static_cast<int>(rng() % 58) - 1, tb = static_cast<int>(rng() % 58) - 1;
      SCOPED_TRACE(testing::Message() << "tops " << ta << ", " << tb);
      expectSame(*fast, randomLimbs(rng, ta), randomLimbs(rng, tb));
    }
  }
  const Limbs one = [] {
    Limbs l(N, 0);
    l[0] = 1;
    return l;
  }();
  const Limbs zero(N, 0);
  const std::vector<Limbs> edges = {zero,          one,           nines(0, 15), nines(0, 16),
                                    nines(0, 7),   nines(0, 56),  nines(0, 55), nines(3, 40, {8, 16, 24}),
                                    nines(16, 56), nines(56, 56), nines(15, 15)};
  for (const auto& [name, fast] : vectorSets()) {
    SCOPED_TRACE(name);
    for (const Limbs& a : edges)
      for (const Limbs& b : edges) expectSame(*fast, a, b);
  }
}

// Two numbers alike but for one limb, at every position and either way round, with the limbs
// around it long (every limb set) or short: the limb that differs must decide whichever vector it
// lies in, also under equal nonzero limbs above it.
TEST(TrillionKernels, CompareFindsTheOnlyDifferingLimb) {
  if (vectorSets().empty()) GTEST_SKIP() << "no vector kernels on this processor";
  std::mt19937 rng(23);
  for (const auto& [name, fast] : vectorSets()) {
    SCOPED_TRACE(name);
    for (int top : {56, 40, 31, 15})
      for (int i = 0; i <= top; ++i) {
        SCOPED_TRACE(testing::Message() << "top " << top << ", limb " << i);
        Limbs a = randomLimbs(rng, top);
        Limbs b = a;
        b[i] = a[i] == 9999 ? 0 : a[i] + 1;
        const int expected = b[i] > a[i] ? -1 : 1;
        ASSERT_EQ(fast->compare(a.data(), b.data()), expected);
        ASSERT_EQ(fast->compare(b.data(), a.data()), -expected);
        ASSERT_EQ(fast->compare(a.data(), a.data()), 0);
      }
  }
}

TEST(TrillionKernels, MultiplyTermsMatchThePlainLoops) {
  if (vectorSets().empty()) GTEST_SKIP() << "no vector kernels on this processor";
  for (const auto& [name, fast] : vectorSets()) {
    SCOPED_TRACE(name);
    std::mt19937 rng(5);
    const float factors[] = {1.03f,  1.08f,   3.7f,      2.4f,      0.5f,        0.1f,  1.0f,
                             360.0f, 1.0e-3f, 199999.0f, 200000.0f, 7.0f / 1001, 1.16f, 0.952381f};
    for (int round = 0; round < 3000; ++round) {
      const int top = static_cast<int>(rng() % 57);
      Limbs a = randomLimbs(rng, top);
      if (round % 7 == 0)
        for (int i = 0; i <= top; ++i) a[i] = 9999;
      const float x = round % 3 == 0 ? factors[rng() % std::size(factors)]
                                     : std::uniform_real_distribution<float>(0.0001f, 400.0f)(rng);
      std::vector<int64_t> t1(N + 8, -1), t2(N + 8, -2);
      fast->mulTerms(a.data(), top, x, t1.data());
      plain().mulTerms(a.data(), top, x, t2.data());
      t1.resize(static_cast<size_t>(top) + 1);
      t2.resize(static_cast<size_t>(top) + 1);
      ASSERT_EQ(t1, t2) << "top " << top << " x " << x;
    }
  }
}

// A limb outside 0..9999 (written through data()) is left to the general routine, which gives it
// the plain loop's limbs: the fast products would read it as a digit or wrap it.
TEST(TrillionKernels, ProductsDeclineLimbsOutsideTheBase) {
  struct Case {
    int limb;
    int32_t value;
  };
  const Case cases[] = {{0, 10000}, {3, -1},          {15, 65535}, {16, 10000},
                        {40, -7},   {56, 2000000000}, {56, 10000}};
  for (const auto& [name, fast] : vectorSets()) {
    SCOPED_TRACE(name);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "limb " << c.limb << " = " << c.value);
      Limbs a(N, 0);
      a[0] = 1234;
      a[c.limb] = c.value;
      Limbs r(N, -1);
      alignas(16) uint16_t low[trillion_limbs::kSmallLimbs];
      EXPECT_FALSE(fast->mul(r.data(), a.data(), 1.08f));
      EXPECT_EQ(fast->mulSmall(low, a.data(), 1.08f), -1);
      EXPECT_EQ(r, Limbs(N, -1)) << "a declined product leaves the result alone";
    }
  }
}

namespace {

TrillionNumber fromLimbs(const Limbs& l) {
  TrillionNumber n;
  std::memcpy(n.data(), l.data(), N * sizeof(int32_t));
  return n;
}

Limbs limbsOf(const TrillionNumber& n) { return Limbs(n.data(), n.data() + N); }

}  // namespace

// a + b and a - b as values (the inline path for numbers below 10^64, the kernels above), also
// written back over an operand, against the plain loops. The sizes straddle limb 16, where the
// inline path ends, and the runs of 9999 (and of 0 for borrows) carry through whole vectors.
TEST(TrillionKernels, SumsAndDifferencesAsValuesMatchThePlainLoops) {
  std::mt19937 rng(23);
  std::vector<Limbs> cases = {Limbs(N, 0),       nines(0, 15), nines(0, 14),  nines(15, 15), nines(0, 16),
                              nines(3, 12, {8}), nines(0, 56), nines(16, 16), nines(4, 7)};
  for (int at : {4, 8, 15, 16}) {  // a one followed by zeros: borrows all the way down
    Limbs l(N, 0);
    l[at] = 1;
    cases.push_back(l);
  }
  for (int i = 0; i < 40; ++i) cases.push_back(randomLimbs(rng, static_cast<int>(rng() % 19) - 1));
  for (const Limbs& x : cases) {
    for (const Limbs& y : cases) {
      Limbs sum(N), difference(N);
      plain().add(sum.data(), x.data(), y.data());
      plain().sub(difference.data(), x.data(), y.data());
      const TrillionNumber a = fromLimbs(x), b = fromLimbs(y);
      ASSERT_EQ(limbsOf(a + b), sum);
      ASSERT_EQ(limbsOf(a - b), difference);
      TrillionNumber left = a, right = b;
      left = left + b;
      right = a - right;
      ASSERT_EQ(limbsOf(left), sum) << "sum over the left operand";
      ASSERT_EQ(limbsOf(right), difference) << "difference over the right operand";
    }
  }
}

namespace {

// Whether adding a and b passes a carry on through a limb below 16 (a limb summing to 9999 that
// receives one), and whether subtracting passes a borrow on through a limb of equal digits.
bool carryPassesOn(const Limbs& a, const Limbs& b, int sign) {
  int carry = 0;
  for (int i = 0; i < 16; ++i) {
    const int v = sign > 0 ? a[i] + b[i] : a[i] - b[i];
    if (carry && v == (sign > 0 ? 9999 : 0)) return true;
    carry = sign > 0 ? v + carry > 9999 : v - carry < 0;
  }
  return false;
}

bool highLimbsZero(const Limbs& l) {
  for (int i = 16; i < N; ++i)
    if (l[i] != 0) return false;
  return true;
}

}  // namespace

// The small kernels answer for every pair below 10^64 except where a carry (or borrow) is passed
// on, or a < b, and then give the limbs of the full kernels.
TEST(TrillionKernels, SmallSumsAnswerWheneverTheyCanWithTheFullKernelsLimbs) {
  std::mt19937 rng(31);
  std::vector<Limbs> cases = {Limbs(N, 0),   nines(0, 15),      nines(0, 14), nines(15, 15), nines(0, 16),
                              nines(16, 16), nines(3, 12, {8}), nines(7, 8),  nines(0, 56)};
  for (int at : {0, 7, 8, 15, 16, 56}) {  // a one followed by zeros: borrows all the way down
    Limbs l(N, 0);
    l[at] = 1;
    cases.push_back(l);
  }
  for (int i = 0; i < 60; ++i) cases.push_back(randomLimbs(rng, static_cast<int>(rng() % 19) - 1));
  for (const auto& [name, k] : trillion_limbs::availableKernels()) {
    SCOPED_TRACE(name);
    for (const Limbs& a : cases) {
      for (const Limbs& b : cases) {
        Limbs full(N);
        alignas(32) uint16_t low[trillion_limbs::kSmallLimbs];
        const bool fits = highLimbsZero(a) && highLimbsZero(b);

        plain().add(full.data(), a.data(), b.data());
        int limb16 = k->addSmall(low, a.data(), b.data());
        if (!fits) {
          ASSERT_EQ(limb16, -1) << "a sum of large numbers is left to the full kernel";
        } else if (limb16 < 0) {
          ASSERT_TRUE(carryPassesOn(a, b, 1)) << "declined a sum it can give";
        } else {
          ASSERT_EQ(Limbs(low, low + 16), Limbs(full.begin(), full.begin() + 16));
          ASSERT_EQ(limb16, full[16]);
        }

        plain().sub(full.data(), a.data(), b.data());
        limb16 = k->subSmall(low, a.data(), b.data());
        if (!fits || plain().compare(a.data(), b.data()) < 0) {
          ASSERT_EQ(limb16, -1) << "large numbers, or a < b, are left to the full kernel";
        } else if (limb16 < 0) {
          ASSERT_TRUE(carryPassesOn(a, b, -1)) << "declined a difference it can give";
        } else {
          ASSERT_EQ(limb16, 0);
          ASSERT_EQ(Limbs(low, low + 16), Limbs(full.begin(), full.begin() + 16));
          ASSERT_EQ(full[16], 0);
        }
      }
    }
  }
}
