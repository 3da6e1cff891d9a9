#pragma once
// Limb-wise kernels of TrillionNumber for base 10000, chosen once at start: AVX2 versions where
// the processor has it, plain loops elsewhere. Both give the same limbs for every number whose
// limbs lie within 0..9999. Internal to the big-number module.
#include <cstdint>

namespace trillion_limbs {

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
};

// The kernels in use: the plain ones until the module's start-up has looked at the processor.
extern const Kernels* gKernels;
inline const Kernels& kernels() { return *gKernels; }
// The plain loops, whatever the processor (tests compare the two).
const Kernels& plainKernels();
// True when kernels() are the AVX2 ones.
bool usingVectorKernels();

}  // namespace trillion_limbs
