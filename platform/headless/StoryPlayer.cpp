/*
 * Drives the game from screen to screen by reading its scene tree and queueing touches. play()
 * looks at the running scene on each round and hands it to one routine, which makes a small move,
 * lets some frames pass and returns, so that the next round judges a fresh screen. Game time
 * advances through frame(), which also spots scene changes, and through goAway(), which jumps the
 * clock. On the tower screen, overlays come first, then the tutorial, summons, shopping, the stall
 * watch and the climb. Milestones go out through report(), which also checks the game's values.
 */
#include "StoryPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "HeadlessMode.h"
#include "SimulatedPlatform.h"
#include "battle/Floor.h"
#include "battle/Tower.h"
#include "core/AppDelegate.h"
#include "core/DataTables.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "scenes/ClearNode.h"
#include "scenes/OpeningScene.h"
#include "scenes/SelectScene.h"
#include "scenes/SplashScene.h"
#include "ui/GameScene.h"
#include "ui/MovieAdsDialog.h"
#include "ui/PartyContent.h"
#include "ui/ShopContent.h"
#include "ui/StatusNode.h"

namespace {

// simSeconds() divides the frame count by 60, so this step and that divisor must stay the same or
// game time drifts from what the scenes have lived through.
constexpr float kDt = 1.0f / 60.0f;
// The climb counts as stalled when the top floor has not risen for this long and nothing is
// affordable: the player puts the game away for the longest stretch that still pays.
constexpr double kStallSeconds = 120;
constexpr double kAwaySeconds = 6 * 3600;
constexpr int kResetMagic = 12;

// A steady clock has no meaningful zero, so only the difference between two readings is of use, as
// playClear() takes it.
double wallNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The node's own centre in world coordinates, so that parents' scrolling and scaling are already
// counted. It goes stale once frames pass, so callers work it out right before they touch.
ke::Vec2 centreOf(const ke::Node* node) {
  const ke::Size s = node->contentSize();
  return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Whether a point is well inside the screen: `margin` from the top and bottom edges.
bool onScreen(ke::Vec2 p, float margin) {
  return p.x > 0 && p.x < Util::POINT_SCREEN.x && p.y > margin && p.y < Util::POINT_SCREEN.y - margin;
}

// The first image menu item in a subtree that can be tapped.
ke::MenuItem* firstItem(ke::Node* node) {
  // A hidden node hides its whole subtree, so an item that is itself visible under a hidden parent
  // is not offered.
  if (!node || !node->isVisible()) return nullptr;
  // A disabled item ends the search of its own branch only; the caller's loop goes on to the next
  // sibling.
  if (auto* item = dynamic_cast<ke::ImageMenuItem*>(node)) return item->isEnabled() ? item : nullptr;
  for (ke::Node* child : node->children())
    if (ke::MenuItem* found = firstItem(child)) return found;
  return nullptr;
}

// Looks at the scene's direct children only, not deeper. The null result doubles as the test for
// which kind of scene is running.
template <class T>
T* layerOf(ke::Scene* scene) {
  if (!scene || scene->children().empty()) return nullptr;
  for (ke::Node* child : scene->children())
    if (auto* layer = dynamic_cast<T*>(child)) return layer;
  return nullptr;
}

// Scrolls a list so that a node of its content sits in the middle of the view.
void scrollToShow(ke::ScrollView* view, const ke::Node* node) {
  const ke::Vec2 inContent = view->container()->convertToNodeSpace(centreOf(node));
  const float viewH = view->viewSize().height, contentH = view->container()->contentSize().height;
  // The offset is zero or negative, down to viewH - contentH. With a view of 400 and content of
  // 1000, a node at 700 gives 200 - 700 = -500, which is kept; one at 950 gives -750, which is
  // held at -600. Content shorter than the view makes the lower bound 0 as well, so std::clamp
  // never gets its bounds reversed.
  const float y = std::clamp(viewH / 2 - inContent.y, std::min(0.0f, viewH - contentH), 0.0f);
  view->setContentOffset({view->contentOffset().x, y}, false);
}

}  // namespace

StoryPlayer::StoryPlayer(Reporter reporter, Shooter shooter)
    : reporter_(std::move(reporter)), shooter_(std::move(shooter)) {}

// The application object must already hold a game, since the pointer is followed without a test.
Game& StoryPlayer::game() const { return *AppDelegate::getInstance()->game; }

// The other helpers pass time through here, so a frame is counted exactly once and a scene change
// is noticed even in the middle of a longer wait.
void StoryPlayer::frame() {
  headless::runFrame(kDt);
  ++frames_;
  noticeScene();
}

void StoryPlayer::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void StoryPlayer::tap(ke::Vec2 at) {
  // A placeholder panel of the simulated platform (an interstitial, the share sheet) takes the
  // tap as the phone's own window would.
  if (platform::SimulatedPlatform::current().handleTap(at)) {
    // Two frames, the same as an ordinary tap takes below.
    frames(2);
    return;
  }
  ke::SceneRunner& runner = ke::context().runner();
  // Press and release go into separate frames, so the game sees the finger down for a step before
  // it lifts.
  runner.queueTouchAtDesign(ke::TouchPhase::Began, at);
  frame();
  runner.queueTouchAtDesign(ke::TouchPhase::Ended, at);
  frame();
}

void StoryPlayer::hold(ke::Vec2 at, float seconds) {
  ke::SceneRunner& runner = ke::context().runner();
  runner.queueTouchAtDesign(ke::TouchPhase::Began, at);
  // 0.8 s becomes 48 frames with the finger down; the minimum of one keeps a very short hold from
  // pressing and lifting in the same frame.
  frames(std::max(1, static_cast<int>(seconds * 60)));
  runner.queueTouchAtDesign(ke::TouchPhase::Ended, at);
  frame();
}

void StoryPlayer::drag(ke::Vec2 from, ke::Vec2 to) {
  ke::SceneRunner& runner = ke::context().runner();
  runner.queueTouchAtDesign(ke::TouchPhase::Began, from);
  frame();
  constexpr int kSteps = 15;
  for (int i = 1; i <= kSteps; ++i) {
    // Each position is computed from the start point rather than added to the last, so step 15 of
    // 15 has a factor of 1 and lands on the target. With the press, the rest and the lift, a drag
    // takes 25 frames.
    runner.queueTouchAtDesign(ke::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / kSteps));
    frame();
  }
  // The finger rests before it lifts, so the list does not glide on.
  for (int i = 0; i < 8; ++i) {
    runner.queueTouchAtDesign(ke::TouchPhase::Moved, to);
    frame();
  }
  runner.queueTouchAtDesign(ke::TouchPhase::Ended, to);
  frame();
}

