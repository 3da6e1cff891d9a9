/*
 * Runs one tower in a plain layer made of an info bar, a scroll view with the tower as its
 * container, and a coin label. setup() builds these and resets the tower flags in the game;
 * touches go straight on to the tower, and update() drives timers, saving, the optional bot and
 * the tower itself. scene() leads to this layer, whereas sceneFor() prepares the game from a setup
 * and returns the main GameScreen's scene instead.
 */
#include "scenes/TowerPlayScene.h"

#include <algorithm>
#include <new>
#include <string>

#include "battle/BattleRules.h"
#include "battle/Floor.h"
#include "battle/InfoBar.h"
#include "battle/Tower.h"
#include "core/DataTables.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "persistence/DataManager.h"
#include "persistence/SaveKeys.h"
#include "scenes/TowerBot.h"
#include "services/AdvertisementManager.h"
#include "ui/GameScene.h"

ke::Scene* TowerPlayScene::scene(int towerIndex) {
  ke::Scene* scene = ke::Scene::create();
  if (!scene) return nullptr;
  // If the layer cannot be made, the caller gets an empty scene, not null.
  if (TowerPlayScene* layer = create(towerIndex)) scene->addChild(layer);
  return scene;
}

// The shells run a tower in a store of its own: the overrides are written there, so that a reload
// (coming back from the background reads the store again) keeps them.
void TowerPlayScene::saveOverrides(const Game& game) {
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

void TowerPlayScene::prepareGame(const TowerPlaySetup& setup) {
  Game* game = BattleRules::game();
  // Loads the save before any override is applied; a setup value of 0 or an empty coin string then
  // leaves the loaded value in place.
  game->readData();
  game->currTower = BattleRules::clampTower(setup.tower);
  if (game->topTower < game->currTower) game->topTower = game->currTower;
  // Needs the clamped currTower from above as its index, and limits the request to the floors this
  // tower has.
  if (setup.topFloor > 0) game->currTopFloor = std::min(setup.topFloor, TOTAL_FLOOR[game->currTower]);
  if (setup.heroLevel > 0) game->heroLv = setup.heroLevel;
  if (setup.companionLevel > 0) {
    for (int& level : game->soldierLv) level = setup.companionLevel;
  }
  if (!setup.coins.empty()) game->currCoin = TrillionNumber(setup.coins);
  if (setup.summonLevel > 0) {
    for (int& level : game->summonLv) level = setup.summonLevel;
  }
  game->opFinished = true;
  game->tuFinished = true;
  // The overrides are stored before updateGameValue() works out the values that depend on them.
  saveOverrides(*game);
  game->updateGameValue();
  ke::log("TowerPlayScene: tower %d, top floor %d, hero level %d", game->currTower, game->currTopFloor,
          game->heroLv);
}

ke::Scene* TowerPlayScene::sceneFor(const TowerPlaySetup& setup) {
  prepareGame(setup);
  ke::Scene* scene = GameScene::scene();
  // The bot needs the tower and scroll view of the finished screen, so it is added last. The first
  // child is taken to be the GameScene layer without a check.
  if (scene && setup.autoPlay && !scene->children().empty()) {
    auto* screen = static_cast<GameScene*>(scene->children().front());
    screen->addChild(TowerBot::create(screen->tower, screen->towerScrollView));
  }
  return scene;
}

TowerPlayScene* TowerPlayScene::create(int towerIndex) {
  auto* layer = new (std::nothrow) TowerPlayScene();
  if (!layer) return nullptr;
  if (!layer->init() || !layer->setup(towerIndex)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// 187 points per floor plus a fixed part for the rest. Ten floors give 1870 + 1060 = 2930 on a
// tall screen and 2760 on others.
float TowerPlayScene::contentHeight(int floorCount, bool tallScreen) {
  return floorCount * 187.0f + (tallScreen ? 1060.0f : 890.0f);
}

bool TowerPlayScene::setup(int towerIndex) {
  game = BattleRules::game();
  if (!game) return false;
  game->currTower = BattleRules::clampTower(towerIndex);
  // These flags live in the shared game and may still be set from an earlier tower. A leftover
  // resetPending would stop update() at once, and a leftover towerCleared would halt the summon
  // timers and the bot.
  game->towerReady = false;
  game->towerCleared = false;
  game->resetPending = false;
  const float sw = Util::POINT_SCREEN.x, sh = Util::POINT_SCREEN.y;

  // Made before the tower, which takes it as an argument.
  infoBar = InfoBar::create();
  infoBar->setPosition(0, sh);
  addChild(infoBar, Util::LAYER_UI + 100);

  // The scroll view and the tower need each other: the view is created without a container, passed
  // to Tower::create(), and then given the tower as its container. The content size has to wait
  // until the tower's floorCount is known.
  towerScrollView = ke::ScrollView::create(ke::Size(sw, sh));
  tower = Tower::create(game->currTower, towerScrollView, infoBar);
  if (!tower) return false;
  towerScrollView->setContainer(tower);
  towerScrollView->setAnchorPoint({0.5f, 0});
  towerScrollView->setDirection(ke::ScrollDirection::Vertical);
  towerScrollView->setContentSize(ke::Size(sw, contentHeight(tower->floorCount, game->isTallScreenSize())));
  towerScrollView->setPosition(0, 0);
  towerScrollView->setContentOffset({0, 0}, false);
  towerScrollView->setBounceable(true);
  addChild(towerScrollView, Util::LAYER_BG + 1);

  coinLabel = ke::Label::create("", "fonts/Hiragino Kaku Gothic ProN W6.otf", 26);
  coinLabel->setAnchorPoint({0, 1});
  coinLabel->setPosition(20, sh - 20);
  addChild(coinLabel, Util::LAYER_UI + 50);

  // The scroll view follows the same finger: neither it nor this listener swallows.
  touchListener = ke::TouchListener::create();
  touchListener->setSwallowTouches(false);
  touchListener->onBegan = [this](const ke::Touch& t) { return onTouchBegan(t); };
  touchListener->onMoved = [this](const ke::Touch& t) { onTouchMoved(t); };
  touchListener->onEnded = [this](const ke::Touch& t) { onTouchEnded(t); };
  // A cancelled touch is passed on as an ended one, so the tower hears the end of each touch it
  // saw begin.
  touchListener->onCancelled = [this](const ke::Touch& t) { onTouchEnded(t); };
  addTouchListener(touchListener);

  scheduleUpdate();
  return true;
}

bool TowerPlayScene::onTouchBegan(const ke::Touch& touch) {
  tower->onTouchBegan(touch);
  return true;  // keep hearing this touch so the tower learns where the finger goes
}

void TowerPlayScene::onTouchMoved(const ke::Touch& touch) { tower->onTouchMoved(touch); }

void TowerPlayScene::onTouchEnded(const ke::Touch& touch) { tower->onTouchEnded(touch); }

void TowerPlayScene::update(float dt) {
  // While a reset is pending the whole frame is skipped: ads, timers, saving and the tower stand
  // still.
  if (game->resetPending) return;
  // The ads run here as they will on the main screen: banners, icon and house ads over this layer.
  if (game->adManager) game->adManager->tick(dt, this);
  if (!game->towerCleared) {
    for (int i = 0; i < SUMMON_COUNT; ++i) {
      // The cooldown waits while the summon is active. With 0.01 s of active time left and a dt of
      // 0.016, this frame ends the active time and the cooldown starts to fall in the next one.
      if (game->summonCooldown[i] > 0 && game->summonActive[i] <= 0) game->summonCooldown[i] -= dt;
      if (game->summonActive[i] > 0) {
        game->summonActive[i] -= dt;
        // Runs once per summon, since a value below zero no longer enters this block. The army and
        // hero values are worked out again now that the summon is over.
        if (game->summonActive[i] < 0) {
          game->updateArmyValue();
          game->updateMaxHero();
        }
      }
    }
    autoSaveTimer += dt;
    // Saves a little over every 5 s of play; frames after the tower is cleared do not count.
    if (autoSaveTimer > 5.0f) {
      game->autoSave();
      autoSaveTimer = 0;
    }
  } else if (!clearShown && tower->heroes.empty() && tower->soldiers.empty()) {
    clearShown = true;
    game->autoSave();
    infoBar->show("[塔已通关！]");
  }
  // No TowerBot node is needed here, as this layer keeps the tap timer. The bot's tap comes before
  // the tower's own step in the same frame.
  if (autoPlay) TowerBot::playStep(tower, towerScrollView, dt, autoPlayTimer);
  // Also runs after the tower is cleared, which lets the lists tested above still change.
  tower->update(dt);
  // Written after the tower's step, so it shows the coins and floor as this frame left them.
  coinLabel->setString("金币 " + game->currCoin.toUnitString(2) + "   " + std::to_string(game->currTopFloor) +
                       "F / " + std::to_string(tower->floorCount) + "F");
}
