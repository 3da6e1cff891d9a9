#include "ui/GameScene.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>

#include "base/DataTables.h"
#include "battle/Floor.h"
#include "battle/InfoBar.h"
#include "battle/Tower.h"
#include "core/AppDelegate.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/app/Application.h"
#include "engine/app/SceneRunner.h"
#include "engine/backend/Renderer.h"
#include "engine/base/Log.h"
#include "engine/event/BackKeyListener.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "persistence/DataManager.h"
#include "persistence/SaveKeys.h"
#include "persistence/WallClock.h"
#include "scenes/ClearNode.h"
#include "services/AdvertisementManager.h"
#include "services/CommonFunction.h"
#include "services/GameConfig.h"
#include "ui/InventoryContent.h"
#include "ui/InventoryWindow.h"
#include "ui/MovieAdsDialog.h"
#include "ui/MovieAdsOffer.h"
#include "ui/PartyContent.h"
#include "ui/ShopContent.h"
#include "ui/SleepCoinWindow.h"
#include "ui/StatusNode.h"

namespace {

constexpr const char* kBackgroundMusic = "sounds/378-14.mp3";
constexpr const char* kSummonSound = "sounds/S282-64.mp3";
constexpr float kSummonRunSeconds = 30.0f;
// The inventory adds the level of summon i's book, in whole seconds, to its running time.
constexpr int kFirstSummonTimeItem = ITEM_GRIFFIN_BOOK;
// The green grimoire shortens every cooldown.
constexpr int kCooldownItem = ITEM_GREEN_GRIMOIRE;

// A null node counts as hidden, so callers can ask about a window that was not made.
bool shown(const ke::Node* node) { return node && node->isVisible(); }

}  // namespace

ke::Scene* GameScene::scene() {
  ke::Scene* scene = ke::Scene::create();
  if (!scene) return nullptr;
  GameScene* layer = create();
  if (!layer) return nullptr;
  scene->addChild(layer);
  return scene;
}

GameScene* GameScene::create() { return ke::createNode<GameScene>(); }

bool GameScene::init() {
  if (!ke::Layer::init()) return false;
  setName("GameScene");
  AppDelegate* app = AppDelegate::getInstance();
  game = app ? app->getGame() : nullptr;
  if (!game) return false;
  adsManager = game->adManager;
  if (game->currTower < 0 || game->currTower >= 5) {
    ke::log("GameScene: no tower %d, playing tower 0", game->currTower);
    game->currTower = 0;
  }

  game->towerReady = false;
  game->towerCleared = false;
  game->resetPending = false;
  playTimeTimer = 0;

  if (!setupHeaderNode()) return false;
  if (!setupFooterNode()) return false;

  const float sw = Util::POINT_SCREEN().x, sh = Util::POINT_SCREEN().y;
  infoBar = InfoBar::create();
  if (!infoBar) return false;
  infoBar->setName("infoBar");
  infoBar->setPosition(0, sh);
  addChild(infoBar, Util::LAYER_UI + 100);

  sleepCoinWindow_ = SleepCoinWindow::create(game, [this](ke::MenuItem* s) { getSleepCoinBtnCallback(s); });
  if (!sleepCoinWindow_) return false;
  addChild(sleepCoinWindow_, Util::LAYER_UI + 1000);

  if (!setupTowerView()) return false;

  for (int i = 0; i < kSummonCount; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "Game/summon/img_cutin_%02d.png", i);
    ke::Sprite* cutin = ke::Sprite::create(path);
    cutin->setName("cutinSprites[" + std::to_string(i) + "]");
    cutin->setPosition(sw + cutin->contentSize().width, sh - 360);
    addChild(cutin, Util::LAYER_OBJ + 100);
    cutinSprites_[i] = cutin;
  }

  movieAdsDialog = MovieAdsDialog::create(this);
  if (!movieAdsDialog) return false;
  movieAdsDialog->setName("movieAdsDialog");
  movieAdsDialog->setPosition(0, 0);
  addChild(movieAdsDialog, Util::LAYER_UI);

  movieAdsOffer_ = MovieAdsOffer::create();
  if (!movieAdsOffer_) return false;
  addChild(movieAdsOffer_, Util::LAYER_BG + 10);

  // The scroll views follow the same finger, so this listener does not swallow. A cancelled touch
  // ends like a release: otherwise a press on a row or the tower's hold-summon would run on.
  touchListener = ke::TouchListener::create();
  touchListener->setSwallowTouches(false);
  touchListener->onBegan = [this](const ke::Touch& t) { return onTouchBegan(t); };
  touchListener->onMoved = [this](const ke::Touch& t) { onTouchMoved(t); };
  touchListener->onEnded = [this](const ke::Touch& t) { onTouchEnded(t); };
  touchListener->onCancelled = [this](const ke::Touch& t) { onTouchCancelled(t); };
  addTouchListener(touchListener);

  preparePanelPictures();
  setTouchEnable(false);
  backKeyListener = ke::BackKeyListener::create();
  backKeyListener->onBack = [this] { onBackKey(); };
  addBackKeyListener(backKeyListener);
  scheduleUpdate();
  return true;
}