void StoryPlayer::noticeScene() {
  ke::SceneRunner& runner = ke::context().runner();
  ke::Scene* scene = runner.runningScene();
  // A scene in transition is left unrecorded, so it is picked up on the first frame after the
  // transition ends. The pointer comparison makes each arrival count once.
  if (!scene || scene == lastScene_ || runner.inTransition()) return;
  lastScene_ = scene;
  std::string kind = "scene";
  if (layerOf<SplashScene>(scene)) kind = "splash";
  if (layerOf<OpeningScene>(scene)) kind = "opening";
  if (layerOf<SelectScene>(scene)) kind = "selection";
  if (layerOf<GameScene>(scene)) {
    kind = "tower" + std::to_string(game().currTower);
    // Both clocks start together here; playClear() subtracts them to get the tower's duration.
    towerStartedAt_ = simSeconds();
    towerStartedWall_ = wallNow();
  }
  char name[64];
  std::snprintf(name, sizeof name, "%02d_%s.png", ++sceneCount_, kind.c_str());
  // The first frame of a scene that was never drawn: draw it for the picture.
  shooter_(name);
  report("scene " + kind);
}

void StoryPlayer::report(const std::string& milestone) {
  const Game& g = game();
  // What must hold at every milestone; the first that does not is named in the line.
  const int floorLimit = TOTAL_FLOOR[std::clamp(g.currTower < 0 ? g.lastTower : g.currTower, 0, 4)];
  // topTower may reach 5 because it counts cleared towers, while currTower is an index that ends
  // at 4.
  const char* broken = g.heroLv < 1                                        ? "heroLv"
                       : g.currTower < -1 || g.currTower > 4               ? "tower"
                       : g.topTower < 0 || g.topTower > 5                  ? "topTower"
                       : g.currTopFloor < 1 || g.currTopFloor > floorLimit ? "floor"
                       : g.totalClearTower < 0                             ? "totalClearTower"
                                                                           : nullptr;
  const bool ok = broken == nullptr;
  // Never set back to true, so one bad milestone marks the whole run.
  if (!ok) inBounds_ = false;
  std::string levels;
  for (int j = 0; j < 9; ++j) levels += (j ? "," : "") + std::to_string(g.soldierLv[j]);
  char line[1024];
  // The last three slots close the object: a good line ends in "inBounds":true}, a bad floor in
  // "inBounds":false,"outOfBounds":"floor"}. The milestone is inserted unescaped, so its text must
  // not contain quotes or backslashes.
  std::snprintf(line, sizeof line,
                "{\"milestone\":\"%s\",\"simSeconds\":%.1f,\"tower\":%d,\"topTower\":%d,\"floor\":%d,"
                "\"heroLv\":%d,\"soldierLv\":[%s],\"coins\":\"%s\",\"inBounds\":%s%s%s}",
                milestone.c_str(), simSeconds(), g.currTower, g.topTower, g.currTopFloor, g.heroLv,
                levels.c_str(), g.currCoin.toNumString().c_str(), ok ? "true" : "false",
                ok ? "" : ",\"outOfBounds\":\"", ok ? "" : (std::string(broken) + "\"").c_str());
  reporter_(line);
}

