#include "base/TrillionLimbs.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KESTRUNE_TRILLION_AVX2 1
#endif

namespace trillion_limbs {

namespace {

constexpr int N = 57;
constexpr int32_t B = 10000;

// ---- plain loops ----

int plainHighest(const int32_t* l) {
  for (int i = N - 1; i >= 0; --i)
    if (l[i] != 0) return i;
  return -1;
}

int plainCompare(const int32_t* a, const int32_t* b) {
  for (int i = N - 1; i >= 0; --i)
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  return 0;
}

void plainAdd(int32_t* r, const int32_t* a, const int32_t* b) {
  int32_t carry = 0;
  for (int i = 0; i < N; ++i) {
    int32_t c = a[i] + b[i] + carry;
    if (c >= B) {
      carry = c / B;
      c = c % B;
    } else {
      carry = 0;
    }
    r[i] = c;
  }
}

void plainSub(int32_t* r, const int32_t* a, const int32_t* b) {
  if (plainCompare(a, b) < 0) {
    std::memset(r, 0, N * sizeof(int32_t));
    return;
  }
  int32_t borrow = 0;
  for (int i = 0; i < N; ++i) {
    int32_t d = a[i] - b[i] - borrow;
    if (d < 0) {
      d += B;
      borrow = 1;
    } else {
      borrow = 0;
    }
    r[i] = d;
  }
}

// trunc(p) mod 10000 for a single-precision product p >= 0. Products of the spilled part reach
// 1e8 times the factor, past the 64-bit range for factors above about 9.2e10; there the float is a
// whole number already and its remainder is taken exactly in double precision.
inline int64_t spilledRemainder(float p) {
  if (p < 9.2e18f) return static_cast<int64_t>(p) % B;
  return static_cast<int64_t>(std::fmod(static_cast<double>(p), static_cast<double>(B)));
}

void plainMulTerms(const int32_t* a, int top, float x, int64_t* term) {
  for (int i = 0; i <= top; ++i) {
    int64_t t = static_cast<int64_t>(static_cast<float>(a[i]) * x);
    if (i != N - 1) {
      const int32_t next = a[i + 1] * B;
      t += spilledRemainder(static_cast<float>(next) * x);
    }
    term[i] = t;
  }
}

bool plainMul(int32_t*, const int32_t*, float) { return false; }

int plainMulSmall(uint16_t*, const int32_t*, float) { return -1; }

// True when limbs 16..56 of both numbers are zero.
bool plainHighZero(const int32_t* a, const int32_t* b) {
  int32_t o = 0;
  for (int i = 16; i < N; ++i) o |= a[i] | b[i];
  return o == 0;
}

// Limbs 0..15 of l as 16-bit values, and limb 16.
int packSmall(uint16_t* low, const int32_t* l) {
  for (int i = 0; i < kSmallLimbs; ++i) low[i] = static_cast<uint16_t>(l[i]);
  return l[kSmallLimbs];
}

int plainAddSmall(uint16_t* low, const int32_t* a, const int32_t* b) {
  if (!plainHighZero(a, b)) return -1;
  int32_t l[N];
  plainAdd(l, a, b);
  return packSmall(low, l);
}

int plainSubSmall(uint16_t* low, const int32_t* a, const int32_t* b) {
  if (!plainHighZero(a, b) || plainCompare(a, b) < 0) return -1;
  int32_t l[N];
  plainSub(l, a, b);
  return packSmall(low, l);
}

#ifdef KESTRUNE_TRILLION_AVX2

// Limbs 0..55 are seven vectors of eight; limb 56 is handled on its own. Sums and differences
// first try a single carry step (each limb over 9999 gives one to the limb above); when a carry
// would be passed on further, they build one bit per limb (which limbs generate a carry, which
// pass one on), resolve every carry at once with a 64-bit addition, and apply the carries lane by
// lane.
#define KESTRUNE_AVX2 __attribute__((target("avx2")))

KESTRUNE_AVX2 inline __m256i load(const int32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

KESTRUNE_AVX2 inline uint64_t laneMask(__m256i m) {
  return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
}

// Bit i of `mask`, spread to the lanes of vector k as 0 or 1.
KESTRUNE_AVX2 inline __m256i laneBits(uint64_t mask, int k) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i v = _mm256_set1_epi32(static_cast<int32_t>((mask >> (8 * k)) & 0xff));
  return _mm256_and_si256(_mm256_srlv_epi32(v, lanes), _mm256_set1_epi32(1));
}

// Carry into each bit, given the bits that generate one and the bits that pass one on (never
// both): bit i of the result is the carry into limb i; bit 57 the carry out of the top.
inline uint64_t resolveCarries(uint64_t generate, uint64_t propagate) {
  const uint64_t m = generate | propagate;
  return (generate + m) ^ generate ^ m;
}

// True when limbs 16..56 of both numbers are zero: every number below 10^64, which is most of
// what the game adds and compares. Those take a two-vector path.
KESTRUNE_AVX2 inline bool highLimbsZero(const int32_t* a, const int32_t* b) {
  __m256i o = _mm256_or_si256(load(a + 16), load(b + 16));
  _Pragma("GCC unroll 4") for (int k = 3; k < 7; ++k) o =
      _mm256_or_si256(o, _mm256_or_si256(load(a + 8 * k), load(b + 8 * k)));
  return _mm256_testz_si256(o, o) && (a[56] | b[56]) == 0;
}

KESTRUNE_AVX2 int avxHighest(const int32_t* l) {
  const __m256i zero = _mm256_setzero_si256();
  if (highLimbsZero(l, l)) {
    const uint64_t nz = (~laneMask(_mm256_cmpeq_epi32(load(l), zero)) & 0xff) |
                        (~laneMask(_mm256_cmpeq_epi32(load(l + 8), zero)) & 0xff) << 8;
    return nz ? 63 - __builtin_clzll(nz) : -1;
  }
  uint64_t nz = static_cast<uint64_t>(l[56] != 0) << 56;
  _Pragma("GCC unroll 7") for (int k = 0; k < 7; ++k) nz |=
      (~laneMask(_mm256_cmpeq_epi32(load(l + 8 * k), zero)) & 0xff) << (8 * k);
  return nz ? 63 - __builtin_clzll(nz) : -1;
}

KESTRUNE_AVX2 int avxCompare(const int32_t* a, const int32_t* b) {
  if (highLimbsZero(a, b)) {
    const uint64_t diff = (~laneMask(_mm256_cmpeq_epi32(load(a), load(b))) & 0xff) |
                          (~laneMask(_mm256_cmpeq_epi32(load(a + 8), load(b + 8))) & 0xff) << 8;
    if (!diff) return 0;
    const int i = 63 - __builtin_clzll(diff);
    return a[i] > b[i] ? 1 : -1;
  }
  uint64_t diff = static_cast<uint64_t>(a[56] != b[56]) << 56;
  _Pragma("GCC unroll 7") for (int k = 0; k < 7; ++k) diff |=
      (~laneMask(_mm256_cmpeq_epi32(load(a + 8 * k), load(b + 8 * k))) & 0xff) << (8 * k);
  if (!diff) return 0;
  const int i = 63 - __builtin_clzll(diff);
  return a[i] > b[i] ? 1 : -1;
}

// Each lane's mask moved up one limb, lane 0 taking lane 7 of the vector below: the carry (or
// borrow) each limb receives, as -1 or 0.
KESTRUNE_AVX2 inline __m256i fromBelow(__m256i m, __m256i below) {
  return _mm256_alignr_epi8(m, _mm256_permute2x128_si256(below, m, 0x21), 12);
}

KESTRUNE_AVX2 inline void store(int32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Limbs 16..56 of r: `limb16` in lane 0 of the first vector, zero everywhere else. Every store
// starts a multiple of eight limbs from r, so a caller copying r sixteen bytes at a time reads
// each piece back from a single store.
KESTRUNE_AVX2 inline void storeHigh(int32_t* r, __m256i limb16) {
  store(r + 16, limb16);
  const __m256i zero = _mm256_setzero_si256();
  _Pragma("GCC unroll 4") for (int k = 3; k < 7; ++k) store(r + 8 * k, zero);
  r[56] = 0;
}

// Any sum, through resolveCarries.
KESTRUNE_AVX2 void avxAddResolved(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m256i top = _mm256_set1_epi32(B - 1);
  const __m256i base = _mm256_set1_epi32(B);
  __m256i s[7];
  uint64_t gen = 0, prop = 0;
  _Pragma("GCC unroll 7") for (int k = 0; k < 7; ++k) {
    s[k] = _mm256_add_epi32(load(a + 8 * k), load(b + 8 * k));
    gen |= laneMask(_mm256_cmpgt_epi32(s[k], top)) << (8 * k);
    prop |= laneMask(_mm256_cmpeq_epi32(s[k], top)) << (8 * k);
  }
  const int32_t s56 = a[56] + b[56];
  gen |= static_cast<uint64_t>(s56 > B - 1) << 56;
  prop |= static_cast<uint64_t>(s56 == B - 1) << 56;
  const uint64_t carries = resolveCarries(gen, prop);
  _Pragma("GCC unroll 7") for (int k = 0; k < 7; ++k) {
    __m256i t = _mm256_add_epi32(s[k], laneBits(carries, k));
    t = _mm256_sub_epi32(t, _mm256_and_si256(_mm256_cmpgt_epi32(t, top), base));
    store(r + 8 * k, t);
  }
  int32_t t56 = s56 + static_cast<int32_t>((carries >> 56) & 1);
  if (t56 > B - 1) t56 -= B;  // the carry out of the top is dropped
  r[56] = t56;
}

// Limbs 0..15 of a + b when limbs 16..56 of both are zero, and limb 16 (the carry out of limb 15)
// in lane 0 of `high`. False when a carry runs on through a limb of 9999.
KESTRUNE_AVX2 inline bool smallSum(const int32_t* a, const int32_t* b, __m256i& s0, __m256i& s1,
                                   __m256i& high) {
  const __m256i top = _mm256_set1_epi32(B - 1);
  const __m256i base = _mm256_set1_epi32(B);
  const __m256i zero = _mm256_setzero_si256();
  s0 = _mm256_add_epi32(load(a), load(b));
  s1 = _mm256_add_epi32(load(a + 8), load(b + 8));
  const __m256i g0 = _mm256_cmpgt_epi32(s0, top), g1 = _mm256_cmpgt_epi32(s1, top);
  s0 = _mm256_sub_epi32(_mm256_sub_epi32(s0, _mm256_and_si256(g0, base)), fromBelow(g0, zero));
  s1 = _mm256_sub_epi32(_mm256_sub_epi32(s1, _mm256_and_si256(g1, base)), fromBelow(g1, g0));
  high = _mm256_sub_epi32(zero, fromBelow(zero, g1));
  const __m256i again = _mm256_or_si256(_mm256_cmpgt_epi32(s0, top), _mm256_cmpgt_epi32(s1, top));
  return _mm256_testz_si256(again, again);
}

// The sums of nearly every pair the game adds take the single step: a carry passed on, from a
// limb of 9999 that receives one, is rare.
KESTRUNE_AVX2 void avxAdd(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m256i top = _mm256_set1_epi32(B - 1);
  const __m256i base = _mm256_set1_epi32(B);
  const __m256i zero = _mm256_setzero_si256();
  if (highLimbsZero(a, b)) {
    __m256i s0, s1, high;
    if (smallSum(a, b, s0, s1, high)) {
      store(r, s0);
      store(r + 8, s1);
      storeHigh(r, high);
      return;
    }
    avxAddResolved(r, a, b);
    return;
  }
  __m256i s[7], g[7];
  __m256i again = zero;
  _Pragma("GCC unroll 7") for (int k = 0; k < 7; ++k) {
    s[k] = _mm256_add_epi32(load(a + 8 * k), load(b + 8 * k));
    g[k] = _mm256_cmpgt_epi32(s[k], top);
    s[k] = _mm256_sub_epi32(_mm256_sub_epi32(s[k], _mm256_and_si256(g[k], base)),
                            fromBelow(g[k], k == 0 ? zero : g[k - 1]));
    again = _mm256_or_si256(again, _mm256_cmpgt_epi32(s[k], top));
  }
  if (!_mm256_testz_si256(again, again)) {
    avxAddResolved(r, a, b);
    return;
  }
  _Pragma("GCC unroll 7") for (int k = 0; k < 7; ++k) store(r + 8 * k, s[k]);
  int32_t t56 = a[56] + b[56];
  if (t56 > B - 1) t56 -= B;
  t56 += _mm256_extract_epi32(g[6], 7) & 1;
  if (t56 > B - 1) t56 -= B;  // the carry out of the top is dropped
  r[56] = t56;
}

// Any difference, through resolveCarries.
KESTRUNE_AVX2 void avxSubResolved(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i base = _mm256_set1_epi32(B);
  __m256i d[7];
  uint64_t gen = 0, prop = 0;
  _Pragma("GCC unroll 7") for (int k = 0; k < 7; ++k) {
    d[k] = _mm256_sub_epi32(load(a + 8 * k), load(b + 8 * k));
    gen |= laneMask(_mm256_cmpgt_epi32(zero, d[k])) << (8 * k);
    prop |= laneMask(_mm256_cmpeq_epi32(d[k], zero)) << (8 * k);
  }
  const int32_t d56 = a[56] - b[56];
  gen |= static_cast<uint64_t>(d56 < 0) << 56;
  prop |= static_cast<uint64_t>(d56 == 0) << 56;
  const uint64_t borrows = resolveCarries(gen, prop);
  if ((borrows >> 57) & 1) {  // a borrow out of the top: a < b
    std::memset(r, 0, N * sizeof(int32_t));
    return;
  }
  _Pragma("GCC unroll 7") for (int k = 0; k < 7; ++k) {
    __m256i t = _mm256_sub_epi32(d[k], laneBits(borrows, k));
    t = _mm256_add_epi32(t, _mm256_and_si256(_mm256_cmpgt_epi32(zero, t), base));
    store(r + 8 * k, t);
  }
  int32_t t56 = d56 - static_cast<int32_t>((borrows >> 56) & 1);
  if (t56 < 0) t56 += B;
  r[56] = t56;
}

// Limbs 0..15 of a - b when limbs 16..56 of both are zero; false when a borrow runs on through a
// limb of 0. `less` tells whether a < b (a borrow out of limb 15).
KESTRUNE_AVX2 inline bool smallDifference(const int32_t* a, const int32_t* b, __m256i& d0, __m256i& d1,
                                          bool& less) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i base = _mm256_set1_epi32(B);
  d0 = _mm256_sub_epi32(load(a), load(b));
  d1 = _mm256_sub_epi32(load(a + 8), load(b + 8));
  const __m256i g0 = _mm256_cmpgt_epi32(zero, d0), g1 = _mm256_cmpgt_epi32(zero, d1);
  d0 = _mm256_add_epi32(_mm256_add_epi32(d0, _mm256_and_si256(g0, base)), fromBelow(g0, zero));
  d1 = _mm256_add_epi32(_mm256_add_epi32(d1, _mm256_and_si256(g1, base)), fromBelow(g1, g0));
  less = _mm256_extract_epi32(g1, 7) != 0;
  const __m256i again = _mm256_or_si256(_mm256_cmpgt_epi32(zero, d0), _mm256_cmpgt_epi32(zero, d1));
  return _mm256_testz_si256(again, again);
}

// The same single step as for sums: a limb below 0 borrows one from the limb above, and only a
// limb of 0 that is asked for one and passes the borrow on needs resolveCarries.
KESTRUNE_AVX2 void avxSub(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i base = _mm256_set1_epi32(B);
  if (highLimbsZero(a, b)) {
    __m256i d0, d1;
    bool less;
    if (smallDifference(a, b, d0, d1, less)) {
      store(r, less ? zero : d0);
      store(r + 8, less ? zero : d1);
      storeHigh(r, zero);
      return;
    }
    avxSubResolved(r, a, b);
    return;
  }
  __m256i d[7], g[7];
  __m256i again = zero;
  _Pragma("GCC unroll 7") for (int k = 0; k < 7; ++k) {
    d[k] = _mm256_sub_epi32(load(a + 8 * k), load(b + 8 * k));
    g[k] = _mm256_cmpgt_epi32(zero, d[k]);
    d[k] = _mm256_add_epi32(_mm256_add_epi32(d[k], _mm256_and_si256(g[k], base)),
                            fromBelow(g[k], k == 0 ? zero : g[k - 1]));
    again = _mm256_or_si256(again, _mm256_cmpgt_epi32(zero, d[k]));
  }
  int32_t t56 = a[56] - b[56] - (_mm256_extract_epi32(g[6], 7) & 1);
  if (!_mm256_testz_si256(again, again) || t56 < 0) {  // a borrow passed on, or a < b
    avxSubResolved(r, a, b);
    return;
  }
  _Pragma("GCC unroll 7") for (int k = 0; k < 7; ++k) store(r + 8 * k, d[k]);
  r[56] = t56;
}

// Eight limbs per step. The products are the same single-precision products as in the plain loop;
// the remainder of the spilled part is taken in double precision, exactly: the truncated product
// is an integer below 2^53 and its quotient by 10000 is far enough from the next integer to round
// the right way while it stays below 4.5e15 (the remainder is corrected after a multiplication by
// the reciprocal, and the products q * 10000 are exact). Hence only for factors up to 2e5 (the game's largest
// is a few hundred) and numbers below limb 48; anything else takes the plain loop.
KESTRUNE_AVX2 void avxMulTerms(const int32_t* a, int top, float x, int64_t* term) {
  if (!(x <= 2e5f) || top >= 48) {
    plainMulTerms(a, top, x, term);
    return;
  }
  const __m256 vx = _mm256_set1_ps(x);
  const __m256i vb = _mm256_set1_epi32(B);
  if (x < 21.0f) {
    // Every growth step: the spilled product stays below 2^31, so it truncates to an int32 and
    // its remainder comes from the exact unsigned division by 10000 (multiply by 0xD1B71759, shift
    // by 45), done on the even and the odd lanes in turn.
    const __m256i magic = _mm256_set1_epi64x(0xD1B71759);
    for (int k = 0; 8 * k <= top; ++k) {
      const int32_t* p = a + 8 * k;
      const __m256i own = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(load(p)), vx));
      const __m256i t =
          _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi32(load(p + 1), vb)), vx));
      const __m256i qEven = _mm256_srli_epi64(_mm256_mul_epu32(t, magic), 45);
      const __m256i qOdd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(t, 32), magic), 45);
      const __m256i q = _mm256_or_si256(qEven, _mm256_slli_epi64(qOdd, 32));
      const __m256i r = _mm256_add_epi32(own, _mm256_sub_epi32(t, _mm256_mullo_epi32(q, vb)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(term + 8 * k),
                          _mm256_cvtepi32_epi64(_mm256_castsi256_si128(r)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(term + 8 * k + 4),
                          _mm256_cvtepi32_epi64(_mm256_extracti128_si256(r, 1)));
    }
    return;
  }
  const __m256d db = _mm256_set1_pd(B);
  const __m256d inv = _mm256_set1_pd(1.0 / B);
  const __m256d zero = _mm256_setzero_pd();
  for (int k = 0; 8 * k <= top; ++k) {
    const int32_t* p = a + 8 * k;
    // Own product: below 9999 * 2e5, so it fits an int32.
    const __m256i own = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(load(p)), vx));
    const __m256 spill = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi32(load(p + 1), vb)), vx);
    __m256i rem[2];
    for (int h = 0; h < 2; ++h) {
      const __m128 half = h == 0 ? _mm256_castps256_ps128(spill) : _mm256_extractf128_ps(spill, 1);
      const __m256d t = _mm256_round_pd(_mm256_cvtps_pd(half), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
      // A quotient from the reciprocal may be one off either way; the remainder says which.
      const __m256d q = _mm256_floor_pd(_mm256_mul_pd(t, inv));
      __m256d m = _mm256_sub_pd(t, _mm256_mul_pd(q, db));
      m = _mm256_add_pd(m, _mm256_and_pd(_mm256_cmp_pd(m, zero, _CMP_LT_OQ), db));
      m = _mm256_sub_pd(m, _mm256_and_pd(_mm256_cmp_pd(m, db, _CMP_GE_OQ), db));
      rem[h] = _mm256_castsi128_si256(_mm256_cvttpd_epi32(m));
    }
    const __m256i r =
        _mm256_add_epi32(own, _mm256_inserti128_si256(rem[0], _mm256_castsi256_si128(rem[1]), 1));
    // Widen to 64 bits for the carry chain.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(term + 8 * k),
                        _mm256_cvtepi32_epi64(_mm256_castsi256_si128(r)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(term + 8 * k + 4),
                        _mm256_cvtepi32_epi64(_mm256_extracti128_si256(r, 1)));
  }
}

