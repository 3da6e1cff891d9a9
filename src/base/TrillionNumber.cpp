#include "base/TrillionNumber.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/TrillionLimbs.h"
#include "engine/base/Log.h"

const std::string TRILLION_UNIT_NAME_ARRAY[114] = {
    // Row 0: the myriad units, one per limb of base 10000.
    "", "万", "億", "兆", "京", "垓", "秭", "穰", "溝", "澗", "正", "載", "極", "恒", "河", "沙", "阿", "憎",
    "祇", "那", "由", "多", "不", "可", "思", "議", "天", "鐚", "攀", "彝", "營", "恵",
    // limbs 32..56 have no name
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    // Row 1: thousands.
    "", "K", "M", "B", "T", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
    "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii",
    "jj", "kk", "ll", "mm", "nn", "oo", "pp", "qq", "rr", "ss", "tt", "uu", "vv", "ww", "xx", "yy", "zz"};

int TrillionNumber::myType = 0;

void TrillionNumber::init() { myType = 0; }

namespace {

constexpr int N = TrillionNumber::kLimbCount;

// Any type other than 1 behaves as type 0, so a stray value can never index outside the tables.
inline int currentType() { return TrillionNumber::myType == 1 ? 1 : 0; }

// Highest limb that is not zero, or -1. Everything above it is zero, so the limb-wise loops can
// stop there and still give exactly what a loop over all 57 limbs gives.
inline int highestNonZero(const int32_t* l) { return trillion_limbs::kernels().highestNonZero(l); }

template <int B>
void addInto(int32_t* r, const int32_t* a, const int32_t* b) {
  const int n = std::max(highestNonZero(a), highestNonZero(b)) + 1;
  int32_t carry = 0;
  int i = 0;
  for (; i < n; ++i) {
    int32_t c = a[i] + b[i] + carry;
    if (c >= B) {
      carry = c / B;
      c = c % B;
    } else {
      carry = 0;
    }
    r[i] = c;
  }
  // Above both numbers only the carry is left to place.
  for (; i < N; ++i) {
    int32_t c = carry;
    if (c >= B) {
      carry = c / B;
      c = c % B;
    } else {
      carry = 0;
    }
    r[i] = c;
  }
}

template <int B>
void subInto(int32_t* r, const int32_t* a, const int32_t* b) {
  const int n = std::max(highestNonZero(a), highestNonZero(b)) + 1;
  int32_t borrow = 0;
  int i = 0;
  for (; i < n; ++i) {
    int32_t d = a[i] - b[i] - borrow;
    if (d < 0) {
      d += B;
      borrow = 1;
    } else {
      borrow = 0;
    }
    r[i] = d;
  }
  for (; i < N; ++i) {
    int32_t d = -borrow;
    if (d < 0) {
      d += B;
      borrow = 1;
    } else {
      borrow = 0;
    }
    r[i] = d;
  }
}

// Far beyond every factor the game uses (at most a few hundred); keeps each limb product within
// 64 bits.
constexpr float kMaxFactor = 1e12f;

template <int B>
void mulInto(int32_t* r, const int32_t* a, float x) {
  const int top = highestNonZero(a);
  // First every limb's own product plus the part of the next limb's product that falls below
  // its unit (these do not depend on each other), then the carries from the bottom up.
  // term has room for whole vectors of eight past the top.
  alignas(32) int64_t term[N + 8];
  if (B == 10000) {
    trillion_limbs::kernels().mulTerms(a, top, x, term);
  } else {
    for (int i = 0; i <= top; ++i) {
      int64_t t = static_cast<int64_t>(static_cast<float>(a[i]) * x);
      if (i != N - 1) {
        const int32_t next = a[i + 1] * B;
        t += static_cast<int64_t>(static_cast<float>(next) * x) % B;
      }
      term[i] = t;
    }
  }
  int64_t signs = 0;
  for (int i = 0; i <= top; ++i) signs |= term[i];
  term[top + 1] = 0;
  int64_t carry = 0;
  int i = 0;
  if (signs >= 0 && x <= 1e8f) {
    // Two limbs per step: with every term non-negative, (carry + t[i] + B * t[i+1]) divided by
    // B * B is the carry after both limbs, and its remainder holds both digits. Halves the chain
    // of dependent divisions; the terms are far below 2^63 / B for factors up to 1e8.
    for (; i + 1 <= top; i += 2) {
      const int64_t v = carry + term[i] + static_cast<int64_t>(B) * term[i + 1];
      carry = v / (static_cast<int64_t>(B) * B);
      const int64_t w = v / B;
      r[i] = static_cast<int32_t>(v - w * B);
      r[i + 1] = static_cast<int32_t>(w - carry * B);
    }
  }
  for (; i <= top; ++i) {
    carry += term[i];
    const int64_t q = carry / B;  // the same as (carry - carry % B) / B
    r[i] = static_cast<int32_t>(carry - q * B);
    carry = q;
  }
  // Above the number only the carry is left; the limbs there are zero already when r is a, and
  // are written here otherwise.
  for (; i < N && (carry != 0 || r != a); ++i) {
    const int64_t rem = carry % B;
    r[i] = static_cast<int32_t>(rem);
    carry = (carry - rem) / B;
  }
}

// atol on a group of at most a few characters: blanks, a sign, digits.
int32_t readGroup(std::string_view g) {
  size_t p = 0;
  while (p < g.size() && (g[p] == ' ' || (g[p] >= '\t' && g[p] <= '\r'))) ++p;
  bool negative = false;
  if (p < g.size() && (g[p] == '+' || g[p] == '-')) {
    negative = g[p] == '-';
    ++p;
  }
  int32_t v = 0;
  while (p < g.size() && g[p] >= '0' && g[p] <= '9') {
    v = v * 10 + (g[p] - '0');
    ++p;
  }
  return negative ? -v : v;
}

}  // namespace

