#include "core/TrillionLimbs.h"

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

#ifdef KESTRUNE_TRILLION_AVX2

// Limbs 0..55 are seven vectors of eight; limb 56 is handled on its own. Each kernel first builds
// one bit per limb (which limbs generate a carry, which pass one on), resolves every carry at once
// with a 64-bit addition, and then applies the carries lane by lane.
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

// Zeroes limbs from..56 (from <= 17).
KESTRUNE_AVX2 inline void zeroFrom(int32_t* r, int from) {
  const __m256i zero = _mm256_setzero_si256();
  _Pragma("GCC unroll 5") for (int k = 0; k < 5; ++k)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + from + 8 * k), zero);
  for (int i = from + 40; i < N; ++i) r[i] = 0;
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

KESTRUNE_AVX2 void avxAdd(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m256i top = _mm256_set1_epi32(B - 1);
  const __m256i base = _mm256_set1_epi32(B);
  if (highLimbsZero(a, b)) {
    const __m256i s0 = _mm256_add_epi32(load(a), load(b));
    const __m256i s1 = _mm256_add_epi32(load(a + 8), load(b + 8));
    const uint64_t gen = laneMask(_mm256_cmpgt_epi32(s0, top)) | laneMask(_mm256_cmpgt_epi32(s1, top)) << 8;
    const uint64_t prop = laneMask(_mm256_cmpeq_epi32(s0, top)) | laneMask(_mm256_cmpeq_epi32(s1, top)) << 8;
    const uint64_t carries = resolveCarries(gen, prop);
    __m256i t0 = _mm256_add_epi32(s0, laneBits(carries, 0));
    __m256i t1 = _mm256_add_epi32(s1, laneBits(carries, 1));
    t0 = _mm256_sub_epi32(t0, _mm256_and_si256(_mm256_cmpgt_epi32(t0, top), base));
    t1 = _mm256_sub_epi32(t1, _mm256_and_si256(_mm256_cmpgt_epi32(t1, top), base));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r), t0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + 8), t1);
    zeroFrom(r, 17);
    r[16] = static_cast<int32_t>((carries >> 16) & 1);
    return;
  }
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
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + 8 * k), t);
  }
  int32_t t56 = s56 + static_cast<int32_t>((carries >> 56) & 1);
  if (t56 > B - 1) t56 -= B;  // the carry out of the top is dropped
  r[56] = t56;
}

KESTRUNE_AVX2 void avxSub(int32_t* r, const int32_t* a, const int32_t* b) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i base = _mm256_set1_epi32(B);
  if (highLimbsZero(a, b)) {
    const __m256i d0 = _mm256_sub_epi32(load(a), load(b));
    const __m256i d1 = _mm256_sub_epi32(load(a + 8), load(b + 8));
    const uint64_t gen = laneMask(_mm256_cmpgt_epi32(zero, d0)) | laneMask(_mm256_cmpgt_epi32(zero, d1)) << 8;
    const uint64_t prop = laneMask(_mm256_cmpeq_epi32(d0, zero)) | laneMask(_mm256_cmpeq_epi32(d1, zero))
                                                                       << 8;
    const uint64_t borrows = resolveCarries(gen, prop);
    if ((borrows >> 16) & 1) {  // a borrow out of limb 15 with nothing above: a < b
      zeroFrom(r, 0);
      zeroFrom(r, 16);
      return;
    }
    __m256i t0 = _mm256_sub_epi32(d0, laneBits(borrows, 0));
    __m256i t1 = _mm256_sub_epi32(d1, laneBits(borrows, 1));
    t0 = _mm256_add_epi32(t0, _mm256_and_si256(_mm256_cmpgt_epi32(zero, t0), base));
    t1 = _mm256_add_epi32(t1, _mm256_and_si256(_mm256_cmpgt_epi32(zero, t1), base));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r), t0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + 8), t1);
    zeroFrom(r, 16);
    return;
  }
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
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + 8 * k), t);
  }
  int32_t t56 = d56 - static_cast<int32_t>((borrows >> 56) & 1);
  if (t56 < 0) t56 += B;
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

bool detectAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

#endif

const Kernels kPlain = {plainAdd, plainSub, plainCompare, plainHighest, plainMulTerms};

}  // namespace

const Kernels& plainKernels() { return kPlain; }

const Kernels* gKernels = &kPlain;

#ifdef KESTRUNE_TRILLION_AVX2
namespace {
const Kernels kVector = {avxAdd, avxSub, avxCompare, avxHighest, avxMulTerms};
// Chosen before main; code running earlier still gets correct (plain) results.
const bool kChosen = [] {
  if (detectAvx2()) gKernels = &kVector;
  return true;
}();
}  // namespace
#endif

bool usingVectorKernels() { return gKernels != &kPlain; }

}  // namespace trillion_limbs
