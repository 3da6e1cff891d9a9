// "autoplay": plays on the saved game in --data-dir (a first start when the folder is empty) under
// an autoplay policy, as StoryPlayer plays it - screens, panels, sessions and time away - for a
// number of game days from a given clock. Nothing is cleared first, so a run that is killed and
// started again goes on from what the game saved; scripts/soak does exactly that.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "AutoplayPolicy.h"
#include "HeadlessMode.h"
#include "PlayedGame.h"
#include "StoryPlayer.h"
#include "engine/services/SettingsStore.h"
#include "persistence/WallClock.h"

namespace {

int runAutoplay(const headless::Options& options) {
  namespace fs = std::filesystem;
  const std::optional<AutoplayPolicy> policy = AutoplayPolicy::named(options.get("policy").value_or(""));
  const double days = options.getNumber("days", 0);
  if (!policy || !(days > 0)) {
    std::fprintf(stderr, "kestrune-headless: autoplay wants --policy P (%s) and --days D (above 0)\n",
                 AutoplayPolicy::names());
    return 2;
  }
  headless::Options o = options;
  o.dataDir = o.dataFolder();
  std::error_code ec;
  fs::create_directories(o.dataDir, ec);

  StoryPlayer player([](const std::string&) {}, [](const std::string&) {}, *policy);
  if (!headless::startPlayedGame(o, player, o.getInt("clock", 1'800'000'000))) return 1;
  srand48(o.getInt("seed", 1));  // after the start-up's own seeding from the clock
  player.play(days * 86400.0);
  setWallClock(nullptr);
  std::printf("autoplay: %s played %.0f s of game time\n", policy->name.c_str(), player.simSeconds());
  return player.valuesInBounds() ? 0 : 1;
}

const bool registered = headless::registerHeadlessMode(
    {"autoplay",
     "--policy P --days D [--data-dir DIR] [--clock S] [--seed S]: plays on the saved game in DIR\n"
     "           (default OUT/data; a first start when empty) under policy P for D game days",
     runAutoplay});

}  // namespace
