#include "core/TrillionLimbs.h"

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

bool detectAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

#endif

const Kernels kPlain = {plainAdd, plainSub, plainCompare, plainHighest};

}  // namespace

const Kernels& plainKernels() { return kPlain; }

const Kernels* gKernels = &kPlain;

#ifdef KESTRUNE_TRILLION_AVX2
namespace {
const Kernels kVector = {avxAdd, avxSub, avxCompare, avxHighest};
// Chosen before main; code running earlier still gets correct (plain) results.
const bool kChosen = [] {
  if (detectAvx2()) gKernels = &kVector;
  return true;
}();
}  // namespace
#endif

bool usingVectorKernels() { return gKernels != &kPlain; }

}  // namespace trillion_limbs