bool GameScene::setupTowerView() {
  const float sw = Util::POINT_SCREEN().x, sh = Util::POINT_SCREEN().y;
  towerScrollView = ke::ScrollView::create(ke::Size(sw, sh));
  towerScrollView->setName("towerScrollView");
  tower = Tower::create(game->currTower, towerScrollView, infoBar);
  if (!tower) return false;
  tower->setName("tower");
  towerScrollView->setContainer(tower);
  towerScrollView->setAnchorPoint({0.5f, 0});
  towerScrollView->setDirection(ke::ScrollDirection::Vertical);
  const float margin = game->isTallScreenSize() ? 1060.0f : 890.0f;
  towerScrollView->setContentSize(ke::Size(sw, TOTAL_FLOOR[game->currTower] * 187.0f + margin));
  towerScrollView->setPosition(0, 0);
  towerScrollView->setContentOffset({0, 0}, false);
  towerScrollView->setBounceable(true);
  towerScrollView->setDelegate(this);
  addChild(towerScrollView, Util::LAYER_BG + 1);
  return true;
}

void GameScene::preparePanelPictures() {
  // Text is rasterised for the screen, and its texture made, the first time it is drawn. Drawing
  // every window once now, opened where it opens, does that while the screen fades in, so the
  // first opening of a panel does not stall a frame.
  // The texts are filled in first, as opening each window fills them. The footer does its panels.
  ke::Renderer& renderer = ke::context().runner().renderer();
  footer_->preparePictures(renderer);
  if (inventoryWindow_->content()) inventoryWindow_->content()->update();
  ke::Node* windows[] = {inventoryWindow_, movieAdsDialog, sleepCoinWindow_};
  for (ke::Node* window : windows) {
    if (!window) continue;
    const bool wasVisible = window->isVisible();
    window->setVisible(true);
    window->visitInPlace(renderer);
    window->setVisible(wasVisible);
  }
}

// ---- lifecycle ----

void GameScene::onEnterTransitionFinished() {
  ke::Layer::onEnterTransitionFinished();
  transitionFinished = true;
  if (adsManager) {
    adsManager->setWebViewIconsGravity(0);
    adsManager->setCanShowWebViewIconAds(false);
    adsManager->setcanShowIconAds(false);
    adsManager->setCanShowHouseAds(false);
    adsManager->setCanShowDialogAds(false);
  }
  if (!game->tuFinished) {
    setTouchEnable(false);
    setupTutorial();
  } else {
    // The screen's actions ran through the fade: a window that opened meanwhile (the coins earned
    // while away) keeps the input off until it is closed.
    restoreTouchAfterDialog();
    if (adsManager) {
      adsManager->setCanShowBannerAds(true);
      adsManager->setCanShowDialogAds(true);
    }
  }
  if (AudioManager::loadSoundSettings()) AudioManager::playBGM(kBackgroundMusic);
}

