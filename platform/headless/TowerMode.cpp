// The "tower" mode: the main screen on one tower, at fixed steps, with screenshots.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "DataFolderGuard.h"
#include "HeadlessMode.h"
#include "core/AppDelegate.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "persistence/WallClock.h"
#include "scenes/TowerLaunch.h"

namespace {

int runTower(const headless::Options& o) {
  // The game's application object owns the game state (the shell may have made it already).
  static std::unique_ptr<AppDelegate> app;
  if (!AppDelegate::getInstance()) app = std::make_unique<AppDelegate>();
  // The run keeps its save beside its screenshots, never in the player's folder.
  const std::string data = (std::filesystem::path(o.outDir) / ".tower-data").string();
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  ke::context().files().setWritableDir(data);
  ke::reopenStore(data + "/settings.sqlite");
  if (!platform::storeIsOurs("kestrune-headless")) return 2;
  ke::context().store().setBool("KEY_SOUND", false);
  Util::init();
  if (o.has("seed")) srand48(o.getInt("seed", 1));
  // --clock S: the wall clock starts at S seconds and follows the simulated time, so that a run
  // saves the same values however fast it runs.
  if (o.has("clock")) {
    const int64_t start = o.getInt("clock", 0);
    setWallClock([start] { return start + static_cast<int64_t>(ke::context().runner().totalTime()); });
    headless::addShutdownHook([] { setWallClock(nullptr); });
  }

  TowerPlaySetup setup;
  setup.tower = o.getInt("tower", 0);
  setup.topFloor = o.getInt("floor", 0);
  setup.heroLevel = o.getInt("hero-level", 0);
  setup.companionLevel = o.getInt("companions", 1);  // companions on the field unless told 0
  setup.autoPlay = o.has("bot");
  setup.coins = o.get("coins").value_or("");
  setup.summonLevel = o.getInt("summons", 0);
  ke::Scene* scene = TowerLaunch::sceneFor(setup);
  if (!scene) return 1;
  ke::context().runner().runFirstScene(scene);

  bool ok = true;
  for (int f = 0; f <= o.frames; ++f) {
    char name[64];
    std::snprintf(name, sizeof name, "tower%d_%05d.png", setup.tower, f);
    ok = headless::saveFrameOutputs(o, f, name) && ok;
    if (f < o.frames) {
      for (const auto& t : o.taps) {
        if (t.frame == f + 1) ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Began, t.at);
        if (t.frame == f) ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Ended, t.at);
      }
      ke::context().runner().frame(1.0f / 60.0f);
    }
  }
  return ok ? 0 : 1;
}

const bool registered = headless::registerHeadlessMode(
    {"tower",
     "--tower N [--floor F] [--hero-level L] [--companions L (default 1, 0 keeps the save)] [--coins DIGITS] "
     "[--summons L] [--bot] [--seed S] [--clock S] [--frames N] [--shots A,B] [--taps F:X,Y]:\n"
     "      the main screen on tower N with its own save; --bot taps the highest floor; shots to "
     "DIR/towerN_FFFFF.png",
     runTower});

}  // namespace