bool StoryPlayer::play(double maxSimSeconds, int untilClears) {
  ke::SceneRunner& runner = ke::context().runner();
  // The limit is tested between moves, so a run can overshoot it by one whole move; a stay away
  // alone adds 21600 s.
  while (simSeconds() < maxSimSeconds) {
    ke::Scene* scene = runner.runningScene();
    if (!scene || runner.inTransition()) {
      frame();
      continue;
    }
    if (layerOf<OpeningScene>(scene)) {
      playOpening();
    } else if (layerOf<SelectScene>(scene)) {
      // Both goals are judged only on the selection scene, after the clear has been played out and
      // the game has returned to the map. The ending must have been seen by this player object; a
      // save that already has five towers is not enough.
      if (endingSeen_ && game().topTower >= 5) {
        report("ending reached");
        return true;
      }
      if (untilClears > 0 && game().topTower >= untilClears) {
        report("towers cleared: " + std::to_string(game().topTower));
        return true;
      }
      playSelection();
    } else if (GameScene* screen = layerOf<GameScene>(scene)) {
      playGameScreen(screen);
    } else {
      frame();  // the splash
    }
  }
  shooter_("out_of_time.png");
  report("out of time");
  return false;
}

void StoryPlayer::playOpening() {
  tap(Util::POINT_CENTER);
  frames(40);
}

void StoryPlayer::playSelection() {
  SelectScene* select = layerOf<SelectScene>(ke::context().runner().runningScene());
  if (!select->walkPath.empty()) {
    frames(10);  // walking to the door
    return;
  }
  // topTower is the count of cleared towers and so the index of the next one: 2 cleared picks
  // button 2. With all 5 cleared the last tower is entered again, which happens when the ending
  // has not been seen yet.
  const int tower = std::min(game().topTower, 4);
  ke::Vec2 at = centreOf(select->towerButtons[tower]);
  if (!onScreen(at, 80)) {
    // One drag covers at most 500 points. A button 700 above the centre gives a drag from 200
    // above it to 300 below; the next round measures again and drags the rest.
    const float up = std::clamp(at.y - Util::POINT_CENTER.y, -500.0f, 500.0f);
    drag({Util::POINT_CENTER.x, Util::POINT_CENTER.y + 200},
         {Util::POINT_CENTER.x, Util::POINT_CENTER.y + 200 - up});
    frames(10);
    return;
  }
  tap(at);
  frames(5);
}

