// TrillionNumber add, subtract and compare against GMP's mpz on the same values (1 to 40
// digits), measured side by side in one run, and the time of one multiplication by a float.
// Prints "trillion_vs_gmp_<op>: <ratio>" (TrillionNumber time / GMP time; below 1 is faster).
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "base/TrillionNumber.h"

namespace {

constexpr int kValues = 1024;
constexpr int kRounds = 41;    // rounds alternate the two sides; the median ratio is reported
constexpr int kRepeats = 200;  // passes over the values per round

std::string randomDigits(std::mt19937& rng) {
  const int n = std::uniform_int_distribution<int>(1, 40)(rng);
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

}  // namespace

int main() {
  std::mt19937 rng(2026);
  std::vector<TrillionNumber> ta(kValues), tb(kValues), tr(kValues);
  std::vector<mpz_t> ga(kValues), gb(kValues), gr(kValues);
  for (int i = 0; i < kValues; ++i) {
    std::string x = randomDigits(rng), y = randomDigits(rng);
    // Subtraction is measured on pairs with a >= b, where both give the same result.
    if (x.size() < y.size() || (x.size() == y.size() && x < y)) std::swap(x, y);
    ta[i] = TrillionNumber(x);
    tb[i] = TrillionNumber(y);
    mpz_init_set_str(ga[i], x.c_str(), 10);
    mpz_init_set_str(gb[i], y.c_str(), 10);
    mpz_init2(gr[i], 256);
  }
  // Both sides must agree before their speed means anything.
  for (int i = 0; i < kValues; ++i) {
    char sum[128], difference[128];
    mpz_add(gr[i], ga[i], gb[i]);
    mpz_get_str(sum, 10, gr[i]);
    mpz_sub(gr[i], ga[i], gb[i]);
    mpz_get_str(difference, 10, gr[i]);
    const int order = mpz_cmp(ga[i], gb[i]);
    if ((ta[i] + tb[i]).toNumString() != sum || (ta[i] - tb[i]).toNumString() != difference ||
        ta[i].compare(tb[i]) != (order > 0) - (order < 0)) {
      std::printf("mismatch at %d\n", i);
      return 1;
    }
  }

  std::vector<double> addT, addG, subT, subG, cmpT, cmpG, mulT, incT, incG, newT, copyT;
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
    // Only a copy of one value into the result, no arithmetic: what the size of the 57-limb
    // value costs by itself. At this many values the arrays of 57 limbs do not fit in a core's
    // cache, where GMP's much smaller values do.
    copyT.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) tr[i] = ta[i];
    }));
    // The sum made straight into its destination (TrillionNumber c = a + b): no copy of the
    // 57 limbs afterwards.
    newT.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) new (&tr[i]) TrillionNumber(ta[i] + tb[i]);
    }));
    // In place, as the game adds coins: the values grow by a few digits over the passes, the
    // same on both sides.
    incT.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) ta[i] += tb[i];
    }));
    incG.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) mpz_add(ga[i], ga[i], gb[i]);
    }));
    mulT.push_back(timeNs([&] {
      for (int r = 0; r < kRepeats; ++r)
        for (int i = 0; i < kValues; ++i) {
          tr[i] = ta[i];
          tr[i] *= 1.08f;
        }
    }));
  }
  const double perOp = 1.0 / (kRepeats * kValues);
  struct Op {
    const char* name;
    const std::vector<double>& ours;
    const std::vector<double>& gmp;
  };
  const Op ops[] = {{"add", addT, addG},           {"sub", subT, subG},          {"cmp", cmpT, cmpG},
                    {"add_construct", newT, addG}, {"add_in_place", incT, incG}, {"copy", copyT, addG}};
  for (const Op& o : ops) {
    // Each round's two sides ran back to back; the ratio of the pair is what the noise of a
    // shared machine disturbs least.
    std::vector<double> ratios;
    for (size_t k = 0; k < o.ours.size(); ++k) ratios.push_back(o.ours[k] / o.gmp[k]);
    std::printf("trillion_vs_gmp_%s: %.3f   (median %.2f ns vs %.2f ns per operation)\n", o.name,
                median(ratios), median(o.ours) * perOp, median(o.gmp) * perOp);
  }
  std::printf("trillion_mul_float_ns: %.2f\n", median(mulT) * perOp);
  for (int i = 0; i < kValues; ++i) {
    mpz_clear(ga[i]);
    mpz_clear(gb[i]);
    mpz_clear(gr[i]);
  }
  return 0;
}
