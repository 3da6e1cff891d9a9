#pragma once
// Limb-wise kernels of TrillionNumber for base 10000, chosen once at start: AVX2 versions where
// the processor has it, plain loops elsewhere. Both give the same limbs for every number whose
// limbs lie within 0..9999. Internal to the big-number module.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KESTRUNE_TRILLION_SMALL 1
#endif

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

#ifdef KESTRUNE_TRILLION_SMALL
// Sums and differences of numbers below 10^64 (limbs 16..56 zero on both sides), the size of
// nearly every coin, price and hit-point value the game adds. They are worked out inline, so
// where `r = a + b` sees the whole computation the compiler keeps the result in registers and
// stores it straight into r, instead of building it in a temporary and copying 57 limbs after
// an opaque call. Baseline SSE2, present in every x86-64 build; the same limbs as the plain loops
// for limbs within 0..9999. Every limb of a and b is read before r is written, so r may be a or b.
namespace small {

inline __m128i load(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store(int32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// True when limbs 16..56 of both numbers are zero.
inline bool fits(const int32_t* a, const int32_t* b) {
  __m128i o = _mm_or_si128(load(a + 16), load(b + 16));
#pragma GCC unroll 9
  for (int k = 5; k < 14; ++k) o = _mm_or_si128(o, _mm_or_si128(load(a + 4 * k), load(b + 4 * k)));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(o, _mm_setzero_si128())) == 0xFFFF && (a[56] | b[56]) == 0;
}

// Limbs 0..15 from four vectors, limb 16 from `top`, zero above.
inline void storeResult(int32_t* r, const __m128i (&t)[4], int32_t top) {
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) store(r + 4 * k, t[k]);
  store(r + 16, _mm_cvtsi32_si128(top));
  const __m128i zero = _mm_setzero_si128();
#pragma GCC unroll 9
  for (int k = 5; k < 14; ++k) store(r + 4 * k, zero);
  r[56] = 0;
}

// Each limb's carry moved up one limb: lanes of -1 (carry) or 0 from the vectors of masks.
inline __m128i carriesIn(const __m128i (&m)[4], int k) {
  const __m128i up = _mm_slli_si128(m[k], 4);
  return k == 0 ? up : _mm_or_si128(up, _mm_srli_si128(m[k - 1], 12));
}

// r = a + b for numbers that fit; the carry out of limb 15 becomes limb 16. False, with r not
// written, when a carry runs on through a limb of 9999 (rare): the caller takes the full kernel.
inline bool add(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m128i top = _mm_set1_epi32(9999), base = _mm_set1_epi32(10000);
  __m128i s[4], g[4];
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    s[k] = _mm_add_epi32(load(a + 4 * k), load(b + 4 * k));
    g[k] = _mm_cmpgt_epi32(s[k], top);
    s[k] = _mm_sub_epi32(s[k], _mm_and_si128(g[k], base));
  }
  __m128i again = _mm_setzero_si128();
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    const __m128i t = _mm_sub_epi32(s[k], carriesIn(g, k));  // a carry of -1 adds one
    again = _mm_or_si128(again, _mm_cmpgt_epi32(t, top));
    s[k] = t;
  }
  if (_mm_movemask_epi8(again) != 0) return false;
  storeResult(r, s, _mm_cvtsi128_si32(_mm_srli_si128(g[3], 12)) & 1);
  return true;
}

// r = a - b for numbers that fit, 0 when a < b. False, with r not written, when a borrow runs on
// through a limb of 0 (rare) or a < b: the caller takes the full kernel.
inline bool sub(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m128i zero = _mm_setzero_si128(), base = _mm_set1_epi32(10000);
  __m128i d[4], g[4];
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    d[k] = _mm_sub_epi32(load(a + 4 * k), load(b + 4 * k));
    g[k] = _mm_cmpgt_epi32(zero, d[k]);
    d[k] = _mm_add_epi32(d[k], _mm_and_si128(g[k], base));
  }
  __m128i again = _mm_srli_si128(g[3], 12);  // a borrow out of limb 15: a < b
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    const __m128i t = _mm_add_epi32(d[k], carriesIn(g, k));  // a borrow of -1 takes one
    again = _mm_or_si128(again, _mm_cmpgt_epi32(zero, t));
    d[k] = t;
  }
  if (_mm_movemask_epi8(again) != 0) return false;
  storeResult(r, d, 0);
  return true;
}

}  // namespace small
#endif

}  // namespace trillion_limbs
