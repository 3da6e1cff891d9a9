// One frame of the busiest tower: tower 4 (170 floors) with 100 heroes and 200 companions on the
// field and every summon running. Prints the time of Tower::update alone (floors and monsters
// included, no drawing) and of a whole frame drawn through the software renderer, each with its
// share of a 60 Hz frame. Both are measured in the same run, one after the other.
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
#include "battle/BattleRules.h"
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
#include "engine/services/SettingsStore.h"
#include "engine/widgets/ScrollView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Heroes and companions spread over the floors, too strong to fall and facing monsters too
// strong to fall, so the field stays full and every unit keeps walking and fighting.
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

}  // namespace

int main() {
  ke::Engine engine;              // every service, made here and gone at the end of main
  ke::installSdlBackend(engine);  // pictures and text through SDL
  const std::string data = std::filesystem::temp_directory_path() / "kestrune-bench-battle";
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
  setup.heroLevel = 300;
  setup.companionLevel = 100;
  TowerLaunch::prepareGame(setup);
  ke::Scene* scene = TowerStage::scene(setup.tower);  // the tower alone, without the main screen
  auto* screen = static_cast<TowerStage*>(scene->children().front());
  Tower* tower = screen->tower;
  Game& game = *app.getGame();
  for (int i = 0; i < 5; ++i) {
    game.summonLv[i] = 10;
    game.summonActive[i] = 1e6f;
  }
  game.updateArmyValue();
  game.updateMaxHero();
  game.maxHero = 100;  // the field is full: the finger below only keeps the hold-summon checking
  runner.runFirstScene(scene);
  fillField(tower, game);
  tower->isTouching = true;
  tower->touchPos = tower->floors[80]->position() + ke::Vec2(280, 90);
  screen->towerScrollView->setContentOffset({0, 300 - tower->floors[80]->positionY()}, false);

  for (int i = 0; i < 120; ++i) runner.frame(kDt);  // units born and fighting

  // Tower::update alone: the screen's own update is stopped, the engine steps the actions.
  screen->unscheduleUpdate();
  std::vector<double> update;
  std::vector<double> frame;
  for (int round = 0; round < 600; ++round) {
    const auto t0 = Clock::now();
    tower->update(kDt);
    const auto t1 = Clock::now();
    update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    runner.frame(kDt);  // actions, drawing (the tower is not updated in here)
    const auto t2 = Clock::now();
    frame.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count() +
                    update.back());  // the frame as the game runs it: update + engine frame
  }
  const double u = median(update), f = median(frame);
  std::printf("battle_tower: %zu heroes, %zu companions, %zu floors\n", tower->heroes.size(),
              tower->soldiers.size(), tower->floors.size());
  std::printf("battle_tower_update_ms: %.4f\n", u);
  std::printf("battle_tower_update_vs_60hz_frame: %.4f\n", u / (1000.0 / 60.0));
  std::printf("battle_tower_frame_with_drawing_ms: %.4f\n", f);
  std::printf("battle_tower_frame_vs_60hz_frame: %.4f\n", f / (1000.0 / 60.0));
  runner.reset();
  std::filesystem::remove_all(data);
  return 0;
}