void StoryPlayer::playGameScreen(GameScene* screen) {
  // Overlays are answered before anything else, as they would otherwise take or block the touches
  // meant for the tower.
  if (answerOverlays(screen)) return;
  if (!screen->isTransitionFinished() || !game().towerReady) {
    frame();
    return;
  }
  if (!game().tuFinished) {
    followTutorial(screen);
    return;
  }
  const double now = simSeconds();
  if (now >= nextSummonAt_) {
    // Set before the summons are used, because each one lets frames pass; the interval runs from
    // the start of the attempt.
    nextSummonAt_ = now + 2;
    useSummons(screen);
  }
  if (now >= nextShopAt_) {
    nextShopAt_ = now + 30;
    // The single | evaluates both sides, so the magic panel is visited even when the party panel
    // sold something; || would skip it.
    const bool bought = shopInParty(screen) | shopInMagic(screen);
    if (bought) report("bought");
  }
  // Stall watch: a new tower or a higher floor restarts it.
  if (watchTower_ != game().currTower || game().currTopFloor > watchFloor_) {
    watchTower_ = game().currTower;
    watchFloor_ = game().currTopFloor;
    watchSince_ = now;
  } else if (now - watchSince_ > kStallSeconds && !game().towerCleared) {
    goAway(kAwaySeconds);
    // The clock is read again because goAway() moved it. With the old value of now, the 21600 s
    // away would themselves count as a stall of over 120 s and send the player straight off again.
    watchSince_ = simSeconds();
    return;
  }
  climb(screen);
}

// Deals with at most one overlay per call, in order of what lies on top. True means the round is
// used up, even if it only waited, and the caller must look at the screen afresh.
bool StoryPlayer::answerOverlays(GameScene* screen) {
  for (const platform::Panel& p : platform::SimulatedPlatform::current().panels()) {
    if (!p.modal) continue;
    if (p.closesOnTap) {
      tap({p.rect.midX(), p.rect.midY()});
    } else {
      frames(10);  // a video plays to its end
    }
    // Leaves the loop at once, as the tap may have changed the panel list being walked.
    return true;
  }
  if (screen->clearNode) {
    playClear(screen);
    return true;
  }
  if (screen->sleepCoinNode && screen->sleepCoinNode->isVisible()) {
    if (ke::MenuItem* ok = firstItem(screen->sleepCoinNode)) {
      tap(centreOf(ok));
      report("offline coins collected");
    }
    frames(20);
    return true;
  }
  if (screen->statusNode && screen->statusNode->isVisible()) {
    tap(Util::POINT_CENTER);
    return true;
  }
  if (screen->inventoryNode && screen->inventoryNode->isVisible()) {
    if (ke::MenuItem* close = firstItem(screen->inventoryNode)) tap(centreOf(close));
    frames(5);
    return true;
  }
  if (screen->movieAdsDialog && screen->movieAdsDialog->isVisible()) {
    if (ke::MenuItem* close = firstItem(screen->movieAdsDialog)) tap(centreOf(close));
    frames(10);
    return true;
  }
  return false;
}

void StoryPlayer::followTutorial(GameScene* screen) {
  ke::Sprite* hand = screen->tutorialHand;
  if (!hand || !hand->isVisible()) {
    frames(10);
    return;
  }
  // Wait until the hand rests, then touch what it points at.
  const ke::Vec2 before = hand->convertToWorldSpace({0, 0});
  frames(20);
  // A hand that has moved or vanished within the 20 frames is still being animated; nothing is
  // touched and the next round starts the check again.
  if (!hand->isVisible() || hand->convertToWorldSpace({0, 0}) != before) return;
  const int step = game().tuIndex;
  tap(centreOf(hand));
  frames(30);
  // An unchanged step may still be on its way, so it gets another half second before the next
  // round taps again.
  if (game().tuIndex == step) frames(30);
}

