// "--tower N": the main screen on tower N in the window, with a save of its own.
#include <string>

#include "ShellCore.h"
#include "TowerLaunch.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace {

bool launchTower(const platform::ShellOptions& o) {
  // A tower played on its own keeps its own save, one per tower, so the player's game is never
  // touched and one tower's progress never opens another.
  const std::string data =
      ke::context().files().writableDir() + "/tower-mode/" + std::to_string(o.getInt("tower", 0));
  ke::log("desktop: tower mode saves in %s", data.c_str());
  return TowerLaunch::start(o, data, "kestrune") == TowerLaunch::Start::Started;
}

const bool registered = platform::registerLauncher(
    {"tower",
     "--tower N       play tower N with its own save (--floor F, --hero-level L, --companions L, "
     "--coins DIGITS, --summons L, --bot); unless given (--companions 0 keeps the save's) the hero and the "
     "companions play at levels that climb tower N: 1 for tower 0, 300 for 1, 1000 for 2, 5000 for 3, "
     "1000000 for 4",
     launchTower, /*usesGame=*/true});

}  // namespace
