// The "tower" mode: the main screen on one tower, at fixed steps, with screenshots.
#include <cstdio>
#include <filesystem>
#include <string>

#include "HeadlessMode.h"
#include "ShellCore.h"
#include "TowerLaunch.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/services/SettingsStore.h"
#include "persistence/WallClock.h"

namespace {

int runTower(const headless::Options& o) {
  // The game's application object owns the game state (the shell may have made it already).
  auto& session = platform::GameSession::current();
  if (!session.application()) session.useGame(o.language);
  // The run keeps its save beside its screenshots, never in the player's folder (nor in
  // --data-dir, which holds the game "play" plays).
  const std::string data = (std::filesystem::path(o.outDir) / ".tower-data").string();
  ke::context().files().setWritableDir(data);
  platform::applyTextEdition(o);
  const TowerLaunch::Start started = TowerLaunch::start(o, data, "kestrune-headless", [&o] {
    ke::context().store().setBool("KEY_SOUND", false);
    if (o.has("seed")) srand48(o.getInt("seed", 1));
    // --clock S: the wall clock starts at S seconds and follows the simulated time, so that a run
    // saves the same values however fast it runs.
    if (o.has("clock")) {
      const int64_t start = o.getInt("clock", 0);
      setWallClock([start] { return start + static_cast<int64_t>(ke::context().runner().totalTime()); });
      headless::addShutdownHook([] { setWallClock(nullptr); });
    }
  });
  if (started == TowerLaunch::Start::FolderInUse) return 2;
  if (started != TowerLaunch::Start::Started) return 1;

  const int tower = o.getInt("tower", 0);
  bool ok = true;
  headless::ScriptedInput input(o);
  for (int f = 0; f <= o.frames; ++f) {
    char name[64];
    std::snprintf(name, sizeof name, "tower%d_%05d.png", tower, f);
    ok = headless::saveFrameOutputs(o, f, name) && ok;
    if (f < o.frames) {
      input.beforeFrame(f + 1);
      ke::context().runner().frame(1.0f / 60.0f);
    }
  }
  return ok ? 0 : 1;
}

const bool registered = headless::registerHeadlessMode(
    {"tower",
     "--tower N [--floor F] [--hero-level L] [--companions L] [--coins DIGITS] "
     "[--summons L] [--bot] [--seed S] [--clock S] [--frames N] [--shots A,B] [--taps F:X,Y] [--input "
     "FILE]:\n"
     "      the main screen on tower N with its own save; --bot taps the highest floor; shots to "
     "DIR/towerN_FFFFF.png.\n"
     "      Unless given (--companions 0 keeps the save's), the hero and every companion are raised\n"
     "      to levels that climb tower N: 1 for tower 0, 300 for 1, 1000 for 2, 5000 for 3, 1000000 for 4",
     runTower});

}  // namespace
