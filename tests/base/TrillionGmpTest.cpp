// Sums, differences and comparisons against GMP on numbers of every size, with runs of nines and
// zeros that carry and borrow through many limbs and across the 64-digit line where the small
// kernels stop; with every set of limb kernels this processor runs.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/TrillionLimbs.h"
#include "base/TrillionNumber.h"

#ifdef KESTRUNE_HAVE_GMP
#include <gmp.h>

namespace {

// Digits drawn from one of three mixes: any digit, mostly nines, mostly zeros.
std::string randomNumber(std::mt19937& rng) {
  static const char* const kMixes[] = {"0123456789", "9999999998", "0000000001"};
  const char* mix = kMixes[rng() % 3];
  const int maxDigits = rng() % 2 ? 70 : 228;
  const int n = std::uniform_int_distribution<int>(1, maxDigits)(rng);
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(mix[rng() % 10]);
  const size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "0" : s.substr(first);
}

std::string text(const mpz_t v) {
  std::string s(mpz_sizeinbase(v, 10) + 2, '\0');
  mpz_get_str(s.data(), 10, v);
  s.resize(s.find('\0'));
  return s;
}

int sign(int v) { return (v > 0) - (v < 0); }

// The kernels in use for as long as it lives.
class UsingKernels {
 public:
  explicit UsingKernels(const trillion_limbs::Kernels* k) : chosen_(trillion_limbs::gKernels) {
    trillion_limbs::gKernels = k;
  }
  ~UsingKernels() { trillion_limbs::gKernels = chosen_; }
  UsingKernels(const UsingKernels&) = delete;
  UsingKernels& operator=(const UsingKernels&) = delete;

 private:
  const trillion_limbs::Kernels* chosen_;
};

}  // namespace

TEST(TrillionNumber, SumsDifferencesAndComparisonsAgreeWithGmp) {
  mpz_t x, y, r, limit;
  mpz_inits(x, y, r, limit, nullptr);
  mpz_ui_pow_ui(limit, 10, 228);  // the carry out of the top limb is dropped
  for (const auto& [name, kernels] : trillion_limbs::availableKernels()) {
    SCOPED_TRACE(name);
    const UsingKernels using_(kernels);
    std::mt19937 rng(2027);
    for (int round = 0; round < 20000; ++round) {
      const std::string xs = randomNumber(rng), ys = randomNumber(rng);
      SCOPED_TRACE(testing::Message() << xs << " and " << ys);
      const TrillionNumber a(xs), b(ys);
      mpz_set_str(x, xs.c_str(), 10);
      mpz_set_str(y, ys.c_str(), 10);
      const int order = sign(mpz_cmp(x, y));

      mpz_add(r, x, y);
      mpz_mod(r, r, limit);
      const std::string sum = text(r);
      ASSERT_EQ((a + b).toNumString(), sum);
      TrillionNumber inPlace = a;
      inPlace += b;
      ASSERT_EQ(inPlace.toNumString(), sum);

      mpz_sub(r, x, y);
      const std::string difference = order >= 0 ? text(r) : "0";
      ASSERT_EQ((a - b).toNumString(), difference);
      inPlace = a;
      inPlace -= b;
      ASSERT_EQ(inPlace.toNumString(), difference);

      ASSERT_EQ(a.compare(b), order);
      ASSERT_EQ(a < b, order < 0);
      ASSERT_EQ(a >= b, order >= 0);
      ASSERT_EQ(a == b, order == 0);
    }
  }
  mpz_clears(x, y, r, limit, nullptr);
}

#else

TEST(TrillionNumber, SumsDifferencesAndComparisonsAgreeWithGmp) { GTEST_SKIP() << "GMP is not installed"; }

#endif
