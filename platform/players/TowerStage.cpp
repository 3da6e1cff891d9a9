/*
 * Plays one tower's battle in a bare layer. setup() points the shared Game at the tower, clears
 * the flags left by an earlier one and builds the widgets; after that the touch callbacks pass
 * fingers on to the tower, and update() runs ads, summon timers, autosave and the tower in that
 * order. Progress lives in the Game, while the stage itself keeps only widgets, timers and the
 * flag that the clear message was shown.
 */
#include "TowerStage.h"

#include <new>
#include <string>

#include "TowerBot.h"
#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "base/ShortScale.h"
#include "battle/BattleRules.h"
#include "battle/InfoBar.h"
#include "battle/Tower.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/event/Touch.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "services/AdvertisementManager.h"

ke::Scene* TowerStage::scene(int towerIndex) {
  ke::Scene* scene = ke::Scene::create();
  if (!scene) return nullptr;
  // A layer that cannot be made still leaves an empty scene to return, so a non-null result does
  // not prove that a stage is in it.
  if (TowerStage* layer = create(towerIndex)) scene->addChild(layer);
  return scene;
}

TowerStage* TowerStage::create(int towerIndex) {
  auto* layer = new (std::nothrow) TowerStage();
  if (!layer) return nullptr;
  if (!layer->init() || !layer->setup(towerIndex)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

float TowerStage::contentHeight(int floorCount, bool tallScreen) {
  // 10 floors give 1870 + 890 = 2760, or 2930 on a tall screen.
  return floorCount * 187.0f + (tallScreen ? 1060.0f : 890.0f);
}

bool TowerStage::setup(int towerIndex) {
  game = BattleRules::game();
  if (!game) return false;
  game->currTower = BattleRules::clampTower(towerIndex);
  // update() branches on these flags: a resetPending left set would stop it at its first line, and
  // a towerCleared would skip the summon timers and the regular autosave.
  game->towerReady = false;
  game->towerCleared = false;
  game->resetPending = false;
  const float sw = Util::POINT_SCREEN().x, sh = Util::POINT_SCREEN().y;

  infoBar = InfoBar::create();
  infoBar->setPosition(0, sh);
  addChild(infoBar, Util::LAYER_UI + 100);

  towerScrollView = ke::ScrollView::create(ke::Size(sw, sh));
  // The tower takes the scroll view and the info bar, so both exist before it; the content height
  // below in turn needs its floorCount.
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
  // A cancelled touch reaches the tower as an ended one, so it is not left waiting for a finger
  // that is gone.
  touchListener->onCancelled = [this](const ke::Touch& t) { onTouchEnded(t); };
  addTouchListener(touchListener);

  scheduleUpdate();
  return true;
}

bool TowerStage::onTouchBegan(const ke::Touch& touch) {
  tower->onTouchBegan(touch);
  return true;  // keep hearing this touch so the tower learns where the finger goes
}

void TowerStage::onTouchMoved(const ke::Touch& touch) { tower->onTouchMoved(touch); }

void TowerStage::onTouchEnded(const ke::Touch& touch) { tower->onTouchEnded(touch); }

void TowerStage::update(float dt) {
  if (game->resetPending) return;
  // The ads run here as they will on the main screen: banners, icon and house ads over this layer.
  if (game->adManager) game->adManager->tick(dt, this);
  if (!game->towerCleared) {
    for (int i = 0; i < SUMMON_COUNT; ++i) {
      // A cooldown runs only while its summon is not active. With 0.01 s active and a 0.016 s
      // frame, this line leaves the cooldown alone, the summon drops to -0.006 and the army's
      // values are derived again; the cooldown starts falling in the next frame.
      if (game->summonCooldown[i] > 0 && game->summonActive[i] <= 0) game->summonCooldown[i] -= dt;
      if (game->summonActive[i] > 0) {
        game->summonActive[i] -= dt;
        if (game->summonActive[i] < 0) {
          game->updateArmyValue();
          game->updateMaxHero();
        }
      }
    }
    autoSaveTimer += dt;
    if (autoSaveTimer > 5.0f) {
      game->autoSave();
      autoSaveTimer = 0;
    }
  } else if (!clearShown && tower->heroes.empty() && tower->soldiers.empty()) {
    // Reached once the tower is cleared and the last heroes and soldiers are gone; the flag keeps
    // the save and the message from repeating each frame.
    clearShown = true;
    game->autoSave();
    infoBar->show(gameTexts().stageCleared);
  }
  if (autoPlay) TowerBot::playStep(tower, towerScrollView, dt, autoPlayTimer);
  tower->update(dt);
  coinLabel->setString(gameTexts().stageCoins + unitText(game->currCoin, 2) + "   " +
                       std::to_string(game->currTopFloor) + "F / " + std::to_string(tower->floorCount) + "F");
}
