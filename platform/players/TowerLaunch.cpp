#include "TowerLaunch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "DataFolderGuard.h"
#include "ShellCore.h"
#include "SimulatedPlatform.h"
#include "TowerBot.h"
#include "base/DataTables.h"
#include "battle/BattleRules.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataManager.h"
#include "persistence/SaveKeys.h"
#include "ui/GameScene.h"

// The shells run a tower in a store of its own: the overrides are written there, so that a reload
// (coming back from the background reads the store again) keeps them.
void TowerLaunch::saveOverrides(const Game& game) {
  DataManager::saveData(CURR_TOWER_KEY, game.currTower);
  DataManager::saveData(TOP_TOWER_KEY, game.topTower);
  DataManager::saveData(CURR_TOP_FLOOR_KEY, game.currTopFloor);
  DataManager::saveData(HERO_LV_KEY, game.heroLv);
  for (int i = 0; i < 9; ++i)
    DataManager::saveData(DataManager::indexedKey(SOLDIER_LV_KEY, i).c_str(), game.soldierLv[i]);
  for (int i = 0; i < 5; ++i)
    DataManager::saveData(DataManager::indexedKey(SUMMON_LV_KEY, i).c_str(), game.summonLv[i]);
  DataManager::saveData(OP_FINISHED_KEY, true);
  DataManager::saveData(TU_FINISHED_KEY, true);
  DataManager::encryptAndSave(CURR_COIN_KEY, game.currCoin.toNumString());
}

int TowerLaunch::defaultLevel(int tower) {
  // The levels of a player arriving at each tower with its boss in reach, without magics: each
  // climbs its tower's floors from the first within minutes of game time.
  static constexpr int kLevels[TOWER_COUNT] = {1, 300, 1000, 5000, 1000000};
  return kLevels[BattleRules::clampTower(tower)];
}

void TowerLaunch::prepareGame(const TowerPlaySetup& setup) {
  Game* game = BattleRules::game();
  game->readData();
  game->currTower = BattleRules::clampTower(setup.tower);
  if (game->topTower < game->currTower) game->topTower = game->currTower;
  if (setup.topFloor > 0) game->currTopFloor = std::min(setup.topFloor, TOTAL_FLOOR[game->currTower]);
  const int fallback = defaultLevel(game->currTower);
  if (setup.heroLevel > 0) game->heroLv = setup.heroLevel;
  if (setup.heroLevel < 0) game->heroLv = std::max(game->heroLv, fallback);
  if (setup.companionLevel > 0) {
    for (int& level : game->soldierLv) level = setup.companionLevel;
  }
  if (setup.companionLevel < 0) {
    for (int& level : game->soldierLv) level = std::max(level, fallback);
  }
  if (!setup.coins.empty()) game->setCoinsForLaunch(TrillionNumber(setup.coins));
  if (setup.summonLevel > 0) {
    for (int& level : game->summonLv) level = setup.summonLevel;
  }
  game->opFinished = true;
  game->tuFinished = true;
  saveOverrides(*game);
  game->updateGameValue();
  ke::log("TowerLaunch: tower %d, top floor %d, hero level %d", game->currTower, game->currTopFloor,
          game->heroLv);
}

ke::Scene* TowerLaunch::sceneFor(const TowerPlaySetup& setup) {
  prepareGame(setup);
  ke::Scene* scene = GameScene::scene();
  if (scene && setup.autoPlay && !scene->children().empty()) {
    auto* screen = static_cast<GameScene*>(scene->children().front());
    screen->addChild(TowerBot::create(screen->tower, screen->towerScrollView));
  }
  return scene;
}

TowerLaunch::Start TowerLaunch::start(const platform::NamedFlags& flags, const std::string& dataDir,
                                      const char* program, const std::function<void()>& prepare) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  ke::reopenStore(dataDir + "/settings.sqlite");
  // A second game on the folder of a running one would undo its saves: it is told so and ends.
  if (!platform::storeIsOurs(program)) return Start::FolderInUse;
  Util::init();
  if (prepare) prepare();
  const TowerPlaySetup setup = platform::towerSetup(flags);
  // The bot taps away what covers the tower (the launch interstitial), as a player would.
  if (setup.autoPlay)
    TowerBot::setCoverCloser([] { platform::SimulatedPlatform::current().tapAwayCoveringPanels(); });
  ke::Scene* scene = sceneFor(setup);
  if (!scene) return Start::NoScene;
  ke::context().runner().runFirstScene(scene);
  return Start::Started;
}