// Exact t / 10000 for 0 <= t < 2^32 on every lane (the even and the odd lanes in turn).
KESTRUNE_AVX2 inline __m256i quotient(__m256i t) {
  const __m256i magic = _mm256_set1_epi64x(0xD1B71759);
  const __m256i qEven = _mm256_srli_epi64(_mm256_mul_epu32(t, magic), 45);
  const __m256i qOdd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(t, 32), magic), 45);
  return _mm256_or_si256(qEven, _mm256_slli_epi64(qOdd, 32));
}

// The whole product for 0 < x < 21, eight limbs a step and no chain of divisions. Each limb's term
// (the same single-precision products as above) is below 9999 * 21 + 9999, so it splits exactly
// into a low part below 10000 and a part of at most 22 for the limb above; the low part plus the
// part from the limb below is then below 2 * 10000, and what is left is one carry of at most 1 per
// limb, resolved for every limb at once as in a sum. The exact digits of the sum of all terms are
// what the carry loop gives as well, so the limbs are the same.
// One vector of a small product by 0 < x < 21, as productParts below does it for sixteen limbs:
// the low parts of each limb's term, and in `above` the parts for the limbs above (at most 21).
// term / 10000 is (term / 16) / 625, exact through the multiplier 6711 for every term below 2^18.
KESTRUNE_AVX2 inline __m256i termParts(__m256i own, __m256i next, __m256 vx, __m256i& above) {
  const __m256i vb = _mm256_set1_epi32(B);
  const __m256i ownProduct = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(own), vx));
  const __m256i spill = _mm256_cvttps_epi32(
      _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(next), _mm256_set1_ps(static_cast<float>(B))), vx));
  const __m256i term =
      _mm256_add_epi32(ownProduct, _mm256_sub_epi32(spill, _mm256_mullo_epi32(quotient(spill), vb)));
  above = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(term, 4), _mm256_set1_epi32(6711)), 22);
  return _mm256_sub_epi32(term, _mm256_mullo_epi32(above, vb));
}

