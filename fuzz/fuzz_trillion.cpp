// Big numbers from outside text and through every factor: the digit parser (saved coins, imported
// files), the decimal and unit texts, and multiplication by any float up to the cap and beyond
// it, on both limb bases; and every set of limb kernels the processor runs gives the plain loops'
// limbs for the product, the sum, the difference and the order. The first four bytes choose the
// factor, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/TrillionLimbs.h"
#include "base/TrillionNumber.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

struct Results {
  TrillionNumber product, inPlace, sum, difference;
  int order;
};

Results resultsWith(const trillion_limbs::Kernels* kernels, const TrillionNumber& n, const TrillionNumber& m,
                    float factor) {
  const trillion_limbs::Kernels* chosen = trillion_limbs::gKernels;
  trillion_limbs::gKernels = kernels;
  Results r{n * factor, n, n + m, m - n, n.compare(m)};
  r.inPlace *= factor;
  trillion_limbs::gKernels = chosen;
  return r;
}

bool sameLimbs(const TrillionNumber& a, const TrillionNumber& b) {
  return std::memcmp(a.data(), b.data(), sizeof(int32_t) * TrillionNumber::kLimbCount) == 0;
}

bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  float factor = 0;
  std::memcpy(&factor, data, sizeof factor);
  const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

  TrillionNumber n;
  n = text;  // whatever the text: never out of bounds
  const std::string digits = n.toNumString();
  check(allDigits(digits));
  TrillionNumber again;
  again = digits;
  check(again == n);
  for (int units : {0, 1, 4}) (void)n.toUnitString(units);

  // Any float (NaN, infinities, past the cap): the product is a number, and the float arithmetic
  // inside stays defined (the sanitizer checks every conversion).
  TrillionNumber product = n * factor;
  check(allDigits(product.toNumString()));
  TrillionNumber inPlace = n;
  inPlace *= factor;
  check(inPlace == product);
  if (!(factor > 0)) check(product == TrillionNumber());
  (void)(product / (n + TrillionNumber(1)));
  (void)(product - n);

  const Results plain = resultsWith(&trillion_limbs::plainKernels(), n, product, factor);
  for (const auto& set : trillion_limbs::availableKernels()) {
    const Results r = resultsWith(set.kernels, n, product, factor);
    check(sameLimbs(r.product, plain.product) && sameLimbs(r.inPlace, plain.inPlace));
    check(sameLimbs(r.sum, plain.sum) && sameLimbs(r.difference, plain.difference) && r.order == plain.order);
  }
  return 0;
}
