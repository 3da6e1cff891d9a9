#include "ui/GameScene.h"

#include <new>

#include "core/AppDelegate.h"
#include "core/Game.h"
#include "engine/scene/Scene.h"

ke::Scene* GameScene::scene() {
  ke::Scene* scene = ke::Scene::create();
  if (!scene) return nullptr;
  if (GameScene* layer = create()) scene->addChild(layer);
  return scene;
}

GameScene* GameScene::create() { return ke::createNode<GameScene>(); }

bool GameScene::init() {
  if (!ke::Layer::init()) return false;
  AppDelegate* app = AppDelegate::getInstance();
  game = app ? app->getGame() : nullptr;
  if (!game) return false;
  adsManager = game->adManager;
  coinDigitImage = "UI/number/JP/number_coin_head_digit";
  return true;
}

void GameScene::setTouchEnable(bool on) { (void)on; }
void GameScene::partyBtnCallback(ke::MenuItem* sender) { (void)sender; }
void GameScene::shopBtnCallback(ke::MenuItem* sender) { (void)sender; }
void GameScene::statusBtnCallback(ke::MenuItem* sender) { (void)sender; }
void GameScene::closeBtnCallback(ke::MenuItem* sender) { (void)sender; }
void GameScene::inventoryBtnCallback(ke::MenuItem* sender) { (void)sender; }
void GameScene::closeInventoryBtnCallback(ke::MenuItem* sender) { (void)sender; }
void GameScene::footerMenuHideCompleted() {}
void GameScene::footerMenuShowCompleted() {}
void GameScene::showMovieAdsButton() {}
void GameScene::hideMovieAdsButton(bool animated) { (void)animated; }
void GameScene::bounceMovieAdsButton() {}
void GameScene::setupHeaderNode() {}
void GameScene::setupFooterNode() {}
void GameScene::setupPartyNode(ke::Node* footer) { (void)footer; }
void GameScene::setupShopNode(ke::Node* footer) { (void)footer; }
void GameScene::setupInventoryNode() {}
void GameScene::updateHeaderNode() {}
void GameScene::summonBtnCallback(ke::MenuItem* sender, int summon) {
  (void)sender;
  (void)summon;
}
void GameScene::activateSummonEffect(int summon) { (void)summon; }
void GameScene::onEnterTransitionFinished() {
  ke::Layer::onEnterTransitionFinished();
  transitionFinished = true;
}
void GameScene::update(float dt) { (void)dt; }
bool GameScene::onTouchBegan(const ke::Touch& touch) {
  (void)touch;
  return false;
}
void GameScene::onTouchMoved(const ke::Touch& touch) { (void)touch; }
void GameScene::onTouchEnded(const ke::Touch& touch) { (void)touch; }
void GameScene::onTouchCancelled(const ke::Touch& touch) { (void)touch; }
void GameScene::onBackKey() {}
void GameScene::scrollViewDidScroll(ke::ScrollView* view) { (void)view; }
void GameScene::scrollViewDidZoom(ke::ScrollView* view) { (void)view; }