// Limbs 0..15 of a * x when limbs 16..56 of a are zero, in two vectors, and limb 16 as the result;
// -1 when a is larger, a limb lies outside 0..9999 or x is not within 0 < x < 21.
KESTRUNE_AVX2 inline int avxSmallProduct(const int32_t* a, float x, __m256i& s0, __m256i& s1) {
  if (!(x > 0.0f && x < 21.0f) || !highLimbsZero(a, a)) return -1;
  const __m256i top = _mm256_set1_epi32(B - 1);
  const __m256i own0 = load(a), own1 = load(a + 8);
  const __m256i largest = _mm256_max_epu32(_mm256_max_epu32(own0, own1), top);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(largest, top)) != -1) return -1;
  const __m256 vx = _mm256_set1_ps(x);
  __m256i above0, above1;
  // Limb 16 is zero: the next limbs of 0..15 are limbs 1..16.
  const __m256i low0 = termParts(own0, load(a + 1), vx, above0);
  const __m256i low1 = termParts(own1, load(a + 9), vx, above1);
  // Each limb's low part plus the part from the limb below; limb 15's part goes to limb 16.
  const __m256i upOne = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  const __m256i up0 = _mm256_permutevar8x32_epi32(above0, upOne);
  const __m256i up1 = _mm256_permutevar8x32_epi32(above1, upOne);
  s0 = _mm256_add_epi32(low0, _mm256_blend_epi32(up0, _mm256_setzero_si256(), 0x01));
  s1 = _mm256_add_epi32(low1, _mm256_blend_epi32(up1, up0, 0x01));
  const uint64_t gen = laneMask(_mm256_cmpgt_epi32(s0, top)) | laneMask(_mm256_cmpgt_epi32(s1, top)) << 8;
  const uint64_t prop = laneMask(_mm256_cmpeq_epi32(s0, top)) | laneMask(_mm256_cmpeq_epi32(s1, top)) << 8;
  const uint64_t carries = resolveCarries(gen, prop);
  const __m256i vb = _mm256_set1_epi32(B);
  s0 = _mm256_add_epi32(s0, laneBits(carries, 0));
  s0 = _mm256_sub_epi32(s0, _mm256_and_si256(_mm256_cmpgt_epi32(s0, top), vb));
  s1 = _mm256_add_epi32(s1, laneBits(carries, 1));
  s1 = _mm256_sub_epi32(s1, _mm256_and_si256(_mm256_cmpgt_epi32(s1, top), vb));
  return _mm256_cvtsi256_si32(up1) + static_cast<int>((carries >> 16) & 1);
}

