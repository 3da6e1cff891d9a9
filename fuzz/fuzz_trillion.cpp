// Big numbers from outside text and through every factor: the digit parser (saved coins, imported
// files), the decimal and unit texts, and multiplication by any float up to the cap and beyond
// it, on both limb bases. The first four bytes choose the factor, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/TrillionNumber.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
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
  return 0;
}