void StoryPlayer::climb(GameScene* screen) {
  Tower* tower = screen->tower;
  Floor* top = tower ? tower->floorAt(game().currTopFloor) : nullptr;
  if (!top) {
    frames(15);
    return;
  }
  ke::Vec2 at = centreOf(top);
  const float middle = Util::POINT_CENTER.y;
  // Floors within 280 points of the top or bottom edge are brought towards the middle first, and
  // the tap is left to a later round.
  if (at.y < 280 || at.y > Util::POINT_SCREEN.y - 280) {
    // With the middle at 480 and the floor at 900, by is -420 and the finger goes from 690 to 270,
    // taking the floor down with it. Splitting the distance around the middle keeps both ends
    // within 225 points of it.
    const float by = std::clamp(middle - at.y, -450.0f, 450.0f);
    drag({Util::POINT_CENTER.x, middle - by / 2}, {Util::POINT_CENTER.x, middle + by / 2});
    return;
  }
  // Keep clear of the movie-ad offer that hangs under the header.
  if (screen->movieAdsButton && screen->movieAdsButton->isVisible() &&
      screen->movieAdsButton->boundingBox().containsPoint(at)) {
    at.y -= 120;
  }
  tap(at);
  frames(8);  // about six taps a second
}

void StoryPlayer::useSummons(GameScene* screen) {
  const Game& g = game();
  for (int i = 0; i < GameScene::kSummonCount; ++i) {
    ke::MenuItem* button = screen->summonButtons[i];
    if (!button || !button->isVisible() || !button->isEnabled()) continue;
    // Skips a summon not yet owned, still cooling down or already running. The values are read
    // through a reference, so they are current for each button even after an earlier cut-in has
    // played.
    if (g.summonLv[i] <= 0 || g.summonCooldown[i] > 0 || g.summonActive[i] > 0) continue;
    tap(centreOf(button));
    frames(90);  // the cut-in
    report("summon " + std::to_string(i));
  }
}

void StoryPlayer::closePanel(GameScene* screen) {
  frames(25);
  if (screen->closeButton && screen->closeButton->isVisible()) tap(centreOf(screen->closeButton));
  frames(25);
}

// True means a buy or level control was pressed. When the panel cannot be opened it returns before
// any touch, so there is nothing to close.
bool StoryPlayer::shopInParty(GameScene* screen) {
  PartyContent* party = screen->partyContent;
  if (!party || !screen->partyButton || !screen->partyButton->isVisible()) return false;
  bool bought = false;
  tap(centreOf(screen->partyButton));
  frames(25);
  // Each round chooses anew, because a purchase changes both the coins and the prices.
  for (int round = 0; round < 3; ++round) {
    Game& g = game();
    // The cheapest row the coins reach: the hero or a companion job on show.
    PanelRow* best = nullptr;
    TrillionNumber bestPrice;
    // A price equal to the coins still counts as affordable. On equal prices the row considered
    // first stays, so the hero wins over a companion. bestPrice means nothing until best is set.
    auto consider = [&](PanelRow& row, const TrillionNumber& price) {
      if (!row.node || !row.node->isVisible() || price > g.currCoin) return;
      if (!best || price < bestPrice) {
        best = &row;
        bestPrice = price;
      }
    };
    consider(party->heroRow, g.heroPrice);
    for (int j = 0; j < PartyContent::kJobs; ++j) consider(party->soldierRows[j], g.soldierPrice[j]);
    if (!best) break;
    scrollToShow(party->scrollView, best->frame ? static_cast<ke::Node*>(best->frame) : best->node);
    frames(2);
    if (best->buyButton && best->buyButton->isVisible()) {
      tap(centreOf(best->buyButton));
    } else if (best->levelUpSprite && best->levelUpSprite->isVisible()) {
      hold(centreOf(best->levelUpSprite), 0.8f);  // press and hold: level after level
    } else {
      // Leaves the loop rather than the method, so that the panel is still closed below.
      break;
    }
    bought = true;
    frames(3);
  }
  closePanel(screen);
  return bought;
}