KESTRUNE_AVX2 bool avxMul(int32_t* r, const int32_t* a, float x) {
  __m256i s0, s1;
  const int limb16 = avxSmallProduct(a, x, s0, s1);
  if (limb16 >= 0) {
    store(r, s0);
    store(r + 8, s1);
    storeHigh(r, _mm256_setr_epi32(limb16, 0, 0, 0, 0, 0, 0, 0));
    return true;
  }
  if (!(x > 0.0f && x < 21.0f)) return false;
  const int top = avxHighest(a);
  if (top < 0) {
    if (r != a) std::memset(r, 0, sizeof(int32_t) * N);
    return true;
  }
  // Vectors through limb top + 1, which takes the part of the top limb's term above it; limbs
  // 0..55 are seven vectors, and limb 56 (no next limb to spill from) is done on its own.
  const int blocks = top + 1 < 56 ? (top + 1) / 8 + 1 : 7;
  const bool withTop = top + 1 >= 56;
  const __m256 vx = _mm256_set1_ps(x);
  const __m256i vb = _mm256_set1_epi32(B);
  const __m256i top9999 = _mm256_set1_epi32(B - 1);
  const __m256i upOne = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  __m256i sums[7];
  __m256i largest = _mm256_setzero_si256();  // unsigned: a negative limb counts as huge
  __m256i previous =
      _mm256_setzero_si256();  // lane 0: the part for the limb above of the block below's last limb
  uint64_t generate = 0, propagate = 0;
  for (int k = 0; k < blocks; ++k) {
    const int32_t* p = a + 8 * k;
    const __m256i own = load(p);
    largest = _mm256_max_epu32(largest, own);
    __m256i high;
    const __m256i low = termParts(own, load(p + 1), vx, high);
    const __m256i shifted = _mm256_permutevar8x32_epi32(high, upOne);
    const __m256i sum = _mm256_add_epi32(low, _mm256_blend_epi32(shifted, previous, 0x01));
    previous = shifted;
    sums[k] = sum;
    generate |= laneMask(_mm256_cmpgt_epi32(sum, top9999)) << (8 * k);
    propagate |= laneMask(_mm256_cmpeq_epi32(sum, top9999)) << (8 * k);
  }
  // Limb 56: its own product alone, plus the part from limb 55; what it passes up is dropped.
  int32_t sum56 = 0;
  if (withTop) {
    const int32_t own = a[56];
    if (own < 0 || own > B - 1) return false;
    const int32_t t = static_cast<int32_t>(static_cast<float>(own) * x);
    sum56 = t % B + _mm256_cvtsi256_si32(previous);
    generate |= static_cast<uint64_t>(sum56 > B - 1) << 56;
    propagate |= static_cast<uint64_t>(sum56 == B - 1) << 56;
  }
  // Limbs above top + 1 are zero and were read as next limbs only; limbs 0..top + 1 as own ones.
  const __m256i capped = _mm256_max_epu32(largest, top9999);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(capped, top9999)) != -1) return false;
  const uint64_t carries = resolveCarries(generate, propagate);
  for (int k = 0; k < blocks; ++k) {
    __m256i v = _mm256_add_epi32(sums[k], laneBits(carries, k));
    v = _mm256_sub_epi32(v, _mm256_and_si256(_mm256_cmpgt_epi32(v, top9999), vb));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + 8 * k), v);
  }
  if (withTop) {
    const int32_t v = sum56 + static_cast<int32_t>((carries >> 56) & 1);
    r[56] = v > B - 1 ? v - B : v;
  } else if (r != a) {  // in place they are zero already
    for (int k = blocks; k < 7; ++k) store(r + 8 * k, _mm256_setzero_si256());
    r[56] = 0;
  }
  return true;
}

