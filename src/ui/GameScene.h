#pragma once
// The main game screen: the tower in its vertical scroll view, the header (floor progress, coins,
// hero name, heroes on the field, inventory and summon buttons), the footer with the party, magic
// and status buttons, the panels those open, the inventory, the sleep-coin window, the movie-ad
// offer and its dialog, the info bar and, on a first game, the tutorial overlay. Its per-frame
// update drives the battle, the panels, the summon timers, autosave, play time, the ad manager and
// the three web-view ad slots, and hands over to the clear sequence at the end of a tower. Every
// touch goes through its listener, which decides who gets it.
//
// Node fields are not owning: the scene graph keeps the nodes. The two animations are retained.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/event/Touch.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/ScrollView.h"
#include "ui/GameSceneFooter.h"
#include "ui/GameSceneHeader.h"

namespace ke {
class BackKeyListener;
class Label;
class Menu;
class MenuItem;
class Scene;
class Sprite;
class TouchListener;
}  // namespace ke
class AdvertisementManager;
class ClearNode;
class Game;
class InfoBar;
class InventoryWindow;
class MovieAdsDialog;
class MovieAdsOffer;
class SleepCoinWindow;
class TutorialHand;
class TutorialTalk;
class Tower;

class GameScene : public ke::Layer, public ke::ScrollViewDelegate {
 public:
  static constexpr float kPanelClosedY = GameSceneFooter::kPanelClosedY;
  static constexpr float kPanelSlideSeconds = GameSceneFooter::kPanelSlideSeconds;
  static constexpr float kAutoSaveSeconds = 5.0f;
  static constexpr int kMovieAdsOfferPause = 600;  // seconds after the offer was last taken
  static constexpr int kSummonCount = GameSceneHeader::kSummonCount;
  // Glyph cells of the summon timers' digit strip: five fit a button's 72-point pitch with room
  // between neighbouring timers.
  static constexpr int kSummonDigitWidth = 12;
  static constexpr int kSummonDigitHeight = 16;

  static ke::Scene* scene();
  static GameScene* create();
  bool init() override;

  // Every input of the screen at once (listener, header menu, the three scroll views, panel
  // contents, footer menus and the close button).
  void setTouchEnable(bool on);

  // Footer and panels.
  void partyBtnCallback(ke::MenuItem* sender = nullptr);
  void shopBtnCallback(ke::MenuItem* sender = nullptr);
  void statusBtnCallback(ke::MenuItem* sender = nullptr);
  void closeBtnCallback(ke::MenuItem* sender = nullptr);
  void inventoryBtnCallback(ke::MenuItem* sender = nullptr);
  void closeInventoryBtnCallback(ke::MenuItem* sender = nullptr);

  // Set-up steps, in the order initialisation runs them.
  bool setupFooterNode();
  void setupTutorial();

  // Header and summons.
  // Draws the header again from the game (the frame does it every time).
  void updateHeaderNode();
  void summonBtnCallback(ke::MenuItem* sender, int summon);
  void activateSummonEffect(int summon);

  // Sleep-coin window.
  void showSleepCoinNode();
  void getSleepCoinBtnCallback(ke::MenuItem* sender = nullptr);

  // Tutorial.
  void nextTutorState();
  void lowerTalkBelowFirstCompanion();

  // Lifecycle, frame and input.
  void onEnterTransitionFinished() override;
  void update(float dt) override;
  bool onTouchBegan(const ke::Touch& touch);
  void onTouchMoved(const ke::Touch& touch);
  void onTouchEnded(const ke::Touch& touch);
  void onTouchCancelled(const ke::Touch& touch);
  void onBackKey();

  // Scroll views tell the screen of every move; nothing follows from it.
  void scrollViewDidScroll(ke::ScrollView* view) override;
  void scrollViewDidZoom(ke::ScrollView* view) override;

  bool isTransitionFinished() const { return transitionFinished; }

  // ---- modal windows and the tutorial's input (the panels' part) ----
  // A window that keeps the screen's input off is up: the clear sequence (from the moment the
  // tower is cleared), the sleep-coin window, the movie-ad dialog or a summon cut-in.
  bool isModalShown() const;
  // The tutorial overlay was built on this screen and has not reached its last step.
  bool isTutorialRunning() const;
  // Input after a dialog closes: none while another modal is up, only what the tutorial's step
  // allows while it runs, else all of it.
  void restoreTouchAfterDialog();
  // Everything off but the one input the current tutorial step allows.
  void applyTutorialTouch();

  // A summon timer as the header shows it: whole seconds of (t + 1), "mm:ss".
  static std::string summonTimeText(float seconds);
  // Summon i's cooldown with ITEM_GREEN_GRIMOIRE at the given level.
  static float summonCooldownSeconds(int summon, int cooldownItemLevel);

  // ---- fields, in this order ----
  AdvertisementManager* adsManager = nullptr;
  Game* game = nullptr;
  bool isClearing = false;
  ke::TouchListener* touchListener = nullptr;
  float autoSaveTimer = 0;
  float playTimeTimer = 0;
  Tower* tower = nullptr;
  ke::ScrollView* towerScrollView = nullptr;
  ClearNode* clearNode = nullptr;

  MovieAdsDialog* movieAdsDialog = nullptr;

  InfoBar* infoBar = nullptr;

  // ---- the screen's parts, for tests, benchmarks and the headless players ----
  // Each is also found by its name in the scene dump ("movieAdsButton", "sleepCoinNode",
  // "tutorialTalkNode", "tutorialHand"). The tutorial's two are null on a screen without it.
  MovieAdsOffer* movieAdsOffer() const { return movieAdsOffer_; }
  SleepCoinWindow* sleepCoinWindow() const { return sleepCoinWindow_; }
  TutorialTalk* tutorialTalk() const { return tutorialTalk_; }
  TutorialHand* tutorialHand() const { return tutorialHand_; }
  // The header ("headerNode") and summon i's cut-in ("cutinSprites[i]").
  GameSceneHeader* header() const { return header_; }
  const ke::Sprite* summonCutin(int i) const { return cutinSprites_[i]; }
  // The inventory window ("inventoryNode").
  InventoryWindow* inventoryWindow() const { return inventoryWindow_; }
  // The footer ("footerNode") with its buttons and the party, shop and status panels.
  GameSceneFooter* footer() const { return footer_; }

 private:
  bool setupHeaderNode();
  bool setupInventoryNode();
  bool setupTowerView();
  // Draws every window once, out of sight, so that its first opening finds its text ready.
  void preparePanelPictures();
  void takeMovieAdsOffer();
  void showLaunchInterstitial();
  void placeWebViewAds();
  void runTutorialTriggers();
  void updateNormalPlay(float dt);
  void countSummonTimers(float dt);
  void countPlayTime(float dt);
  void updateTowerCleared();

  bool transitionFinished = false;
  ke::BackKeyListener* backKeyListener = nullptr;
  MovieAdsOffer* movieAdsOffer_ = nullptr;
  SleepCoinWindow* sleepCoinWindow_ = nullptr;
  TutorialTalk* tutorialTalk_ = nullptr;
  TutorialHand* tutorialHand_ = nullptr;
  GameSceneHeader* header_ = nullptr;
  ke::Sprite* cutinSprites_[kSummonCount] = {};
  InventoryWindow* inventoryWindow_ = nullptr;
  GameSceneFooter* footer_ = nullptr;
};
