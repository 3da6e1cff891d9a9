// How long saving takes on the main thread: one set followed by a flush (what every game-value
// save does), and a burst of 25 such saves (what the 5-second autosave writes). Prints medians
// and the 95th percentile of single runs, side by side in one run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/SettingsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Stats {
  double median, p95;
};

Stats stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)]};
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "kestrune-bench-settings";
  fs::remove_all(dir);
  fs::create_directories(dir);
  ke::SettingsStore store((dir / "settings.sqlite").string());
  // A store of the game's size: about a hundred keys of encrypted-looking text.
  for (int i = 0; i < 100; ++i) store.setString("KEY_" + std::to_string(i), std::string(24, 'A' + i % 26));
  store.flush();

  const int singles = 5000, bursts = 400;
  // Outside the timed spans: the largest the log got while saving.
  std::uintmax_t maxWal = 0;
  auto noteWal = [&] {
    std::error_code e;
    auto n = fs::file_size(dir / "settings.sqlite-wal", e);
    if (!e) maxWal = std::max(maxWal, n);
  };
  std::vector<double> one, burst, readBack;
  one.reserve(singles);
  for (int i = 0; i < singles; ++i) {
    auto t0 = Clock::now();
    store.setString("CURR_COIN_KEY", "cGxhaW4gdGV4dCBvZiBhIGJpZyBudW1iZXI=" + std::to_string(i));
    store.flush();
    one.push_back(micros(Clock::now() - t0));
    noteWal();
  }
  for (int b = 0; b < bursts; ++b) {
    auto t0 = Clock::now();
    for (int k = 0; k < 25; ++k) {
      store.setString("AUTOSAVE_KEY_" + std::to_string(k),
                      "dmFsdWUgb2YgdGhlIGF1dG9zYXZl" + std::to_string(b));
      store.flush();
    }
    burst.push_back(micros(Clock::now() - t0));
    noteWal();
  }
  for (int i = 0; i < singles; ++i) {
    auto t0 = Clock::now();
    volatile auto len = store.getString("KEY_" + std::to_string(i % 100)).size();
    (void)len;
    readBack.push_back(micros(Clock::now() - t0));
  }
  Stats s1 = stats(one), s25 = stats(burst), sr = stats(readBack);
  std::printf(
      "set+flush, one value     median %8.1f us   p95 %8.1f us   (target median <= 100 us: %.2fx of it)\n",
      s1.median, s1.p95, s1.median / 100.0);
  std::printf("set+flush, 25 in a row   median %8.1f us   p95 %8.1f us   (target <= 2000 us: %.2fx of it)\n",
              s25.median, s25.p95, s25.median / 2000.0);
  std::printf("get, one value           median %8.1f us   p95 %8.1f us\n", sr.median, sr.p95);
  std::error_code ec;
  auto wal = fs::file_size(dir / "settings.sqlite-wal", ec);
  std::printf("write-ahead log after %d saves: %.1f KiB (kept short by the checkpoint thread)\n",
              singles + bursts * 25, ec ? 0.0 : wal / 1024.0);
  // The log is largest just before it starts over (and is truncated), so its size at the end can
  // be small by luck: the figure is the largest size seen after any save.
  std::printf("settings_wal_bytes_after_15000_saves: %ju (largest seen; target <= 1048576: %.2fx of it)\n",
              maxWal, static_cast<double>(maxWal) / 1048576.0);
  fs::remove_all(dir);
  return 0;
}