// Limbs 0..15 of a sum or difference as sixteen 16-bit lanes in limb order (packing works within
// each half of the register; the permute puts the quarters back in order). Limbs within 0..9999
// give sums and differences that fit 16 bits; a limb outside saturates, the result then falls
// outside 0..9999, and the caller declines.
KESTRUNE_AVX2 inline __m256i packed(__m256i lo, __m256i hi) {
  return _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8);
}

KESTRUNE_AVX2 int avxMulSmall(uint16_t* low, const int32_t* a, float x) {
  __m256i s0, s1;
  const int limb16 = avxSmallProduct(a, x, s0, s1);
  if (limb16 >= 0) _mm256_storeu_si256(reinterpret_cast<__m256i*>(low), packed(s0, s1));
  return limb16;
}

// Each 16-bit lane's mask moved up one lane across the whole register.
KESTRUNE_AVX2 inline __m256i upOneLane(__m256i m) {
  return _mm256_alignr_epi8(m, _mm256_permute2x128_si256(m, m, 0x08), 14);
}

KESTRUNE_AVX2 int avxAddSmall(uint16_t* low, const int32_t* a, const int32_t* b) {
  if (!highLimbsZero(a, b)) return -1;
  const __m256i top = _mm256_set1_epi16(B - 1);
  __m256i s = packed(_mm256_add_epi32(load(a), load(b)), _mm256_add_epi32(load(a + 8), load(b + 8)));
  const __m256i g = _mm256_cmpgt_epi16(s, top);
  s = _mm256_sub_epi16(s, _mm256_and_si256(g, _mm256_set1_epi16(B)));
  s = _mm256_sub_epi16(s, upOneLane(g));  // a carry of -1 adds one
  // Unsigned: a lane above 9999 (a carry passed on through a 9999) or below 0 declines.
  const __m256i out = _mm256_subs_epu16(s, top);
  if (!_mm256_testz_si256(out, out)) return -1;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(low), s);
  return _mm256_extract_epi16(g, 15) & 1;
}

