// "?tower=N" (--tower N): the main screen on tower N in the page, with a save of its own in the data
// folder (kept in the browser as the game's is, never the player's game itself). --seed and
// --clock apply as the headless shell's tower mode applies them, before the game is read, so that
// a page and a headless run of the same flags play the same frames.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ShellCore.h"
#include "TowerLaunch.h"
#include "WebStore.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "persistence/WallClock.h"

namespace {

bool launchTower(const platform::ShellOptions& o) {
  const std::string data =
      ke::context().files().writableDir() + "/tower-mode/" + std::to_string(o.getInt("tower", 0));
  ke::log("web: tower mode saves in %s", data.c_str());
  return TowerLaunch::start(o, data, "web", [&o] {
           // The tower's own store is open now: its journal, before the game reads it.
           platform::web::startWebStore();
           if (o.has("seed")) srand48(o.getInt("seed", 1));
           if (o.has("clock")) {
             const int64_t start = o.getInt("clock", 0);
             setWallClock(
                 [start] { return start + static_cast<int64_t>(ke::context().runner().totalTime()); });
           }
         }) == TowerLaunch::Start::Started;
}

const bool registered = platform::registerLauncher(
    {"tower",
     "--tower N       play tower N with its own save (--floor F, --hero-level L, --companions L, "
     "--coins DIGITS, --summons L, --bot, --seed S, --clock S)",
     launchTower, /*usesGame=*/true});

}  // namespace
