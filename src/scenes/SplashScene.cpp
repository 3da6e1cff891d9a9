/*
 * Shows the splash picture, waits, and hands over to the scene that fits the saved game. init()
 * queues the wait and gotoMain() as one action sequence on the layer itself. gotoMain() asks
 * nextScene() for the choice and replaces the scene; if the next scene could not be made, the
 * splash stays up. install() just registers a factory, so it builds no scene itself.
 */
#include "scenes/SplashScene.h"

#include <new>

#include "core/AppDelegate.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/OpeningScene.h"
#include "scenes/SelectScene.h"
#include "ui/GameScene.h"

ke::Scene* SplashScene::scene() {
  ke::Scene* scene = ke::Scene::create();
  if (!scene) return nullptr;
  SplashScene* layer = create();
  if (!layer) return nullptr;
  scene->addChild(layer);
  return scene;
}

SplashScene* SplashScene::create() {
  auto* layer = new (std::nothrow) SplashScene();
  if (!layer) return nullptr;
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool SplashScene::init() {
  if (!ke::Layer::init()) return false;
  AppDelegate* app = AppDelegate::getInstance();
  // A missing game is no failure here, unlike in SelectScene: gotoMain() then leads to the
  // opening.
  game = app ? app->game : nullptr;
  ke::Sprite* splash = ke::Sprite::create("splash.png");
  splash->setPosition(Util::POINT_CENTER());
  addChild(splash, 0);
  runAction(ke::Sequence::create(ke::DelayTime::create(3.0f), ke::CallFunc::create([this] { gotoMain(); })));
  return true;
}

SplashScene::Next SplashScene::nextScene(const Game& game) {
  // Tested first, so an unfinished opening wins even when a tower is saved.
  if (!game.opFinished) return Next::Opening;
  if (game.currTower < 0) return Next::Selection;  // between towers
  return Next::GameScreen;                         // the saved tower continues
}

void SplashScene::gotoMain() {
  ke::Scene* next = nullptr;
  switch (game ? nextScene(*game) : Next::Opening) {
    case Next::Opening:
      next = OpeningScene::scene();
      break;
    case Next::Selection:
      next = SelectScene::scene();
      break;
    case Next::GameScreen:
      next = GameScene::scene();
      break;
  }
  if (next) ke::context().runner().replaceScene(next, 0.3f);
}

void SplashScene::install() {
  AppDelegate::setSplashSceneFactory([] { return SplashScene::scene(); });
}
