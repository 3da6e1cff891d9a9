// How the battle scales, and how fast the game simulates without drawing.
//
// tower_update_10000_units: Tower::update on tower 4 (170 floors) with 10 000 units on the field,
// every one walking and fighting, in milliseconds (median of many frames); the same at 1 000
// units gives the cost per unit at both sizes, printed as their ratio (1.0: linear).
// step_10000_units_ms: the whole draw-free step at 10 000 units, Tower::update and the engine
// frame that follows it (the battle clock with every unit's timers, the blows' exchanges).
//
// sim_speed_vs_realtime: tower 4 with a full field (100 heroes, 200 companions, every summon
// running) stepped by the scene runner the way the headless shell steps it (no drawing):
// simulated seconds per wall second. Beside it the same loop drawing every frame through the
// software renderer, measured in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TowerLaunch.h"
#include "TowerStage.h"
#include "battle/Army.h"
#include "battle/Floor.h"
#include "battle/Hero.h"
#include "battle/Monster.h"
#include "battle/Soldier.h"
#include "battle/Tower.h"
#include "core/AppDelegate.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/backend/sdl2/SdlBackend.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/context/Engine.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/ScrollView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The busiest tower, every floor reached, every summon running; units too strong to fall against
// monsters too strong to fall, so the field stays as full as it was made.
struct Field {
  TowerStage* screen = nullptr;
  Tower* tower = nullptr;
};

Field openTower(Game& game) {
  TowerPlaySetup setup;
  setup.tower = 4;
  setup.topFloor = 170;
  setup.heroLevel = 300;
  setup.companionLevel = 100;
  TowerLaunch::prepareGame(setup);
  ke::Scene* scene = TowerStage::scene(setup.tower);  // the tower alone, without the main screen
  Field f;
  f.screen = static_cast<TowerStage*>(scene->children().front());
  f.tower = f.screen->tower;
  for (int i = 0; i < SUMMON_COUNT; ++i) {
    game.summonLv[i] = 10;
    game.summonActive[i] = 1e6f;
  }
  game.updateArmyValue();
  game.updateMaxHero();
  ke::context().runner().runFirstScene(scene);
  const TrillionNumber huge("1" + std::string(100, '0'));
  for (Floor* floor : f.tower->floors) {
    for (Monster* monster : floor->monsters) {
      monster->maxHP = huge;
      monster->hp = huge;
      monster->hitPointsChanged();
      monster->attkPower = TrillionNumber(1);
    }
  }
  game.heroHP = huge;
  for (auto& hp : game.soldierHP) hp = huge;
  return f;
}

void addUnits(Field& f, int heroes, int companions) {
  const int floors = static_cast<int>(f.tower->floors.size());
  for (int i = 0; i < heroes; ++i) {
    Hero* hero = Hero::create(f.tower->floors);
    hero->moveToFloor(1 + (i * 7) % floors);
    f.tower->addChild(hero, 510 - (i % 100));
    f.tower->heroes.push_back(hero);
  }
  for (int i = 0; i < companions; ++i) {
    Soldier* soldier = Soldier::create(i % JOB_COUNT, f.tower->floors);
    soldier->moveToFloor(1 + (i * 13) % floors);
    f.tower->addChild(soldier, 510);
    f.tower->soldiers.push_back(soldier);
  }
}

// Median of Tower::update over `frames` frames with `units` on the field; the engine steps the
// actions between them (the screen's own update is stopped, so nothing else adds units). `step`
// gets the median of the whole draw-free step: Tower::update and the engine's frame after it,
// whose battle clock runs the units' timers and the blows' exchanges.
double towerUpdateMs(Game& game, int units, int frames, double* step = nullptr) {
  auto& runner = ke::context().runner();
  runner.setDrawEveryFrame(false);
  Field f = openTower(game);
  game.maxHero = 0;  // no summons: the field keeps exactly the units made here
  for (int j = 0; j < JOB_COUNT; ++j) game.soldierLv[j] = 0;
  addUnits(f, units / 10, units - units / 10);
  f.screen->unscheduleUpdate();
  for (int i = 0; i < 60; ++i) {
    f.tower->update(kDt);
    runner.frame(kDt);
  }
  std::vector<double> t, whole;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = Clock::now();
    f.tower->update(kDt);
    t.push_back(msSince(t0));
    runner.frame(kDt);
    whole.push_back(msSince(t0));
  }
  runner.reset();
  if (step) *step = median(whole);
  return median(t);
}

