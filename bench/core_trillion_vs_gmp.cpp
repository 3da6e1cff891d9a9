// TrillionNumber against GMP's mpz on the same values, measured side by side in one run: sums,
// differences, comparisons, multiplication by a float and the decimal text, over numbers of 1 to
// 60 digits and of 100 to 228 digits (the late game's coins and hit points). Prints
// "trillion_vs_gmp_<op>: <ratio>" (TrillionNumber time / GMP time, the worse of the two ranges;
// below 1 is faster) and the ratio of each range on its own.
//
// GMP's side of `a * 1.08f` is the exact product by the float's own value (its mantissa, then a
// truncating shift): what the operation means, done the way GMP does it best. GMP's side of the
// text writes the digits into a buffer kept between calls; ours makes the saved form's string.
//
// The figures are those of the limb kernels chosen for this processor; one line more per other set
// it can run (AVX2 where the chosen ones are AVX-512, and the plain loops that every other
// processor takes) gives the same five figures for that set.
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "base/TrillionLimbs.h"
#include "base/TrillionNumber.h"

namespace {

constexpr int kValues = 1024;
constexpr int kRounds = 31;    // rounds alternate the two sides; the median ratio is reported
constexpr int kRepeats = 100;  // passes over the values per round

std::string randomDigits(std::mt19937& rng, int lo, int hi) {
  const int n = std::uniform_int_distribution<int>(lo, hi)(rng);
  std::string s(1, static_cast<char>('1' + rng() % 9));
  for (int i = 1; i < n; ++i) s.push_back(static_cast<char>('0' + rng() % 10));
  return s;
}

using Clock = std::chrono::steady_clock;

template <class F>
double timeNs(F&& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

volatile long gSink;

// The float as m * 2^e with an integer m: GMP multiplies by m and shifts, exactly.
struct FloatParts {
  unsigned long mantissa;
  long shift;  // right shift after the product
};
FloatParts partsOf(float x) {
  int e = 0;
  const float m = std::frexp(x, &e);  // x = m * 2^e, 0.5 <= m < 1
  return {static_cast<unsigned long>(std::ldexp(m, 24)), 24 - e};
}

struct Figures {
  double add, sub, cmp, mul, text;
  double addConstruct, addInPlace, copy, mulNs;
};

Figures measure(int lo, int hi, unsigned seed, bool* ok) {
  std::mt19937 rng(seed);
  std::vector<TrillionNumber> ta(kValues), tb(kValues), tr(kValues), tc(kValues);
  std::vector<mpz_t> ga(kValues), gb(kValues), gr(kValues), gc(kValues);
  for (int i = 0; i < kValues; ++i) {
    std::string x = randomDigits(rng, lo, hi), y = randomDigits(rng, lo, hi);
    // Subtraction is measured on pairs with a >= b, where both give the same result.
    if (x.size() < y.size() || (x.size() == y.size() && x < y)) std::swap(x, y);
    // The largest sum must still fit in 228 digits, or the dropped carry makes the two differ.
    if (x.size() == 228) x[0] = static_cast<char>('1' + (x[0] - '1') % 4);
    if (y.size() == 228) y[0] = static_cast<char>('1' + (y[0] - '1') % 4);
    ta[i] = TrillionNumber(x);
    tb[i] = TrillionNumber(y);
    mpz_init_set_str(ga[i], x.c_str(), 10);
    mpz_init_set_str(gb[i], y.c_str(), 10);
    mpz_init2(gr[i], 1024);
    mpz_init2(gc[i], 1024);
  }
  const float factor = 1.08f;
  const FloatParts fp = partsOf(factor);
  // Both sides must agree before their speed means anything (the product in its leading digits:
  // ours is approximate in the low ones).
  std::vector<char> text(512);
  for (int i = 0; i < kValues; ++i) {
    char sum[512], difference[512], own[512];
    mpz_add(gr[i], ga[i], gb[i]);
    mpz_get_str(sum, 10, gr[i]);
    mpz_sub(gr[i], ga[i], gb[i]);
    mpz_get_str(difference, 10, gr[i]);
    mpz_get_str(own, 10, ga[i]);
    const int order = mpz_cmp(ga[i], gb[i]);
    mpz_mul_ui(gr[i], ga[i], fp.mantissa);
    mpz_tdiv_q_2exp(gr[i], gr[i], static_cast<mp_bitcnt_t>(fp.shift));
    char product[512];
    mpz_get_str(product, 10, gr[i]);
    const std::string ours = (ta[i] * factor).toNumString();
    // Float precision: the two agree to about seven significant digits.
    const bool productClose =
        ours.size() == std::string(product).size() &&
        std::fabs(std::stod(ours.substr(0, 15)) / std::stod(std::string(product).substr(0, 15)) - 1) < 1e-6;
    if ((ta[i] + tb[i]).toNumString() != sum || (ta[i] - tb[i]).toNumString() != difference ||
        ta[i].compare(tb[i]) != (order > 0) - (order < 0) || ta[i].toNumString() != own || !productClose) {
      std::printf("mismatch at %d (%d..%d digits)\n", i, lo, hi);
      *ok = false;
    }
  }

  std::vector<double> addT, addG, subT, subG, cmpT, cmpG, mulT, mulG, textT, textG, incT, incG, newT, copyT;
  for (int round = 0; round < kRounds; ++round) {
    addT.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) tr[i] = ta[i] + tb[i];
    }));
    addG.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) mpz_add(gr[i], ga[i], gb[i]);
    }));
    subT.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) tr[i] = ta[i] - tb[i];
    }));
    subG.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) mpz_sub(gr[i], ga[i], gb[i]);
    }));
    cmpT.push_back(timeNs([&] {
      long s = 0;
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) s += ta[i].compare(tb[(i + r) % kValues]);
      gSink = s;
    }));
    cmpG.push_back(timeNs([&] {
      long s = 0;
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) s += mpz_cmp(ga[i], gb[(i + r) % kValues]);
      gSink = s;
    }));
    // r = a * 1.08f, a new value from an old one, as every growth step makes it.
    mulT.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) tr[i] = ta[i] * factor;
    }));
    mulG.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) {
          mpz_mul_ui(gr[i], ga[i], fp.mantissa);
          mpz_tdiv_q_2exp(gr[i], gr[i], static_cast<mp_bitcnt_t>(fp.shift));
        }
    }));
    textT.push_back(timeNs([&] {
      long s = 0;
      for (int r = 0; r < kRepeats / 4; ++r)
        for (int i = 0; i < kValues; ++i) s += static_cast<long>(ta[i].toNumString().size());
      gSink = s;
    }));
    textG.push_back(timeNs([&] {
      long s = 0;
      for (int r = 0; r < kRepeats / 4; ++r)
        for (int i = 0; i < kValues; ++i) s += mpz_get_str(text.data(), 10, ga[i])[0];
      gSink = s;
    }));
    // Only a copy of one value into the result, no arithmetic: what the size of the 57-limb
    // value costs by itself.
    copyT.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) tr[i] = ta[i];
    }));
    // The sum made straight into its destination (TrillionNumber c = a + b).
    newT.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) new (&tr[i]) TrillionNumber(ta[i] + tb[i]);
    }));
    // In place, as the game adds coins: the values grow over the passes, the same on both sides
    // (each round from the same values, so that no sum outgrows 228 digits).
    for (int i = 0; i < kValues; ++i) {
      tc[i] = ta[i];
      mpz_set(gc[i], ga[i]);
    }
    incT.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) tc[i] += tb[i];
    }));
    incG.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) mpz_add(gc[i], gc[i], gb[i]);
    }));
  }
  // Each round's two sides ran back to back; the ratio of the pair is what the noise of a shared
  // machine disturbs least.
  auto ratio = [](const std::vector<double>& ours, const std::vector<double>& gmp) {
    std::vector<double> r;
    for (size_t k = 0; k < ours.size(); ++k) r.push_back(ours[k] / gmp[k]);
    return median(r);
  };
  Figures f{};
  f.add = ratio(addT, addG);
  f.sub = ratio(subT, subG);
  f.cmp = ratio(cmpT, cmpG);
  f.mul = ratio(mulT, mulG);
  f.text = ratio(textT, textG);
  f.addConstruct = ratio(newT, addG);
  f.addInPlace = ratio(incT, incG);
  f.copy = ratio(copyT, addG);
  f.mulNs = median(mulT) / (kRepeats * kValues);
  for (int i = 0; i < kValues; ++i) {
    mpz_clear(ga[i]);
    mpz_clear(gb[i]);
    mpz_clear(gr[i]);
    mpz_clear(gc[i]);
  }
  return f;
}

}  // namespace