KESTRUNE_AVX2 int avxSubSmall(uint16_t* low, const int32_t* a, const int32_t* b) {
  if (!highLimbsZero(a, b)) return -1;
  const __m256i zero = _mm256_setzero_si256();
  __m256i d = packed(_mm256_sub_epi32(load(a), load(b)), _mm256_sub_epi32(load(a + 8), load(b + 8)));
  const __m256i g = _mm256_cmpgt_epi16(zero, d);
  if (_mm256_extract_epi16(g, 15) != 0) return -1;  // a borrow out of limb 15: a < b
  d = _mm256_add_epi16(d, _mm256_and_si256(g, _mm256_set1_epi16(B)));
  d = _mm256_add_epi16(d, upOneLane(g));  // a borrow of -1 takes one
  const __m256i out = _mm256_subs_epu16(d, _mm256_set1_epi16(B - 1));
  if (!_mm256_testz_si256(out, out)) return -1;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(low), d);
  return 0;
}

bool detectAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 warns inside its own AVX-512 headers, whose intrinsics start from undefined vectors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

// ---- AVX-512: sixteen limbs a vector, the 57 limbs in four ----
//
// The last vector holds limbs 48..56 and zeros. It is read and written as eight limbs and one, so
// that every load and store stays within the number, and a value written is read back from the
// store that wrote it: a store that covered the next number's limbs under a mask, or vectors that
// overlap, would make a read of the number soon after wait until the stores reach the cache.
// Numbers below 10^64 (limbs 16..56 zero) take one vector; every other operation takes all four,
// whatever the size of the numbers, so that no branch depends on how many limbs a number has, and
// resolves the carries of all limbs at once from one bit a limb.
#define KESTRUNE_AVX512 __attribute__((target("avx512f,avx512bw")))

KESTRUNE_AVX512 inline __m512i load16(const int32_t* p, int k) {
  if (k < 3) return _mm512_loadu_si512(p + 16 * k);
  const __m512i v = _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 48)));
  return _mm512_mask_set1_epi32(v, 0x0100, p[56]);
}

KESTRUNE_AVX512 inline void store16(int32_t* p, int k, __m512i v) {
  if (k < 3) {
    _mm512_storeu_si512(p + 16 * k, v);
    return;
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 48), _mm512_castsi512_si256(v));
  p[56] = _mm_cvtsi128_si32(_mm512_extracti32x4_epi32(v, 2));
}

// One bit a limb (bit 16k + lane), from the lane mask of vector k, and back.
inline uint64_t limbBits(__mmask16 m, int k) { return static_cast<uint64_t>(m) << (16 * k); }
inline __mmask16 vectorBits(uint64_t bits, int k) { return static_cast<__mmask16>(bits >> (16 * k)); }

// The 64 lane masks of the four vectors as one bit a limb, combined in the mask registers.
KESTRUNE_AVX512 inline uint64_t limbMask(__mmask16 m0, __mmask16 m1, __mmask16 m2, __mmask16 m3) {
  return _cvtmask64_u64(_mm512_kunpackd(_mm512_kunpackw(m3, m2), _mm512_kunpackw(m1, m0)));
}

KESTRUNE_AVX512 int wideHighest(const int32_t* l) {
  __mmask16 m[4];
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) {
    const __m512i v = load16(l, k);
    m[k] = _mm512_test_epi32_mask(v, v);
  }
  const uint64_t nz = limbMask(m[0], m[1], m[2], m[3]);
  return nz ? 63 - __builtin_clzll(nz) : -1;
}

// The upper two vectors first (limbs 32..56), then the lower two: the limbs above a number are
// zero, so numbers of 128 digits or less are told apart by the lower half, and of two larger ones
// the upper half nearly always decides. Either way the branch goes the same way for most pairs of
// a kind, where a test vector by vector would guess wrong at random.
KESTRUNE_AVX512 int wideCompare(const int32_t* a, const int32_t* b) {
  const uint32_t upper =
      _cvtmask32_u32(_mm512_kunpackw(_mm512_cmpneq_epi32_mask(load16(a, 3), load16(b, 3)),
                                     _mm512_cmpneq_epi32_mask(load16(a, 2), load16(b, 2))));
  int i;
  if (upper) {
    i = 63 - __builtin_clz(upper);
  } else {
    const uint32_t lower =
        _cvtmask32_u32(_mm512_kunpackw(_mm512_cmpneq_epi32_mask(load16(a, 1), load16(b, 1)),
                                       _mm512_cmpneq_epi32_mask(load16(a, 0), load16(b, 0))));
    if (!lower) return 0;
    i = 31 - __builtin_clz(lower);
  }
  return a[i] > b[i] ? 1 : -1;
}

// The limbs of `s` after the carries of `carries` (bit i: one into limb i) and one subtraction of
// the base wherever a limb then exceeds 9999.
KESTRUNE_AVX512 inline __m512i withCarries(__m512i s, uint64_t carries, int k) {
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i top = _mm512_set1_epi32(B - 1);
  s = _mm512_mask_add_epi32(s, vectorBits(carries, k), s, one);
  return _mm512_mask_sub_epi32(s, _mm512_cmpgt_epu32_mask(s, top), s, _mm512_set1_epi32(B));
}

// Any sum, every carry resolved at once.
[[gnu::noinline]] KESTRUNE_AVX512 void wideAddResolved(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m512i top = _mm512_set1_epi32(B - 1);
  __m512i s[4];
  uint64_t gen = 0, prop = 0;
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) {
    s[k] = _mm512_add_epi32(load16(a, k), load16(b, k));
    gen |= limbBits(_mm512_cmpgt_epu32_mask(s[k], top), k);
    prop |= limbBits(_mm512_cmpeq_epi32_mask(s[k], top), k);
  }
  const uint64_t carries = resolveCarries(gen, prop);  // the carry out of limb 56 (bit 57) is dropped
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) store16(r, k, withCarries(s[k], carries, k));
}

// Any difference, every borrow resolved at once; 0 when a < b.
[[gnu::noinline]] KESTRUNE_AVX512 void wideSubResolved(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i base = _mm512_set1_epi32(B);
  __m512i d[4];
  uint64_t gen = 0, prop = 0;
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) {
    d[k] = _mm512_sub_epi32(load16(a, k), load16(b, k));
    gen |= limbBits(_mm512_cmplt_epi32_mask(d[k], zero), k);
    prop |= limbBits(_mm512_cmpeq_epi32_mask(d[k], zero), k);
  }
  // Lanes 57..63 are zero in both: they pass a borrow on, so one out of limb 56 reaches bit 63.
  const uint64_t borrows = resolveCarries(gen, prop);
  const bool less = (borrows >> 63) & 1;
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) {
    __m512i v = _mm512_mask_sub_epi32(d[k], vectorBits(borrows, k), d[k], _mm512_set1_epi32(1));
    v = _mm512_mask_add_epi32(v, _mm512_cmplt_epi32_mask(v, zero), v, base);
    store16(r, k, less ? zero : v);
  }
}

