// Frames of the main screen on the busiest tower: tower 4 (170 floors) with 100 heroes and 200
// companions on the field, every summon running, coins in the 10^50s. Measured in one run, one
// after the other, through the software renderer (update and drawing, the whole engine frame), in
// CPU time of the game's thread:
//
//   panel_open_worst_vs_median: the longest frame while a panel opens for the first time in the
//     process (party, shop, status, inventory), against the median frame of the same screen
//     before; a first-use hitch (pictures or text not ready) shows as a figure far above 1.
//   main_screen_frame_vs_budget: the median frame with the shop open, against 16.7 ms.
//   main_screen_step_vs_budget: the same frame stepped without drawing (as the headless shell's
//     simulations run it), against 16.7 ms.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TowerLaunch.h"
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
#include "engine/context/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "ui/GameScene.h"
#include "ui/InventoryWindow.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The frame's work in CPU time of this thread: the machine is shared, and time the scheduler gives
// to other programs would show as spikes that are not the game's.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double frameMs() {
  const double t0 = threadMs();
  ke::context().runner().frame(kDt);
  return threadMs() - t0;
}

std::vector<double> frames(int count) {
  std::vector<double> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(frameMs());
  return out;
}

// Heroes and companions spread over the floors, too strong to fall and facing monsters too strong
// to fall, so the field stays full and every unit keeps walking and fighting.
void fillField(Tower* tower, Game& game) {
  const int floors = static_cast<int>(tower->floors.size());
  for (Floor* floor : tower->floors) {
    for (Monster* monster : floor->monsters) {
      monster->maxHP = TrillionNumber("1" + std::string(100, '0'));
      monster->hp = monster->maxHP;
      monster->hitPointsChanged();
      monster->attkPower = TrillionNumber(1);
    }
  }
  game.heroHP = TrillionNumber("1" + std::string(100, '0'));
  for (auto& hp : game.soldierHP) hp = game.heroHP;
  for (int i = 0; i < 100; ++i) {
    Hero* hero = Hero::create(tower->floors);
    hero->moveToFloor(1 + (i * 7) % floors);
    tower->addChild(hero, 510 - i);
    tower->heroes.push_back(hero);
  }
  for (int i = 0; i < 200; ++i) {
    Soldier* soldier = Soldier::create(i % 9, tower->floors);
    soldier->moveToFloor(1 + (i * 13) % floors);
    tower->addChild(soldier, 510);
    tower->soldiers.push_back(soldier);
  }
}

// A tap as a finger gives it: down in one frame, up in the next, so that what the tap does is
// part of the frames measured.
std::vector<double> tapFrames(ke::Vec2 at) {
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Began, at);
  std::vector<double> out{frameMs()};
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Ended, at);
  out.push_back(frameMs());
  return out;
}

ke::Vec2 centreOf(const ke::Node* node) {
  const ke::Size s = node->contentSize();
  return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

struct PanelOpen {
  const char* name;
  const ke::Node* button;  // opens it
  std::function<ke::Vec2()> closeAt;
};

}  // namespace

