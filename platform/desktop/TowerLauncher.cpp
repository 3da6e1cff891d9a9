// "--tower N": the main screen on tower N in the window, with a save of its own.
#include <filesystem>
#include <string>

#include "DataFolderGuard.h"
#include "DesktopOptions.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "scenes/TowerLaunch.h"

namespace {

bool launchTower(const desktop::Options& o) {
  // A tower played on its own keeps its own save, one per tower, so the player's game is never
  // touched and one tower's progress never opens another.
  const int tower = o.getInt("tower", 0);
  const std::string data = ke::context().files().writableDir() + "/tower-mode/" + std::to_string(tower);
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  ke::reopenStore(data + "/settings.sqlite");
  if (!platform::storeIsOurs("kestrune")) return false;
  ke::log("desktop: tower mode saves in %s", data.c_str());
  Util::init();

  TowerPlaySetup setup;
  setup.tower = tower;
  setup.topFloor = o.getInt("floor", 0);
  setup.heroLevel = o.getInt("hero-level", 0);
  setup.companionLevel = o.getInt("companions", 1);  // companions on the field unless told 0
  setup.autoPlay = o.has("bot");
  setup.coins = o.get("coins").value_or("");
  setup.summonLevel = o.getInt("summons", 0);
  ke::Scene* scene = TowerLaunch::sceneFor(setup);
  if (!scene) return false;
  ke::context().runner().runFirstScene(scene);
  return true;
}

const bool registered = desktop::registerLauncher(
    {"tower",
     "--tower N       play tower N with its own save (--floor F, --hero-level L, --companions L=1, "
     "--coins DIGITS, --summons L, --bot)",
     launchTower, /*usesGame=*/true});

}  // namespace
