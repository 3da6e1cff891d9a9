#pragma once
// A non-negative decimal big integer of fixed size: 57 limbs, least significant first, each limb
// one "digit" of base 10000 (base 1000 for the Western unit row). Coins, hit points, attack values
// and prices all live in it. Subtraction stops at zero, carries beyond the top limb are dropped,
// and multiplication by a float truncates (the low digits are approximate, the leading ones
// exact). The value is a plain array: copying copies the 57 limbs and nothing else.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/TrillionLimbs.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The base of each number type: 10000 for the myriad units (万, 億, 兆 ...), 1000 for K, M, B ...
// The name is kept as the design spells it (a spelling exception).
inline constexpr int TRILLION_NUMBER_SEPERATOR[2] = {10000, 1000};
// Unit name of limb i for type t is entry i + 57 * t: row 0 the myriad names, row 1 K, M, B, T,
// a..z, aa..zz.
extern const std::string TRILLION_UNIT_NAME_ARRAY[114];

class TrillionNumber {
 public:
  static constexpr int kLimbCount = 57;

  // Selects the base and the unit row for every number; the game always runs with 0.
  static int myType;
  static void init();

  TrillionNumber() : limbs_() {}
  // Same as assigning the value afterwards.
  explicit TrillionNumber(int64_t v) { *this = v; }
  explicit TrillionNumber(std::string_view digits) { assignDigits(digits); }

  TrillionNumber(const TrillionNumber&) = default;
  TrillionNumber& operator=(const TrillionNumber&) = default;
  // Negative values are read as 0.
  TrillionNumber& operator=(int64_t v);
  // Decimal digits, cut into groups of four from the right (the leading group may be shorter);
  // each group is read like atol (leading blanks, a sign, digits up to the first other character).
  // A group that reads negative counts as 0, so every limb stays within its base. Digits beyond
  // the 228 that fit are dropped from the front.
  TrillionNumber& operator=(const std::string& digits) { return assignDigits(digits); }
  TrillionNumber& assignDigits(std::string_view digits);

  // A sum below 10^64 comes back from the kernel as its low limbs and is stored here, inline, so
  // that `r = a + b` writes the limbs straight into r. A kernel that wrote the whole number itself
  // would write it into a temporary, and copying 57 limbs from there costs about as much as the
  // sum.
  [[gnu::always_inline]] TrillionNumber operator+(const TrillionNumber& o) const {
    alignas(16) uint16_t low[trillion_limbs::kSmallLimbs];
    const int carry =
        myType == 0 && maybeSmall(o) ? trillion_limbs::kernels().addSmall(low, limbs_, o.limbs_) : -1;
    if (carry >= 0) return fromSmall(low, carry);
    return addLarge(o);
  }
  TrillionNumber operator+(int64_t v) const { return *this + TrillionNumber(v); }
  // In place the kernels write straight into this number: no copy to avoid.
  TrillionNumber& operator+=(const TrillionNumber& o) {
    if (myType == 0)
      trillion_limbs::kernels().add(limbs_, limbs_, o.limbs_);
    else
      addAnyBase(*this, o);
    return *this;
  }
  TrillionNumber& operator+=(int64_t v) { return *this += TrillionNumber(v); }

  // 0 when the right side is larger: never negative.
  [[gnu::always_inline]] TrillionNumber operator-(const TrillionNumber& o) const {
    alignas(16) uint16_t low[trillion_limbs::kSmallLimbs];
    if (myType == 0 && maybeSmall(o) && trillion_limbs::kernels().subSmall(low, limbs_, o.limbs_) == 0)
      return fromSmall(low, 0);
    return subLarge(o);
  }
  TrillionNumber operator-(int64_t v) const { return *this - TrillionNumber(v); }
  // In place the kernels write straight into this number: no copy to avoid.
  TrillionNumber& operator-=(const TrillionNumber& o) {
    if (myType == 0)
      trillion_limbs::kernels().sub(limbs_, limbs_, o.limbs_);
    else
      subAnyBase(*this, o);
    return *this;
  }
  TrillionNumber& operator-=(int64_t v) { return *this -= TrillionNumber(v); }

  // Limb by limb in single precision with truncation, each limb taking the part of the next
  // limb's product that falls below that limb's unit. A factor that is not a positive number
  // (zero, negative, NaN) gives 0. A product below 10^64 comes back as its low limbs and is
  // stored inline, as the sum is.
  [[gnu::always_inline]] TrillionNumber operator*(float x) const {
    alignas(16) uint16_t low[trillion_limbs::kSmallLimbs];
    const int limb16 =
        myType == 0 && maybeSmall(*this) ? trillion_limbs::kernels().mulSmall(low, limbs_, x) : -1;
    if (limb16 >= 0) return fromSmall(low, limb16);
    return mulLarge(x);
  }
  TrillionNumber& operator*=(float x);