// A 1 in the lane above each lane set in `mask`, 0 elsewhere; lane 0 takes lane 15 of `below`, the
// mask of the vector below.
KESTRUNE_AVX512 inline __m512i upOne(__mmask16 mask, __mmask16 below) {
  const __m512i one = _mm512_set1_epi32(1);
  return _mm512_alignr_epi32(_mm512_maskz_mov_epi32(mask, one), _mm512_maskz_mov_epi32(below, one), 15);
}

// A single carry step: each limb over 9999 gives one to the limb above. Only a limb of 9999 that
// receives one passes it on, which is rare; such a sum is done again with every carry resolved.
KESTRUNE_AVX512 void wideAdd(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m512i top = _mm512_set1_epi32(B - 1);
  const __m512i base = _mm512_set1_epi32(B);
  __m512i s[4];
  __mmask16 over[4];
  __mmask16 again = 0;
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) {
    const __m512i sum = _mm512_add_epi32(load16(a, k), load16(b, k));
    over[k] = _mm512_cmpgt_epu32_mask(sum, top);
    s[k] =
        _mm512_add_epi32(_mm512_mask_sub_epi32(sum, over[k], sum, base), upOne(over[k], k ? over[k - 1] : 0));
    again |= _mm512_cmpgt_epu32_mask(s[k], top);
  }
  // The carry out of limb 56 lands in lane 9 of the last vector, which is not stored.
  if (again) {
    wideAddResolved(r, a, b);
    return;
  }
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) store16(r, k, s[k]);
}

// The same single step for borrows: only a limb of equal digits asked for one passes it on.
KESTRUNE_AVX512 void wideSub(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i base = _mm512_set1_epi32(B);
  __m512i d[4];
  __mmask16 under[4];
  __mmask16 again = 0;
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) {
    const __m512i difference = _mm512_sub_epi32(load16(a, k), load16(b, k));
    under[k] = _mm512_cmplt_epi32_mask(difference, zero);
    d[k] = _mm512_sub_epi32(_mm512_mask_add_epi32(difference, under[k], difference, base),
                            upOne(under[k], k ? under[k - 1] : 0));
    again |= _mm512_cmplt_epi32_mask(d[k], zero);
  }
  // A borrow out of limb 56 (a < b) makes lane 9 of the last vector negative, so that case takes
  // the resolved path too.
  if (again) {
    wideSubResolved(r, a, b);
    return;
  }
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) store16(r, k, d[k]);
}

// True when limbs 16..56 of both numbers are zero.
KESTRUNE_AVX512 inline bool smallPair(const int32_t* a, const int32_t* b) {
  const __m512i o = _mm512_ternarylogic_epi32(load16(a, 1), load16(a, 2), load16(b, 1), 0xFE);
  const __m512i highs =
      _mm512_ternarylogic_epi32(o, load16(b, 2), _mm512_or_si512(load16(a, 3), load16(b, 3)), 0xFE);
  return _mm512_test_epi32_mask(highs, highs) == 0;
}

KESTRUNE_AVX512 int wideAddSmall(uint16_t* low, const int32_t* a, const int32_t* b) {
  if (!smallPair(a, b)) return -1;
  const __m512i top = _mm512_set1_epi32(B - 1);
  const __m512i sum = _mm512_add_epi32(_mm512_loadu_si512(a), _mm512_loadu_si512(b));
  const __mmask16 over = _mm512_cmpgt_epu32_mask(sum, top);
  const __m512i s =
      _mm512_add_epi32(_mm512_mask_sub_epi32(sum, over, sum, _mm512_set1_epi32(B)), upOne(over, 0));
  if (_mm512_cmpgt_epu32_mask(s, top)) return -1;  // a carry passed on
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(low), _mm512_cvtepi32_epi16(s));
  return (over >> 15) & 1;
}

KESTRUNE_AVX512 int wideSubSmall(uint16_t* low, const int32_t* a, const int32_t* b) {
  if (!smallPair(a, b)) return -1;
  const __m512i zero = _mm512_setzero_si512();
  const __m512i difference = _mm512_sub_epi32(_mm512_loadu_si512(a), _mm512_loadu_si512(b));
  const __mmask16 under = _mm512_cmplt_epi32_mask(difference, zero);
  if (under & 0x8000) return -1;  // a borrow out of limb 15: a < b
  const __m512i d = _mm512_sub_epi32(
      _mm512_mask_add_epi32(difference, under, difference, _mm512_set1_epi32(B)), upOne(under, 0));
  if (_mm512_cmplt_epi32_mask(d, zero)) return -1;  // a borrow passed on
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(low), _mm512_cvtepi32_epi16(d));
  return 0;
}

// Exact t / 10000 for 0 <= t < 2^32 in every lane (the even and the odd lanes in turn).
KESTRUNE_AVX512 inline __m512i quotient16(__m512i t) {
  const __m512i magic = _mm512_set1_epi64(0xD1B71759);
  const __m512i qEven = _mm512_srli_epi64(_mm512_mul_epu32(t, magic), 45);
  const __m512i qOdd = _mm512_srli_epi64(_mm512_mul_epu32(_mm512_srli_epi64(t, 32), magic), 45);
  return _mm512_or_si512(qEven, _mm512_slli_epi64(qOdd, 32));
}