int main() {
  ke::Engine engine;                           // every service, made here and gone at the end of main
  ke::installSdlBackend(engine);               // pictures and text through SDL
  ke::context().bridge().setRecording(false);  // as the shells run it
  const std::string data = std::filesystem::temp_directory_path() / "kestrune-bench-main-screen";
  std::filesystem::create_directories(data);
  ke::context().files().setResourceRoots({KESTRUNE_RESOURCE_DIR});
  ke::context().files().setSearchPaths({"hd"});
  ke::context().files().setWritableDir(data);
  ke::reopenStore(data + "/settings.sqlite");
  ke::context().store().setBool("KEY_SOUND", false);
  ke::setLogSink([](const std::string&) {});

  AppDelegate app;
  ke::SceneRunner& runner = ke::context().runner();
  runner.setViewSize({640, 960});
  runner.setDesignResolution({640, 960}, ke::FitPolicy::FixedWidth);
  auto renderer = ke::SdlRenderer::createOffscreen(640, 960);
  if (!renderer) {
    std::fprintf(stderr, "no software renderer\n");
    return 1;
  }
  runner.setRenderer(std::move(renderer));
  Util::init();
  srand48(7);

  TowerPlaySetup setup;
  setup.tower = 4;
  setup.topFloor = 170;
  setup.heroLevel = 3000;
  setup.companionLevel = 800;
  setup.coins = "9" + std::string(55, '8');
  setup.summonLevel = 10;
  ke::Scene* scene = TowerLaunch::sceneFor(setup);
  auto* screen = static_cast<GameScene*>(scene->children().front());
  Tower* tower = screen->tower;
  Game& game = *app.getGame();
  for (int i = 0; i < 5; ++i) game.summonActive[i] = 1e6f;
  game.updateArmyValue();
  game.updateMaxHero();
  game.maxHero = 100;
  runner.runFirstScene(scene);
  fillField(tower, game);
  screen->towerScrollView->setContentOffset({0, 300 - tower->floors[160]->positionY()}, false);
  frames(120);  // units born and fighting

  ke::Node* closeInventory = nullptr;
  for (ke::Node* child : screen->inventoryWindow()->children()) {
    if (ke::Node* found = child->childByName("closeInventoryButton")) closeInventory = found;
  }
  const PanelOpen panels[] = {
      {"party", screen->footer()->partyButton(), [&] { return centreOf(screen->footer()->closeButton()); }},
      {"shop", screen->footer()->shopButton(), [&] { return centreOf(screen->footer()->closeButton()); }},
      {"status", screen->footer()->statusButton(), [] { return ke::Vec2(320, 480); }},
      {"inventory", screen->header()->inventoryButton(), [&] { return centreOf(closeInventory); }},
  };
  double worstRatio = 0, controlRatio = 0;
  for (const PanelOpen& p : panels) {
    const std::vector<double> quiet = frames(60);
    const double before = median(quiet);
    // The same number of frames with nothing opening: how far the machine alone spreads them.
    controlRatio = std::max(controlRatio, *std::max_element(quiet.end() - 32, quiet.end()) / before);
    std::vector<double> opening = tapFrames(centreOf(p.button));
    for (double ms : frames(30)) opening.push_back(ms);  // the slide and the open panel
    const double worst = *std::max_element(opening.begin(), opening.end());
    std::printf("panel_open_%s_worst_ms: %.3f (median before %.3f)\n", p.name, worst, before);
    worstRatio = std::max(worstRatio, worst / before);
    tapFrames(p.closeAt());
    frames(30);
  }

  screen->shopBtnCallback();
  frames(30);
  const double shopOpen = median(frames(600));
  std::printf("main_screen: %zu heroes, %zu companions, %zu floors, shop open\n", tower->heroes.size(),
              tower->soldiers.size(), tower->floors.size());
  std::printf("main_screen_frame_ms: %.3f\n", shopOpen);
  std::printf("main_screen_frame_vs_budget: %.4f\n", shopOpen / kBudgetMs);
  // The same screen stepped without drawing, as the headless shell runs its simulations.
  runner.setDrawEveryFrame(false);
  frames(30);
  const double stepped = median(frames(600));
  runner.setDrawEveryFrame(true);
  std::printf("main_screen_step_ms: %.3f (not drawn, shop open)\n", stepped);
  std::printf("main_screen_step_vs_budget: %.4f\n", stepped / kBudgetMs);
  std::printf("panel_open_worst_vs_median: %.4f\n", worstRatio);
  std::printf("panel_open_control_worst_vs_median: %.4f (no panel opening, same frame count)\n",
              controlRatio);
  runner.reset();
  std::filesystem::remove_all(data);
  return 0;
}
