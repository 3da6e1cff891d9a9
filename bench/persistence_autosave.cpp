// What the 5-second autosave costs the main thread: Game::autoSave (about 25 values encrypted,
// written and flushed one by one) next to the same number of plain store writes, which is the
// floor the store itself sets. Also the full load (Game::readData). Prints the figures, then the
// Google Benchmark table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/base/Log.h"
#include "engine/context/Engine.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataManager.h"

namespace {

std::filesystem::path benchDir() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kestrune-bench-persistence-" + std::to_string(::getpid()));
  return dir;
}

void openFreshStore(const char* name) {
  std::filesystem::create_directories(benchDir());
  const auto path = benchDir() / name;
  std::filesystem::remove(path);
  ke::reopenStore(path.string());
}

// A late-game state: every value long.
void fillLateGame(Game& g) {
  g.currCoin = std::string(60, '7');
  g.allRdTotalCoin = std::string(80, '9');
  g.currRdTotalCoin = std::string(70, '8');
  g.towerTotalCoin = std::string(50, '6');
  g.allRdTotalPlayTime = 987654321;
  g.currRdTotalPlayTime = 123456789;
  g.towerTotalPlayTime = 3600;
  g.totalSummonHero = 4000000000LL;
  for (int i = 0; i < 5; ++i) {
    g.summonCooldown[i] = 599.983f - i;
    g.summonActive[i] = 29.5f + i;
  }
}

void rawWrites(int count) {
  ke::SettingsStore& store = ke::context().store();
  for (int i = 0; i < count; ++i) {
    store.setString("RAW_" + std::to_string(i), "T0s0bWFzaWNhbGx5LWxvbmctdmFsdWU=");
    store.flush();
  }
}

double medianMs(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F>
double timeMs(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void printFigures() {
  openFreshStore("figures.sqlite");
  Game g;
  fillLateGame(g);
  g.autoSave();  // the keys exist, as in a running game
  rawWrites(25);
  constexpr int kRounds = 200;
  std::vector<double> save, raw, load;
  for (int i = 0; i < kRounds; ++i) {  // interleaved, so both see the same machine
    g.currCoin += int64_t(i);
    save.push_back(timeMs([&] { g.autoSave(); }));
    raw.push_back(timeMs([] { rawWrites(25); }));
    Game r;
    load.push_back(timeMs([&] { r.readData(); }));
  }
  const double s = medianMs(save), w = medianMs(raw), l = medianMs(load);
  std::printf("autosave_ms: %.3f (median of %d; budget 2 ms)\n", s, kRounds);
  std::printf("autosave_vs_budget: %.2f\n", s / 2.0);
  std::printf("autosave_vs_25_plain_store_writes: %.2f (plain writes %.3f ms)\n", s / w, w);
  std::printf("readdata_ms: %.3f\n", l);
}

void BM_AutoSave(benchmark::State& state) {
  openFreshStore("bm-autosave.sqlite");
  Game g;
  fillLateGame(g);
  for (auto _ : state) {
    g.currCoin += int64_t(1);
    g.autoSave();
  }
}
BENCHMARK(BM_AutoSave)->Unit(benchmark::kMicrosecond);

void BM_PlainStoreWrites25(benchmark::State& state) {
  openFreshStore("bm-raw.sqlite");
  for (auto _ : state) rawWrites(25);
}
BENCHMARK(BM_PlainStoreWrites25)->Unit(benchmark::kMicrosecond);

void BM_ReadData(benchmark::State& state) {
  openFreshStore("bm-read.sqlite");
  Game g;
  fillLateGame(g);
  g.autoSave();
  for (auto _ : state) {
    Game r;
    r.readData();
    benchmark::DoNotOptimize(r.currCoin);
  }
}
BENCHMARK(BM_ReadData)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ke::Engine engine;  // every service, made here and gone at the end of main
  ke::setLogSink([](const std::string&) {});
  printFigures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(benchDir());
  return 0;
}
