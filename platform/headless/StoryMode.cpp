// "story": the whole game from an empty data folder to the ending, played by StoryPlayer at fixed
// 1/60 s steps with no drawing except its pictures. One JSON line per milestone goes to
// OUT/story.jsonl; standard output shows how far the run is and, at its end, the summary. A
// picture is written at every scene change and clear.
// Exit status 0 only when the ending was reached with every value in bounds.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DataFolderGuard.h"
#include "HeadlessMode.h"
#include "NamedFlags.h"
#include "PlayedGame.h"
#include "StoryPlayer.h"
#include "base/DataTables.h"
#include "core/Game.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataManager.h"
#include "persistence/SavedGameFile.h"
#include "persistence/WallClock.h"

namespace {

// --from-tower T: a saved game as an import would leave it: the opening and the tutorial seen,
// towers before T cleared, no tower in progress, the hero and every companion job at the given
// levels. The store is the game's own, written through its value store.
void writeStartingSave(int tower, int heroLevel, int companionLevel) {
  DataManager::encryptAndSave(OP_FINISHED_KEY, "1");
  DataManager::saveData(TU_FINISHED_KEY, true);
  DataManager::saveData(TU_INDEX_KEY, 10);
  DataManager::saveData(TOP_TOWER_KEY, tower);
  DataManager::saveData(CURR_TOWER_KEY, -1);
  DataManager::saveData(LAST_TOWER_KEY, std::max(tower - 1, 0));
  DataManager::saveData(ALL_RD_TOP_TOWER_KEY, std::max(tower - 1, 0));
  DataManager::saveData(TOTAL_CLEAR_TOWER_KEY, tower);
  DataManager::saveData(HERO_LV_KEY, heroLevel);
  for (int job = 0; job < JOB_COUNT; ++job)
    DataManager::saveData(DataManager::indexedKey(SOLDIER_LV_KEY, job).c_str(), companionLevel);
}

// --from-save FILE: an exported saved game (the format of --import-save) as the starting point,
// imported into the empty data folder before the game starts.
bool importStartingSave(const std::string& text) {
  std::string error;
  if (SavedGameFile::importText(text, error)) return true;
  std::fprintf(stderr, "kestrune-headless: story: %s\n", error.c_str());
  return false;
}

bool refuse(const std::string& why) {
  std::fprintf(stderr, "kestrune-headless: story: %s\n", why.c_str());
  return false;
}

// A first start: the data folder made, or emptied of a saved game and nothing else (a folder
// with anything more is refused untouched), and its store opened as this run's.
bool openFreshDataFolder(const std::string& data) {
  std::unique_ptr<ke::SettingsStore::Claim> claim;
  std::string error;
  if (!platform::prepareFreshDataFolder(data, claim, error)) return refuse(error);
  ke::reopenStore(data + "/settings.sqlite");
  return platform::storeIsOurs("kestrune-headless: story");
}

// How far the run is, by game time against the time allowed: a bar redrawn in place on a
// terminal, otherwise a line every ten seconds of wall time.
class StoryProgress {
 public:
  StoryProgress(double allowedSeconds, std::chrono::steady_clock::time_point start)
      : allowed_(allowedSeconds), start_(start), tty_(isatty(1) != 0) {}

  void show(double simSeconds, size_t cleared) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double f = std::clamp(allowed_ > 0 ? simSeconds / allowed_ : 1.0, 0.0, 1.0);
    const std::string towers = std::to_string(cleared) + (cleared == 1 ? " tower" : " towers") + " cleared";
    if (tty_) {
      constexpr int kWidth = 40;
      const int full = static_cast<int>(f * kWidth);
      std::printf("\r[%s%s] %3.0f%%  day %.1f  %s   ", std::string(full, '#').c_str(),
                  std::string(kWidth - full, '.').c_str(), f * 100, simSeconds / 86400, towers.c_str());
      std::fflush(stdout);
      drawn_ = true;
    } else if (wall >= nextLine_) {
      nextLine_ = wall + 10;
      std::printf("story: %.0f%% of the game time allowed played (day %.1f), %s, %.0f s of wall time\n",
                  f * 100, simSeconds / 86400, towers.c_str(), wall);
      std::fflush(stdout);
    }
  }
  // Ends the bar's line before the summary.
  void finish() {
    if (drawn_) std::printf("\n");
  }