TrillionNumber& TrillionNumber::operator=(int64_t v) {
  std::memset(limbs_, 0, sizeof limbs_);
  if (v < 0) v = 0;
  const int64_t base = TRILLION_NUMBER_SEPERATOR[currentType()];
  int i = 0;
  while (v >= base && i < N - 1) {
    limbs_[i++] = static_cast<int32_t>(v % base);
    v /= base;
  }
  // An int64 has at most 19 digits, far fewer than 57 limbs hold.
  limbs_[i] = static_cast<int32_t>(v);
  return *this;
}

TrillionNumber& TrillionNumber::assignDigits(std::string_view s) {
  std::memset(limbs_, 0, sizeof limbs_);
  const int d = currentType() == 0 ? 4 : 3;
  const long len = static_cast<long>(std::min<size_t>(s.size(), 1u << 30));
  for (int i = 0; i < N; ++i) {
    const long b = len - static_cast<long>(d) * (i + 1);
    if (b <= -d) break;
    const size_t start = static_cast<size_t>(std::max(b, 0L));
    const size_t count = static_cast<size_t>(b < 0 ? b + d : d);
    const int32_t v = readGroup(s.substr(start, count));
    // A group such as "-123" would make a negative limb, which no other operation can handle.
    limbs_[i] = v < 0 ? 0 : v;
  }
  return *this;
}

TrillionNumber TrillionNumber::addLarge(const TrillionNumber& o) const {
  TrillionNumber r{Unset{}};  // written whole below
  if (currentType() == 0)
    trillion_limbs::kernels().add(r.limbs_, limbs_, o.limbs_);  // straight to the kernel: one call less
  else
    addAnyBase(r, o);
  return r;
}

TrillionNumber TrillionNumber::subLarge(const TrillionNumber& o) const {
  TrillionNumber r{Unset{}};  // written whole below
  if (currentType() == 0)
    trillion_limbs::kernels().sub(r.limbs_, limbs_, o.limbs_);
  else
    subAnyBase(r, o);
  return r;
}

void TrillionNumber::addAnyBase(TrillionNumber& r, const TrillionNumber& o) const {
  // Any type but 1 is type 0.
  if (currentType() == 0)
    trillion_limbs::kernels().add(r.limbs_, limbs_, o.limbs_);
  else
    addInto<1000>(r.limbs_, limbs_, o.limbs_);
}

void TrillionNumber::subAnyBase(TrillionNumber& r, const TrillionNumber& o) const {
  if (currentType() == 0) {
    trillion_limbs::kernels().sub(r.limbs_, limbs_, o.limbs_);
    return;
  }
  if (compare(o) < 0) {
    std::memset(r.limbs_, 0, sizeof r.limbs_);
    return;
  }
  subInto<1000>(r.limbs_, limbs_, o.limbs_);
}