void GameScene::setTouchEnable(bool on) {
  if (touchListener) touchListener->setEnabled(on);
  if (header_) header_->setMenuEnabled(on);
  if (towerScrollView) towerScrollView->setTouchEnabled(on);
  if (footer_) footer_->setTouchEnable(on);
}

// ---- footer and panels ----

bool GameScene::setupFooterNode() {
  footer_ = GameSceneFooter::create(
      this, this,
      {[this](ke::MenuItem* s) { partyBtnCallback(s); }, [this](ke::MenuItem* s) { shopBtnCallback(s); },
       [this](ke::MenuItem* s) { statusBtnCallback(s); }, [this](ke::MenuItem* s) { closeBtnCallback(s); }});
  return footer_ != nullptr;
}

bool GameScene::setupInventoryNode() {
  inventoryWindow_ =
      InventoryWindow::create(game, this, [this](ke::MenuItem* s) { closeInventoryBtnCallback(s); });
  if (!inventoryWindow_) return false;
  // Above the header and the footer, which it overlaps top and bottom: the window is modal, and
  // its frame and title are drawn whole over the bars it covers.
  addChild(inventoryWindow_, Util::LAYER_UI + 200);
  return true;
}

void GameScene::partyBtnCallback(ke::MenuItem* sender) {
  (void)sender;
  if (!game->tuFinished && game->tuIndex == 5) nextTutorState();
  footer_->openParty();
}

void GameScene::shopBtnCallback(ke::MenuItem* sender) {
  (void)sender;
  footer_->openShop();
}

void GameScene::closeBtnCallback(ke::MenuItem* sender) {
  (void)sender;
  if (game->tuIndex == 9) nextTutorState();
  footer_->closePanels(kPanelSlideSeconds);
}

void GameScene::statusBtnCallback(ke::MenuItem* sender) {
  (void)sender;
  if (footer_->isStatusShown()) return;
  // Only the status button and the screen's listener (any tap closes the panel) stay live.
  footer_->openStatus();
  setTouchEnable(false);
  footer_->setStatusMenuEnabled(true);
  touchListener->setEnabled(true);
}

void GameScene::inventoryBtnCallback(ke::MenuItem* sender) {
  (void)sender;
  footer_->statusNode()->hide();
  footer_->closePanels(0);
  setTouchEnable(false);
  touchListener->setEnabled(true);
  inventoryWindow_->open();
}

void GameScene::closeInventoryBtnCallback(ke::MenuItem* sender) {
  (void)sender;
  setTouchEnable(true);
  inventoryWindow_->close();
}

// ---- touch ----

bool GameScene::onTouchBegan(const ke::Touch& touch) {
  const ke::Vec2 p = convertTouchToNodeSpace(touch);
  if (isClearing) {
    // The clear takes its talk's taps and nothing else: a tap between its steps must not reach the
    // tower, whose scrolling would then turn back on under the moving roof.
    if (shown(clearNode) && (clearNode->isTalking || clearNode->isEndingStory))
      clearNode->onTouchBegan(touch);
    return false;
  }
  if (shown(inventoryWindow_)) {
    towerScrollView->setTouchEnabled(false);
    footer_->setPanelScrolling(false);
    return false;
  }
  if (footer_->isStatusShown()) {
    setTouchEnable(true);
    footer_->closeStatus();
    return false;  // any tap closes the status panel
  }
  if (movieAdsOffer_->isOffered() && movieAdsOffer_->boundingBox().containsPoint(p)) {
    takeMovieAdsOffer();
    return true;
  }
  if (footer_->panelTouchBegan(touch, p)) {
    towerScrollView->setTouchEnabled(false);
    return true;
  }
  footer_->setPanelScrolling(false);
  if (game->tuFinished) {
    tower->onTouchBegan(touch);
  } else if (!tower->floors.empty() && tower->floors[0]->boundingBox().containsPoint(p)) {
    tower->onTouchBegan(touch);
    nextTutorState();
  }
  return true;
}