 private:
  double allowed_;
  std::chrono::steady_clock::time_point start_;
  bool tty_;
  bool drawn_ = false;
  double nextLine_ = 0;
};

int runStory(const headless::Options& options) {
  namespace fs = std::filesystem;
  const auto wallStart = std::chrono::steady_clock::now();
  headless::Options o = options;
  const std::string data = o.dataFolder();
  // The saved game to start from is read before the folder is touched: it may lie in it.
  std::string fromSave, error;
  if (o.has("from-save") && !SavedGameFile::readFile(*o.get("from-save"), fromSave, error)) {
    refuse(error);
    return 2;
  }
  if (!openFreshDataFolder(data)) return 2;
  std::error_code ec;
  fs::create_directories(o.outDir, ec);
  o.dataDir = data;
  const int fromTower = o.has("from-tower") ? std::clamp(o.getInt("from-tower", 0), 0, 4) : -1;
  if (fromTower >= 0) writeStartingSave(fromTower, o.getInt("hero-level", 1), o.getInt("companions", 1));
  if (o.has("from-save") && !importStartingSave(fromSave)) return 2;
  const int untilClears = o.has("until-clears") ? std::clamp(o.getInt("until-clears", 5), 1, 5) : 0;
  const double maxDays = o.getNumber("max-days", 60);

  std::ofstream log((fs::path(o.outDir) / "story.jsonl").string(), std::ios::trunc);
  StoryProgress progress(maxDays * 86400.0, wallStart);
  const StoryPlayer* playing = nullptr;  // set once the player exists; its milestones move the bar
  StoryPlayer player(
      [&log, &progress, &playing](const std::string& line) {
        log << line << '\n';
        log.flush();
        if (playing) progress.show(playing->simSeconds(), playing->clearedTowers().size());
      },
      [&o](const std::string& name) { headless::saveScreenshot(o, name); },
      AutoplayPolicy::named(o.get("policy").value_or("story")).value_or(AutoplayPolicy{}));
  playing = &player;
  if (!headless::startPlayedGame(o, player, 1'800'000'000)) return 1;
  const bool ended = player.play(maxDays * 86400.0, untilClears);
  setWallClock(nullptr);
  progress.finish();

  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  for (size_t t = 0; t < player.towerSeconds().size(); ++t) {
    std::printf("story: tower %d cleared in %.0f s of game time (%.2f h), %.2f s of wall time\n",
                player.clearedTowers()[t], player.towerSeconds()[t], player.towerSeconds()[t] / 3600,
                player.towerWallSeconds()[t]);
  }
  std::printf("story: %s after %.0f s of game time (%.2f days) in %.1f s of wall time\n",
              ended ? (untilClears ? "goal reached" : "ending reached") : "goal NOT reached",
              player.simSeconds(), player.simSeconds() / 86400, wall);
  if (!player.valuesInBounds()) std::printf("story: a value left its bounds (see story.jsonl)\n");
  return ended && player.valuesInBounds() ? 0 : 1;
}

const bool flags = platform::declareFlags({{"from-save", platform::FlagRule::Text, 0, 0, "FILE"}});

const bool registered = headless::registerHeadlessMode(
    {"story",
     "--out DIR [--max-days D] [--until-clears N] [--from-save FILE] [--policy P]\n"
     "           [--from-tower T --hero-level L --companions L]:\n"
     "           the whole game from an empty data folder to the ending, played by a program;\n"
     "           pictures and story.jsonl in DIR; exit 0 when the ending (or N clears) was reached",
     runStory, [](const headless::Options& o) {
       // --policy P: how the program plays (story by default; see balance).
       if (!o.has("policy") || AutoplayPolicy::named(*o.get("policy"))) return true;
       std::fprintf(stderr, "kestrune-headless: --policy P: \"%s\" is not a policy (%s)\n",
                    o.get("policy")->c_str(), AutoplayPolicy::names());
       return false;
     }});

}  // namespace