  // The ratio of the two leading limbs of the larger number: good for bars, not for arithmetic.
  // 0 when either side is 0.
  float operator/(const TrillionNumber& o) const;

  // -1, 0 or 1.
  int compare(const TrillionNumber& o) const { return trillion_limbs::kernels().compare(limbs_, o.limbs_); }
  bool operator>(const TrillionNumber& o) const { return compare(o) > 0; }
  bool operator>=(const TrillionNumber& o) const { return compare(o) >= 0; }
  bool operator<(const TrillionNumber& o) const { return compare(o) < 0; }
  bool operator<=(const TrillionNumber& o) const { return compare(o) <= 0; }
  bool operator==(const TrillionNumber& o) const { return compare(o) == 0; }
  bool operator!=(const TrillionNumber& o) const { return compare(o) != 0; }
  // A machine integer is converted first, so a negative one compares as 0.
  bool operator>(int64_t v) const { return *this > TrillionNumber(v); }
  bool operator>=(int64_t v) const { return *this >= TrillionNumber(v); }
  bool operator<(int64_t v) const { return *this < TrillionNumber(v); }
  bool operator<=(int64_t v) const { return *this <= TrillionNumber(v); }
  bool operator==(int64_t v) const { return *this == TrillionNumber(v); }
  bool operator!=(int64_t v) const { return *this != TrillionNumber(v); }

  // Limb i (0 outside 0..56).
  int getUnitValue(int i) const { return (i >= 0 && i < kLimbCount) ? limbs_[i] : 0; }
  // Unit name of limb i in the current type ("" outside 0..56).
  std::string getUnitName(int i) const;
  // Index of the highest non-zero limb; 0 for the number 0.
  int getMaxUnitNameIndex() const;
  bool isZero() const;

  // Display form: the n highest non-zero limbs, each followed by its unit name ("1万2345", "1億5");
  // "0" for zero. n below 1 counts as 1.
  std::string toUnitString(int n) const;
  // Plain decimal digits without leading zeros ("0" for zero); the saved form.
  std::string toNumString() const;

  // Direct limb access for tests and tools; values outside 0..base-1 are not repaired.
  int32_t* data() { return limbs_; }
  const int32_t* data() const { return limbs_; }

 private:
  // For results that are written whole before anyone reads them.
  struct Unset {};
  explicit TrillionNumber(Unset) {}
  // False when limb 16 of this number or of o is set, so that a large number goes straight to the
  // whole kernels; the small kernels check every limb above 15 themselves.
  [[gnu::always_inline]] bool maybeSmall(const TrillionNumber& o) const {
    return (limbs_[trillion_limbs::kSmallLimbs] | o.limbs_[trillion_limbs::kSmallLimbs]) == 0;
  }
  // Limbs 0..15 from their 16-bit values, limb 16, zero above.
  [[gnu::always_inline]] static TrillionNumber fromSmall(const uint16_t* low, int32_t limb16) {
    TrillionNumber r{Unset{}};  // written whole below
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i l0 = _mm_load_si128(reinterpret_cast<const __m128i*>(low));
    const __m128i l1 = _mm_load_si128(reinterpret_cast<const __m128i*>(low + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.limbs_), _mm_unpacklo_epi16(l0, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.limbs_ + 4), _mm_unpackhi_epi16(l0, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.limbs_ + 8), _mm_unpacklo_epi16(l1, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.limbs_ + 12), _mm_unpackhi_epi16(l1, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.limbs_ + 16), _mm_cvtsi32_si128(limb16));
#pragma GCC unroll 9
    for (int k = 5; k < 14; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(r.limbs_ + 4 * k), zero);
    r.limbs_[56] = 0;
#else
    for (int i = 0; i < trillion_limbs::kSmallLimbs; ++i) r.limbs_[i] = low[i];
    r.limbs_[trillion_limbs::kSmallLimbs] = limb16;
    for (int i = trillion_limbs::kSmallLimbs + 1; i < kLimbCount; ++i) r.limbs_[i] = 0;
#endif
    return r;
  }
  // *this + o and *this - o (stopping at zero) through the kernels or the other base.
  TrillionNumber addLarge(const TrillionNumber& o) const;
  TrillionNumber subLarge(const TrillionNumber& o) const;
  TrillionNumber mulLarge(float x) const;
  // r = *this + o (or - o, stopping at zero) in the current base; r may be *this.
  void addAnyBase(TrillionNumber& r, const TrillionNumber& o) const;
  void subAnyBase(TrillionNumber& r, const TrillionNumber& o) const;
  int32_t limbs_[kLimbCount];
};