int main() {
  bool ok = true;
  const Figures small = measure(1, 60, 2026, &ok);
  const Figures large = measure(100, 228, 2027, &ok);
  if (!ok) return 1;
  struct Row {
    const char* name;
    double Figures::*field;
    bool worst;  // the headline figure is the worse range
  };
  const Row rows[] = {{"add", &Figures::add, true},
                      {"sub", &Figures::sub, true},
                      {"cmp", &Figures::cmp, true},
                      {"mul_float", &Figures::mul, true},
                      {"to_text", &Figures::text, true},
                      {"add_construct", &Figures::addConstruct, true},
                      {"add_in_place", &Figures::addInPlace, true},
                      {"copy", &Figures::copy, true}};
  for (const Row& r : rows) {
    std::printf("trillion_vs_gmp_%s: %.3f   (1-60 digits %.3f, 100-228 digits %.3f)\n", r.name,
                std::max(small.*r.field, large.*r.field), small.*r.field, large.*r.field);
  }
  std::printf("trillion_mul_float_ns: %.2f   (100-228 digits %.2f)\n", small.mulNs, large.mulNs);

  const trillion_limbs::Kernels* chosen = trillion_limbs::gKernels;
  for (const auto& set : trillion_limbs::availableKernels()) {
    if (set.kernels == chosen) continue;
    trillion_limbs::gKernels = set.kernels;
    const Figures s = measure(1, 60, 2026, &ok), l = measure(100, 228, 2027, &ok);
    std::printf(
        "trillion_vs_gmp with the %s kernels: add %.3f, sub %.3f, cmp %.3f, mul_float %.3f, to_text %.3f\n",
        set.name, std::max(s.add, l.add), std::max(s.sub, l.sub), std::max(s.cmp, l.cmp),
        std::max(s.mul, l.mul), std::max(s.text, l.text));
  }
  trillion_limbs::gKernels = chosen;
  return ok ? 0 : 1;
}