void GameScene::takeMovieAdsOffer() {
  game->lastMovieAdsTime = wallClockNow();
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, game->lastMovieAdsTime);
  DataManager::encryptAndSave(LAST_MOVIE_ADS_TIME_KEY, text);
  movieAdsOffer_->withdraw(true);
  movieAdsDialog->show();
}

void GameScene::onTouchMoved(const ke::Touch& touch) {
  if (isClearing) return;
  if (towerScrollView->isTouchEnabled()) tower->onTouchMoved(touch);
  footer_->panelTouchMoved(touch);
}

void GameScene::onTouchEnded(const ke::Touch& touch) {
  if (isClearing) return;  // the tower's scrolling stays off to the end of the clear
  if (game->tuFinished) {
    towerScrollView->setTouchEnabled(true);
    footer_->setPanelScrolling(true);
  }
  tower->onTouchEnded(touch);
  footer_->panelTouchEnded(touch);
}

void GameScene::onTouchCancelled(const ke::Touch& touch) { onTouchEnded(touch); }

void GameScene::onBackKey() {
  CommonFunction* bridge = CommonFunction::getInstance();
  // A visible web view takes the key first, so the dialog needs another press.
  if (bridge->isWebViewVisible()) {
    bridge->hideWebView();
  } else {
    bridge->showAidSDKDialog();
  }
}

void GameScene::scrollViewDidScroll(ke::ScrollView* view) { (void)view; }
void GameScene::scrollViewDidZoom(ke::ScrollView* view) { (void)view; }

// ---- the frame ----

void GameScene::update(float dt) {
  showLaunchInterstitial();
  if (game->resetPending) {
    setTouchEnable(false);
    unscheduleUpdate();
    return;
  }
  if (adsManager) adsManager->tick(dt, this);
  if (movieAdsDialog->isVisible()) movieAdsDialog->update();
  if (inventoryWindow_->isShown()) inventoryWindow_->refresh();
  placeWebViewAds();
  if (!game->towerReady || game->resetPending) return;
  runTutorialTriggers();
  if (!game->towerCleared) {
    updateNormalPlay(dt);
  } else {
    updateTowerCleared();
  }
  tower->update(dt);
}

void GameScene::showLaunchInterstitial() {
  // Shown once, and only after a launch, a finished fade in and a finished tutorial. The flag is
  // kept in Game, so a new GameScene on the same game does not show it again.
  if (game->launchInterstitialShown || !game->fromLaunch || !transitionFinished || !game->tuFinished) return;
  CommonFunction* bridge = CommonFunction::getInstance();
  const ke::Application* app = ke::Application::instance();
  // Without an application object the language is unknown, and the second branch is taken.
  if (app && app->isJapanese()) {
    bridge->showNendInterstitial();
  } else {
    bridge->showPlayHaven(GameConfig::get(GameConfig::PLAYHAVEN_TOKEN),
                          GameConfig::get(GameConfig::PLAYHAVEN_SECRET), "kestruneads");
  }
  game->launchInterstitialShown = true;
}