bool StoryPlayer::shopInMagic(GameScene* screen) {
  ShopContent* shop = screen->shopContent;
  if (!shop || !screen->shopButton || !screen->shopButton->isVisible()) return false;
  bool bought = false;
  tap(centreOf(screen->shopButton));
  frames(25);
  for (int round = 0; round < 2; ++round) {
    Game& g = game();
    PanelRow* best = nullptr;
    TrillionNumber bestPrice;
    // Unlike the party rows, these carry separate shown and unlocked flags; a row on show but
    // still locked must not be chosen, however cheap it is.
    auto consider = [&](PanelRow& row, bool shown, bool unlocked, const TrillionNumber& price) {
      if (!shown || !unlocked || !row.node || price > g.currCoin) return;
      if (!best || price < bestPrice) {
        best = &row;
        bestPrice = price;
      }
    };
    for (int i = 0; i < ShopContent::kMagics; ++i) {
      if (i == kResetMagic) continue;  // starting over is not part of the story
      consider(shop->magicRows[i], shop->magicShown[i], shop->magicUnlocked[i], g.magicPrice[i]);
    }
    for (int i = 0; i < ShopContent::kSummons; ++i)
      consider(shop->summonRows[i], shop->summonShown[i], shop->summonUnlocked[i], g.summonPrice[i]);
    if (!best) break;
    scrollToShow(screen->shopScrollView, best->frame ? static_cast<ke::Node*>(best->frame) : best->node);
    frames(2);
    if (best->buyButton && best->buyButton->isVisible()) {
      tap(centreOf(best->buyButton));
    } else if (best->levelUpSprite && best->levelUpSprite->isVisible()) {
      hold(centreOf(best->levelUpSprite), 0.6f);
    } else {
      break;
    }
    bought = true;
    frames(3);
  }
  closePanel(screen);
  return bought;
}

void StoryPlayer::goAway(double seconds) {
  AppDelegate* app = AppDelegate::getInstance();
  // The order matters: the game goes to the background at the old time, the clock jumps, and it
  // returns at the new one. wallClock() is built on simSeconds(), so the gap shows there without a
  // frame being played.
  app->onEnterBackground();
  awaySeconds_ += seconds;
  app->onEnterForeground();
  report("away " + std::to_string(static_cast<int>(seconds)) + " s");
  frames(5);
}

void StoryPlayer::playClear(GameScene* screen) {
  ClearNode* clear = screen->clearNode;
  if (clear->isTalking) {
    tap(Util::POINT_CENTER);
    frames(20);
    return;
  }
  if (clear->isEndingStory) {
    // Noted before the tap, while the index still shows that the talk has run to its end; play()
    // needs this flag to finish.
    if (clear->endingIndex >= ENDING_TALK_COUNT) endingSeen_ = true;
    tap(Util::POINT_CENTER);
    frames(40);
    return;
  }
  if (!clear->nextButton->isVisible()) {
    frames(10);
    return;
  }
  const int tower = game().currTower;
  // The first visit for a tower records the clear and opens the share sheet; the next finds the
  // same number here and goes on to the next button.
  if (lastClearShot_ != tower) {
    lastClearShot_ = tower;
    shooter_("clear_tower" + std::to_string(tower) + ".png");
    clearedTowers_.push_back(tower);
    // Includes time spent away, whereas the wall time below is what the run really took.
    towerSeconds_.push_back(simSeconds() - towerStartedAt_);
    towerWallSeconds_.push_back(wallNow() - towerStartedWall_);
    report("clear tower " + std::to_string(tower));
    tap(centreOf(clear->screenshotButton));  // show the clear off once
    frames(3);
    return;  // the share sheet is closed by the next round
  }
  tap(centreOf(clear->nextButton));
  frames(10);
}