// Simulated seconds per wall second over `frames` frames of the full tower; `units` gets the
// number of units on the field at the end (the field grows while it runs).
double simSpeed(Game& game, int frames, bool draw, size_t* units = nullptr) {
  auto& runner = ke::context().runner();
  Field f = openTower(game);
  game.maxHero = 100;
  addUnits(f, 100, 200);
  f.tower->isTouching = true;  // the hold-summon keeps checking
  f.tower->touchPos = f.tower->floors[80]->position() + ke::Vec2(280, 90);
  f.screen->towerScrollView->setContentOffset({0, 300 - f.tower->floors[80]->positionY()}, false);
  runner.setDrawEveryFrame(draw);
  for (int i = 0; i < 60; ++i) runner.frame(kDt);
  const auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) runner.frame(kDt);
  const double wall = msSince(t0) / 1000.0;
  if (units) *units = f.tower->heroes.size() + f.tower->soldiers.size();
  runner.reset();
  return frames * static_cast<double>(kDt) / wall;
}

}  // namespace

// --quick: shorter runs. --sim-only N: only the draw-free loop, N frames (for a profiler).
int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  const int simOnly = argc > 2 && std::string(argv[1]) == "--sim-only" ? std::atoi(argv[2]) : 0;
  ke::Engine engine;                           // every service, made here and gone at the end of main
  ke::installSdlBackend(engine);               // pictures and text through SDL
  ke::context().bridge().setRecording(false);  // as the shells run it
  const std::string data = std::filesystem::temp_directory_path() / "kestrune-bench-scale";
  std::filesystem::create_directories(data);
  ke::context().files().setResourceRoots({KESTRUNE_RESOURCE_DIR});
  ke::context().files().setSearchPaths({"hd"});
  ke::context().files().setWritableDir(data);
  ke::reopenStore(data + "/settings.sqlite");
  ke::context().store().setBool("KEY_SOUND", false);
  ke::setLogSink([](const std::string&) {});

  AppDelegate app;
  Game& game = *app.getGame();
  auto useSoftwareRenderer = [] {
    auto& runner = ke::context().runner();
    runner.setViewSize({640, 960});
    runner.setDesignResolution({640, 960}, ke::FitPolicy::FixedWidth);
    runner.setRenderer(ke::SdlRenderer::createOffscreen(640, 960));
  };
  Util::init();

  if (simOnly > 0) {
    srand48(7);
    useSoftwareRenderer();
    size_t units = 0;
    std::printf("sim_speed_vs_realtime: %.0f\n", simSpeed(game, simOnly, false, &units));
    std::printf("sim_speed_units_at_end: %zu\n", units);
    std::filesystem::remove_all(data);
    return 0;
  }
  const int frames = quick ? 60 : 300;
  srand48(7);
  useSoftwareRenderer();
  const double small = towerUpdateMs(game, 1000, frames);
  srand48(7);
  useSoftwareRenderer();
  double step = 0;
  const double big = towerUpdateMs(game, 10000, frames, &step);
  std::printf("tower_update_1000_units: %.4f\n", small);
  std::printf("tower_update_10000_units: %.4f\n", big);
  std::printf("tower_update_per_unit_10000_vs_1000: %.3f\n", (big / 10000) / (small / 1000));
  std::printf("step_10000_units_ms: %.4f   (Tower::update and the engine frame, no drawing)\n", step);

  const int simFrames = quick ? 600 : 6000;
  srand48(7);
  useSoftwareRenderer();
  size_t units = 0;
  const double bare = simSpeed(game, simFrames, false, &units);
  srand48(7);
  useSoftwareRenderer();
  const double drawn = simSpeed(game, simFrames / 10, true);
  std::printf("sim_speed_vs_realtime: %.0f\n", bare);
  std::printf("sim_speed_units_at_end: %zu\n", units);
  std::printf("sim_speed_drawn_vs_realtime: %.1f\n", drawn);
  std::printf("sim_speed_bare_vs_drawn: %.1f\n", bare / drawn);
  std::filesystem::remove_all(data);
  return 0;
}