void GameScene::placeWebViewAds() {
  CommonFunction* bridge = CommonFunction::getInstance();
  const float cx = Util::POINT_CENTER().x, cy = Util::POINT_CENTER().y;

  // Slot 0 hangs below the tower, in sight only while the tower is scrolled up to its foot.
  const float y0 =
      towerScrollView->contentOffset().y + (tower->floors.empty() ? 0 : tower->floors[0]->positionY()) - 80;
  bridge->setWebViewAdsPos(0, cx, y0);
  const ke::MenuItem* partyButton = footer_->partyButton();
  const float partyButtonTop = partyButton->positionY() + partyButton->contentSize().height / 2;
  // The house ad counts as a window: the slot, drawn by the platform over everything, would
  // cover its buttons and take their taps.
  const bool anyWindowOpen = footer_->isPartyShown() || footer_->isShopShown() || footer_->isStatusShown() ||
                             shown(movieAdsDialog) || shown(inventoryWindow_) || shown(sleepCoinWindow_) ||
                             (adsManager && adsManager->houseAdsShowing());
  if (transitionFinished && y0 - 80 > partyButtonTop && !anyWindowOpen && game->tuFinished) {
    bridge->showWebViewAds(0);
  } else {
    bridge->hideWebViewAds(0);
  }

  bridge->setWebViewAdsPos(1, cx, cy + 250);
  if (footer_->isStatusShown()) {
    bridge->showWebViewAds(1);
  } else {
    bridge->hideWebViewAds(1);
  }

  // Slot 2 sits in the shop list below the last summon row.
  const ke::ScrollView* shopList = footer_->shopScrollView();
  const float y2 = shopList->contentOffset().y + 3595;
  bridge->setWebViewAdsPos(2, cx, y2);
  const float viewTop = shopList->positionY() + shopList->viewSize().height;
  if (y2 - 75 > 100 && y2 + 75 < viewTop && footer_->isShopOpen() && !shown(movieAdsDialog)) {
    bridge->showWebViewAds(2);
  } else {
    bridge->hideWebViewAds(2);
  }
}

void GameScene::runTutorialTriggers() {
  // The tutorial's widgets are made when the fade in ends, and the screen updates from its start:
  // a game saved at step 3 (no hero on the field yet) would trigger the next step before then.
  if (game->tuFinished || !tutorialTalk_) return;
  if ((game->tuIndex == 2 && game->currCoin >= game->heroPrice) ||
      (game->tuIndex == 3 && tower->heroes.empty()) || (game->tuIndex == 7 && game->heroLv > 1)) {
    nextTutorState();
  }
}

void GameScene::updateNormalPlay(float dt) {
  if (game->sleepCoin > TrillionNumber() && !sleepCoinWindow_->isShown()) showSleepCoinNode();
  movieAdsOffer_->count(dt);
  updateHeaderNode();
  footer_->updatePanels(dt);

  autoSaveTimer += dt;
  if (autoSaveTimer > kAutoSaveSeconds) {
    game->autoSave();
    autoSaveTimer = 0;
    if (wallClockNow() - game->lastMovieAdsTime > kMovieAdsOfferPause && !movieAdsOffer_->isVisible()) {
      movieAdsOffer_->offer();
    }
  }
  countSummonTimers(dt);
  countPlayTime(dt);
}

void GameScene::countSummonTimers(float dt) {
  // With 10 seconds of boost and 60 of cooldown, the cooldown stays at 60 for the first 10 seconds
  // and then runs, about 70 in all. It is tested before the boost is counted down, so it starts in
  // the frame after the boost ends.
  for (int i = 0; i < kSummonCount; ++i) {
    // The cooldown only runs once the boost has ended.
    if (game->summonCooldown[i] > 0 && game->summonActive[i] <= 0) game->summonCooldown[i] -= dt;
    if (game->summonActive[i] > 0) {
      game->summonActive[i] -= dt;
      // The frame that takes the time below zero works out the army value and the hero limit anew,
      // once; later frames no longer pass the test above.
      if (game->summonActive[i] < 0) {
        game->updateArmyValue();
        game->updateMaxHero();
      }
    }
  }
}

void GameScene::countPlayTime(float dt) {
  playTimeTimer += dt;
  if (playTimeTimer < 1.0f) return;
  const auto seconds = static_cast<int64_t>(playTimeTimer);
  game->allRdTotalPlayTime += seconds;
  game->currRdTotalPlayTime += seconds;
  game->towerTotalPlayTime += seconds;
  playTimeTimer -= static_cast<float>(seconds);
}

