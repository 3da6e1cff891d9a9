// "balance-run": one game of the balance simulator (started by "balance", one process per game:
// the engine, the game object and the simulated platform are one of each per process). A fresh
// game from an empty data folder, played by StoryPlayer under a policy for a number of game days;
// the clock the game reads follows the simulated time. Progress goes to standard output as
// "progress SECONDS" lines, the files to --out (see BalanceRecorder).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BalanceRecorder.h"
#include "HeadlessMode.h"
#include "PlayedGame.h"
#include "StoryPlayer.h"
#include "core/AppDelegate.h"
#include "core/Game.h"
#include "core/Tuning.h"
#include "engine/services/SettingsStore.h"
#include "persistence/WallClock.h"

namespace {

int runBalanceGame(const headless::Options& options) {
  namespace fs = std::filesystem;
  const auto wallStart = std::chrono::steady_clock::now();
  const std::string policyName = options.get("policy").value_or("active");
  const std::optional<AutoplayPolicy> policy = AutoplayPolicy::named(policyName);
  const double days = options.getNumber("days", 0);
  if (!policy || !(days > 0)) {
    std::fprintf(stderr, "kestrune-headless: balance-run wants --policy (%s) and --days D\n",
                 AutoplayPolicy::names());
    return 2;
  }
  // The tuning the sweep checked and wrote into its folder; in use before the game starts, so the
  // fresh store is marked with it and every value is derived under it.
  if (options.has("tuning")) {
    std::ifstream in(*options.get("tuning"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Tuning tuning;
    std::string error;
    if (!in || !Tuning::fromJson(text.str(), tuning, error)) {
      std::fprintf(stderr, "kestrune-headless: balance-run --tuning %s: %s\n", options.get("tuning")->c_str(),
                   in ? error.c_str() : "cannot be read");
      return 2;
    }
    Tuning::use(tuning);
  }
  const int seed = options.getInt("seed", 1);
  headless::Options o = options;
  const std::string data = (fs::path(o.outDir) / ("data_" + std::to_string(seed))).string();
  std::error_code ec;
  fs::remove_all(data, ec);  // a first start: nothing saved
  fs::create_directories(data, ec);
  o.dataDir = data;
  o.throwawayData = true;  // made empty above and by the next run: no sync for a power cut

  BalanceRecorder recorder;
  if (!recorder.open(o.outDir, policyName, seed)) return 1;
  StoryPlayer player([](const std::string&) {}, [](const std::string&) {}, *policy);
  if (!headless::startPlayedGame(o, player, 1'800'000'000)) return 1;
  srand48(seed);  // after the start-up's own seeding from the clock
  Game& game = *AppDelegate::getInstance()->game;
  double nextProgress = 0;
  player.setPurchaseListener([&recorder](const StoryPlayer::Purchase& p) { recorder.purchase(p); });
  player.setFrameObserver([&] {
    const double now = player.simSeconds();
    recorder.observe(game, now);
    if (now >= nextProgress) {
      nextProgress = now + 600;
      std::printf("progress %.0f\n", now);
      std::fflush(stdout);
    }
  });
  player.play(days * 86400.0);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  recorder.finish(game, player.simSeconds(), days, wall);
  player.setFrameObserver(nullptr);
  setWallClock(nullptr);
  std::printf("progress %.0f\ndone\n", days * 86400.0);
  return 0;
}

const bool registered =
    headless::registerHeadlessMode({"balance-run",
                                    "--policy P --seed S --days D --out DIR [--tuning FILE]: one game of "
                                    "\"balance\" (which starts these itself)",
                                    runBalanceGame,
                                    {}});

}  // namespace
