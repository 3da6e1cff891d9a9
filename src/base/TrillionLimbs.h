#pragma once
// Limb-wise kernels of TrillionNumber for base 10000, chosen once at start: AVX-512 or AVX2
// versions where the processor has them, plain loops elsewhere. All give the same limbs for every
// number whose limbs lie within 0..9999. Internal to the big-number module.
#include <cstdint>
#include <vector>

namespace trillion_limbs {

// The limbs of a small sum or difference kept as 16-bit values.
inline constexpr int kSmallLimbs = 16;

struct Kernels {
  // r = a + b over all 57 limbs, the carry out of the top dropped. r may be a or b.
  void (*add)(int32_t* r, const int32_t* a, const int32_t* b);
  // r = a - b when a >= b, else 0. r may be a or b.
  void (*sub)(int32_t* r, const int32_t* a, const int32_t* b);
  // -1, 0 or 1: the first differing limb from the top decides.
  int (*compare)(const int32_t* a, const int32_t* b);
  // Highest limb that is not 0, or -1.
  int (*highestNonZero)(const int32_t* a);
  // The first half of multiplying by a float x > 0: for limbs 0..top, term[i] = trunc(a[i] * x)
  // plus trunc(float(a[i+1] * 10000) * x) mod 10000 (no second part for limb 56), all products
  // in single precision.
  void (*mulTerms)(const int32_t* a, int top, float x, int64_t* term);
  // r = a * x, the whole multiplication with the same limbs as the terms above and their carries,
  // for the growth factors 0 < x < 21 and limbs within 0..9999. False, with r untouched, for
  // anything else (the caller then takes the terms). r may be a.
  bool (*mul)(int32_t* r, const int32_t* a, float x);
  // The same product for numbers below 10^64 (limbs 16..56 zero): limbs 0..15 into low (16-byte
  // aligned) and limb 16 as the result; every limb above is zero. -1, with low unspecified, for
  // anything mul declines, for larger numbers, and always where there is no such kernel.
  int (*mulSmall)(uint16_t* low, const int32_t* a, float x);
  // Sums and differences of numbers below 10^64 (limbs 16..56 zero on both sides), the size of
  // nearly every coin, price and hit-point value the game adds: limbs 0..15 of a + b (or a - b)
  // into low (16-byte aligned), and limb 16 (the carry out of limb 15) as the result; every limb
  // above is zero. -1, with low unspecified, when the numbers are larger, when a carry runs on
  // through a limb of 9999 (a borrow through a 0), or when a < b: add and sub then give the
  // result. One store of 32 bytes is all the caller has to read back.
  int (*addSmall)(uint16_t* low, const int32_t* a, const int32_t* b);
  int (*subSmall)(uint16_t* low, const int32_t* a, const int32_t* b);
};

// The kernels in use: the plain ones until the module's start-up has looked at the processor.
extern const Kernels* gKernels;
inline const Kernels& kernels() { return *gKernels; }
// The plain loops, whatever the processor (tests compare the two).
const Kernels& plainKernels();
// True when kernels() are not the plain loops.
bool usingVectorKernels();
struct NamedKernels {
  const char* name;
  const Kernels* kernels;
};
// Every set this processor can run, the plain loops first (the tests hold them all to the same
// limbs).
std::vector<NamedKernels> availableKernels();

}  // namespace trillion_limbs