void GameScene::updateTowerCleared() {
  movieAdsOffer_->withdraw(false);
  movieAdsDialog->hide();
  if (!tower->heroes.empty() || !tower->soldiers.empty() || isClearing) return;

  game->autoSave();
  footer_->hideForClear();
  header_->setVisible(false);
  if (adsManager) adsManager->setCanShowBannerAds(false);

  const ke::Size view = towerScrollView->viewSize();
  const ke::Size content = towerScrollView->contentSize();
  const float roofY = tower->getRoofPosY() + (view.height - content.height);
  clearNode = ClearNode::create(tower, towerScrollView, roofY);
  if (clearNode) {
    clearNode->setName("clearNode");
    clearNode->setPosition(0, 0);
    addChild(clearNode, Util::LAYER_UI + 1000);
    ClearNode* node = clearNode;
    runAction(ke::Sequence::create(ke::DelayTime::create(0.5f),
                                   ke::CallFunc::create([node] { node->prepareToShowClear(); })));
  }
  setTouchEnable(false);
  touchListener->setEnabled(true);
  isClearing = true;
}

bool GameScene::setupHeaderNode() {
  header_ = GameSceneHeader::create(
      game, [this](ke::MenuItem* sender) { inventoryBtnCallback(sender); },
      [this](ke::MenuItem* sender, int summon) { summonBtnCallback(sender, summon); });
  if (!header_) return false;
  addChild(header_, Util::LAYER_UI);
  return setupInventoryNode();
}

void GameScene::updateHeaderNode() { header_->refresh(static_cast<int>(tower->heroes.size())); }

std::string GameScene::summonTimeText(float seconds) {
  const int s = static_cast<int>(seconds + 1);
  // "%02d:%02d" of minutes and seconds, without a printf every frame for every summon.
  if (s >= 0 && s < 100 * 60) {
    const int m = s / 60, r = s % 60;
    return {static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10), ':',
            static_cast<char>('0' + r / 10), static_cast<char>('0' + r % 10)};
  }
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
  return text;
}

float GameScene::summonCooldownSeconds(int summon, int cooldownItemLevel) {
  const auto divisor = static_cast<float>(1 + 0.05 * cooldownItemLevel);
  return SUMMON_COOLDOWN[summon] * (1 / divisor);
}

void GameScene::summonBtnCallback(ke::MenuItem* sender, int summon) {
  (void)sender;
  if (summon < 0 || summon >= kSummonCount) return;
  if (game->summonLv[summon] <= 0 || game->summonCooldown[summon] > 0) return;
  if (AudioManager::loadSoundSettings()) AudioManager::playEff(kSummonSound);

  ke::Sprite* cutin = cutinSprites_[summon];
  const float sw = Util::POINT_SCREEN().x, y = cutin->positionY();
  const float width = cutin->contentSize().width;
  cutin->runAction(
      ke::Sequence::create(ke::EaseOut::create(ke::MoveTo::create(0.8f, {Util::POINT_CENTER().x, y}), 9),
                           ke::MoveTo::create(0.2f, {-width / 2, y}), ke::Place::create({sw + width, y}),
                           ke::CallFunc::create([this, summon] { activateSummonEffect(summon); })));
  setTouchEnable(false);
}

void GameScene::activateSummonEffect(int summon) {
  // The cut-in turned input off; a window that opened meanwhile (the sleep coins, the movie dialog,
  // the clear) keeps it off.
  const bool windowUp = isClearing || game->towerCleared || game->resetPending ||
                        (sleepCoinWindow_ && sleepCoinWindow_->isShown()) ||
                        (movieAdsDialog && movieAdsDialog->isVisible());
  if (!windowUp) setTouchEnable(true);
  game->summonCooldown[summon] = summonCooldownSeconds(summon, game->itemLv[kCooldownItem]);
  game->summonActive[summon] =
      kSummonRunSeconds + static_cast<float>(game->itemLv[kFirstSummonTimeItem + summon]);
  game->updateArmyValue();
  game->updateMaxHero();
}