TrillionNumber TrillionNumber::mulLarge(float x) const {
  // One result on every path, built in the caller's place. The growth factors go straight into
  // it; everything else through the terms.
  TrillionNumber r{Unset{}};  // written whole by the kernel when it takes the product
  if (currentType() == 0 && trillion_limbs::kernels().mul(r.limbs_, limbs_, x)) return r;
  r = *this;
  r *= x;
  return r;
}

TrillionNumber& TrillionNumber::operator*=(float x) {
  if (currentType() == 0 && trillion_limbs::kernels().mul(limbs_, limbs_, x)) return *this;
  if (!(x > 0.0f)) {  // also NaN
    std::memset(limbs_, 0, sizeof limbs_);
    return *this;
  }
  if (x > kMaxFactor) {
    ke::log("TrillionNumber: factor %g is out of range, using %g", static_cast<double>(x),
            static_cast<double>(kMaxFactor));
    x = kMaxFactor;
  }
  if (currentType() == 0)
    mulInto<10000>(limbs_, limbs_, x);
  else
    mulInto<1000>(limbs_, limbs_, x);
  return *this;
}

float TrillionNumber::operator/(const TrillionNumber& o) const {
  const int type = currentType();
  const int top = std::max(getMaxUnitNameIndex(), o.getMaxUnitNameIndex());
  const int n = std::min(type == 0 ? 2 : 3, top + 1);
  const double scale = type == 0 ? 1e8 : 1e9;
  const double base = TRILLION_NUMBER_SEPERATOR[type];
  float a = 0.0f, b = 0.0f;
  double power = 1.0;
  for (int p = 0; p < n; ++p) {
    a = static_cast<float>(a + limbs_[top - p] * (scale / power));
    b = static_cast<float>(b + o.limbs_[top - p] * (scale / power));
    power *= base;
  }
  if (a == 0.0f || b == 0.0f) return 0.0f;
  return a / b;
}

std::string TrillionNumber::getUnitName(int i) const {
  if (i < 0 || i >= N) return std::string();
  return TRILLION_UNIT_NAME_ARRAY[i + N * currentType()];
}

int TrillionNumber::getMaxUnitNameIndex() const {
  for (int i = N - 1; i > 0; --i)
    if (limbs_[i] > 0) return i;
  return 0;
}

bool TrillionNumber::isZero() const { return highestNonZero(limbs_) < 0; }

std::string TrillionNumber::toUnitString(int n) const {
  const int type = currentType();
  std::string out;
  int appended = 0;
  char buf[16];
  for (int i = N - 1; i >= 0; --i) {
    if (limbs_[i] <= 0) continue;
    std::snprintf(buf, sizeof buf, "%d", limbs_[i]);
    out += buf;
    out += TRILLION_UNIT_NAME_ARRAY[i + N * type];
    if (++appended >= n) break;
  }
  if (appended == 0) return "0";
  return out;
}

namespace {

// "00" .. "99": two digits a look-up.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The four digits of 0 <= v <= 9999, zero-filled.
inline void putFourDigits(char* p, int32_t v) {
  const int32_t high = v / 100;
  std::memcpy(p, &kDigitPairs[2 * high], 2);
  std::memcpy(p + 2, &kDigitPairs[2 * (v - high * 100)], 2);
}

}  // namespace

std::string TrillionNumber::toNumString() const {
  const int top = highestNonZero(limbs_);
  if (top < 0) return "0";
  if (currentType() == 0) {
    // Four digits a limb from a table; the first limb without its leading zeros.
    char buf[4 * N];
    uint32_t outside = 0;
    for (int i = top; i >= 0; --i) {
      const int32_t v = limbs_[i];
      outside |= static_cast<uint32_t>(v) > 9999u ? 1u : 0u;
      putFourDigits(buf + 4 * (top - i), v);
    }
    if (outside == 0) {
      int skip = 0;
      while (skip < 3 && buf[skip] == '0') ++skip;
      return std::string(buf + skip, static_cast<size_t>(4 * (top + 1) - skip));
    }
    // A limb written outside 0..9999 through data() prints as printf prints it.
  }
  const char* padded = currentType() == 0 ? "%04d" : "%03d";
  std::string out;
  out.reserve(static_cast<size_t>(top + 1) * 4);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", limbs_[top]);
  out += buf;
  for (int i = top - 1; i >= 0; --i) {
    std::snprintf(buf, sizeof buf, padded, limbs_[i]);
    out += buf;
  }
  return out;
}