// One vector of a product by 0 < x < 21: each limb's term (the same single-precision products as
// the plain loop) split at 10000 into a low part and the part for the limb above (at most 21). The
// low parts come back; `above` holds the parts for the limbs above. term / 10000 is
// (term / 16) / 625, exact through the multiplier 6711 for every term below 2^18 (the largest is
// 9999 * 21 + 9999).
KESTRUNE_AVX512 inline __m512i productParts(__m512i own, __m512i next, __m512 vx, __m512i& above) {
  const __m512i vb = _mm512_set1_epi32(B);
  const __m512i ownProduct = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(own), vx));
  // float(next * 10000) is the product rounded to a float once, as float(next) * 10000.0f is.
  const __m512i spill = _mm512_cvttps_epi32(
      _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(next), _mm512_set1_ps(static_cast<float>(B))), vx));
  const __m512i term =
      _mm512_add_epi32(ownProduct, _mm512_sub_epi32(spill, _mm512_mullo_epi32(quotient16(spill), vb)));
  above = _mm512_srli_epi32(_mm512_mullo_epi32(_mm512_srli_epi32(term, 4), _mm512_set1_epi32(6711)), 22);
  return _mm512_sub_epi32(term, _mm512_mullo_epi32(above, vb));
}

inline bool growthFactor(float x) { return x > 0.0f && x < 21.0f; }

// Limbs 0..15 of a * x when limbs 16..56 of a are zero, into `sum`, and limb 16 as the result; -1
// when a is larger, a limb lies outside 0..9999 or x is not a growth factor.
KESTRUNE_AVX512 inline int smallProduct(const int32_t* a, float x, __m512i& sum) {
  if (!growthFactor(x)) return -1;
  const __m512i highs = _mm512_or_si512(_mm512_or_si512(load16(a, 1), load16(a, 2)), load16(a, 3));
  const __m512i own = load16(a, 0);
  const __m512i top = _mm512_set1_epi32(B - 1);
  if (_mm512_test_epi32_mask(highs, highs) | _mm512_cmpgt_epu32_mask(own, top)) return -1;
  __m512i above;
  // Limb 16 is zero: the next limbs of 0..15 are limbs 1..16.
  const __m512i low = productParts(own, _mm512_loadu_si512(a + 1), _mm512_set1_ps(x), above);
  const __m512i s = _mm512_add_epi32(low, _mm512_alignr_epi32(above, _mm512_setzero_si512(), 15));
  const __mmask16 gen = _mm512_cmpgt_epu32_mask(s, top), prop = _mm512_cmpeq_epi32_mask(s, top);
  const uint64_t carries = resolveCarries(gen, prop);
  sum = withCarries(s, carries, 0);
  // What limb 15 passes up, and the carry out of it.
  return _mm_extract_epi32(_mm512_extracti32x4_epi32(above, 3), 3) + static_cast<int>((carries >> 16) & 1);
}

KESTRUNE_AVX512 int wideMulSmall(uint16_t* low, const int32_t* a, float x) {
  __m512i sum;
  const int limb16 = smallProduct(a, x, sum);
  if (limb16 >= 0) _mm256_storeu_si256(reinterpret_cast<__m256i*>(low), _mm512_cvtepi32_epi16(sum));
  return limb16;
}

KESTRUNE_AVX512 bool wideMul(int32_t* r, const int32_t* a, float x) {
  __m512i sum;
  const int limb16 = smallProduct(a, x, sum);
  if (limb16 >= 0) {
    const __m512i zero = _mm512_setzero_si512();
    store16(r, 0, sum);
    store16(r, 1, _mm512_maskz_set1_epi32(1, limb16));
    store16(r, 2, zero);
    store16(r, 3, zero);
    return true;
  }
  if (!growthFactor(x)) return false;
  const __m512 vx = _mm512_set1_ps(x);
  const __m512i top = _mm512_set1_epi32(B - 1);
  const __m512i zero = _mm512_setzero_si512();
  __m512i own[4], low[4], above[4];
  __mmask16 outside = 0;
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) {
    own[k] = load16(a, k);
    outside |= _mm512_cmpgt_epu32_mask(own[k], top);
  }
  if (outside) return false;
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) {
    // The next limbs; limb 56 has none, and its lane takes the zero above it.
    const __m512i next = k < 3 ? _mm512_loadu_si512(a + 16 * k + 1) : _mm512_alignr_epi32(zero, own[3], 1);
    low[k] = productParts(own[k], next, vx, above[k]);
  }
  __m512i s[4];
  uint64_t gen = 0, prop = 0;
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) {
    // Each limb's low part plus the part from the limb below (lane 0 takes lane 15 of the vector
    // below). What limb 56 passes up lands past it and is dropped.
    s[k] = _mm512_add_epi32(low[k], _mm512_alignr_epi32(above[k], k == 0 ? zero : above[k - 1], 15));
    gen |= limbBits(_mm512_cmpgt_epu32_mask(s[k], top), k);
    prop |= limbBits(_mm512_cmpeq_epi32_mask(s[k], top), k);
  }
  const uint64_t carries = resolveCarries(gen, prop);  // the carry out of limb 56 is dropped
  _Pragma("GCC unroll 4") for (int k = 0; k < 4; ++k) store16(r, k, withCarries(s[k], carries, k));
  return true;
}

bool detectAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif

const Kernels kPlain = {plainAdd, plainSub,      plainCompare,  plainHighest, plainMulTerms,
                        plainMul, plainMulSmall, plainAddSmall, plainSubSmall};

}  // namespace

const Kernels& plainKernels() { return kPlain; }

const Kernels* gKernels = &kPlain;

#ifdef KESTRUNE_TRILLION_AVX2
namespace {
const Kernels kVector = {avxAdd, avxSub,      avxCompare,  avxHighest, avxMulTerms,
                         avxMul, avxMulSmall, avxAddSmall, avxSubSmall};
const Kernels kWide = {wideAdd, wideSub,      wideCompare,  wideHighest, avxMulTerms,
                       wideMul, wideMulSmall, wideAddSmall, wideSubSmall};
const bool kHaveAvx2 = detectAvx2();
const bool kHaveAvx512 = kHaveAvx2 && detectAvx512();
// Chosen before main; code running earlier still gets correct (plain) results.
const bool kChosen = [] {
  if (kHaveAvx512)
    gKernels = &kWide;
  else if (kHaveAvx2)
    gKernels = &kVector;
  return true;
}();
}  // namespace
#endif

bool usingVectorKernels() { return gKernels != &kPlain; }

std::vector<NamedKernels> availableKernels() {
  std::vector<NamedKernels> sets = {{"plain", &kPlain}};
#ifdef KESTRUNE_TRILLION_AVX2
  if (kHaveAvx2) sets.push_back({"avx2", &kVector});
  if (kHaveAvx512) sets.push_back({"avx512", &kWide});
#endif
  return sets;
}

}  // namespace trillion_limbs
