#include "StoryPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "ShellCore.h"
#include "SimulatedPlatform.h"
#include "base/DataTables.h"
#include "battle/Floor.h"
#include "battle/Tower.h"
#include "core/AppDelegate.h"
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
#include "ui/InventoryWindow.h"
#include "ui/MovieAdsDialog.h"
#include "ui/MovieAdsOffer.h"
#include "ui/PartyContent.h"
#include "ui/ShopContent.h"
#include "ui/SleepCoinWindow.h"
#include "ui/StatusNode.h"
#include "ui/TutorialHand.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kResetMagic = 12;

double wallNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ke::Vec2 centreOf(const ke::Node* node) {
  const ke::Size s = node->contentSize();
  return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Whether a point is well inside the screen: `margin` from the top and bottom edges.
bool onScreen(ke::Vec2 p, float margin) {
  return p.x > 0 && p.x < Util::POINT_SCREEN().x && p.y > margin && p.y < Util::POINT_SCREEN().y - margin;
}

// The first image menu item in a subtree that can be tapped.
ke::MenuItem* firstItem(ke::Node* node) {
  if (!node || !node->isVisible()) return nullptr;
  if (auto* item = dynamic_cast<ke::ImageMenuItem*>(node)) return item->isEnabled() ? item : nullptr;
  for (ke::Node* child : node->children())
    if (ke::MenuItem* found = firstItem(child)) return found;
  return nullptr;
}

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
  const float y = std::clamp(viewH / 2 - inContent.y, std::min(0.0f, viewH - contentH), 0.0f);
  view->setContentOffset({view->contentOffset().x, y}, false);
}

}  // namespace

StoryPlayer::StoryPlayer(Reporter reporter, Shooter shooter, AutoplayPolicy policy)
    : reporter_(std::move(reporter)),
      shooter_(std::move(shooter)),
      policy_(std::move(policy)),
      income_(std::max(policy_.saveHorizonSeconds, 60.0)) {}

Game& StoryPlayer::game() const { return *AppDelegate::getInstance()->game; }

void StoryPlayer::frame() {
  platform::GameSession::current().frame(kDt);
  ++frames_;
  if (purchaseListener_) tellPurchases();
  noticeScene();
  if (!openingShot_.empty()) {
    // The opening fades in from black: its picture waits for the first line of the story.
    OpeningScene* opening = layerOf<OpeningScene>(ke::context().runner().runningScene());
    if (!opening) {
      openingShot_.clear();
    } else if (opening->bg1TalkIndex >= 1) {
      shooter_(openingShot_);
      openingShot_.clear();
    }
  }
  if (frameObserver_) frameObserver_();
}

void StoryPlayer::tellPurchases() {
  // Every level that rose since the last frame was bought at the price its row showed before
  // (whoever pressed it: this player's shopping or the tutorial's hand). Prices change with the
  // levels, and now and then with a treasure, so they are read again after a change and every
  // half second.
  if (watched_.empty()) {
    auto watch = [this](Offer::Kind kind, int index) { watched_.push_back({kind, index, {}, nullptr}); };
    watch(Offer::Kind::Hero, 0);
    for (int j = 0; j < JOB_COUNT; ++j) watch(Offer::Kind::Companion, j);
    for (int i = 0; i < MAGIC_COUNT; ++i)
      if (i != kResetMagic) watch(Offer::Kind::Magic, i);
    for (int i = 0; i < SUMMON_COUNT; ++i) watch(Offer::Kind::Summon, i);
    for (Offer& o : watched_) o.price = priceOf(o);
    watchedLevels_.clear();
    for (const Offer& o : watched_) watchedLevels_.push_back(levelOf(o));
  }
  bool changed = frames_ % 30 == 0;
  const Game& g = game();  // once a frame: finding the game is a lookup in the engine's context
  for (size_t k = 0; k < watched_.size(); ++k) {
    const int level = levelIn(g, watched_[k]);
    for (int l = watchedLevels_[k] + 1; l <= level; ++l)
      purchaseListener_({simSeconds(), watched_[k].kind, watched_[k].index, l, watched_[k].price});
    if (level != watchedLevels_[k]) changed = true;
    watchedLevels_[k] = level;
  }
  if (changed)
    for (Offer& o : watched_) o.price = priceOf(o);
}

void StoryPlayer::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void StoryPlayer::tap(ke::Vec2 at) {
  // A placeholder panel of the simulated platform (an interstitial, the share sheet) takes the
  // tap as the phone's own window would.
  if (platform::SimulatedPlatform::current().handleTap(at)) {
    frames(2);
    return;
  }
  ke::SceneRunner& runner = ke::context().runner();
  runner.queueTouchAtDesign(ke::TouchPhase::Began, at);
  frame();
  runner.queueTouchAtDesign(ke::TouchPhase::Ended, at);
  frame();
}

void StoryPlayer::hold(ke::Vec2 at, float seconds) {
  ke::SceneRunner& runner = ke::context().runner();
  runner.queueTouchAtDesign(ke::TouchPhase::Began, at);
  frames(std::max(1, static_cast<int>(seconds * 60)));
  runner.queueTouchAtDesign(ke::TouchPhase::Ended, at);
  frame();
}

bool StoryPlayer::holdUntil(ke::Vec2 at, const std::function<bool()>& done, float maxSeconds) {
  ke::SceneRunner& runner = ke::context().runner();
  runner.queueTouchAtDesign(ke::TouchPhase::Began, at);
  const int maxFrames = std::max(1, static_cast<int>(maxSeconds * 60));
  bool reached = false;
  for (int i = 0; i < maxFrames && !reached; ++i) {
    frame();
    reached = done();
  }
  runner.queueTouchAtDesign(ke::TouchPhase::Ended, at);
  frame();
  return reached;
}

void StoryPlayer::drag(ke::Vec2 from, ke::Vec2 to) {
  ke::SceneRunner& runner = ke::context().runner();
  runner.queueTouchAtDesign(ke::TouchPhase::Began, from);
  frame();
  constexpr int kSteps = 15;
  for (int i = 1; i <= kSteps; ++i) {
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
  if (!scene || scene == lastScene_ || runner.inTransition()) return;
  lastScene_ = scene;
  std::string kind = "scene";
  if (layerOf<SplashScene>(scene)) kind = "splash";
  if (layerOf<OpeningScene>(scene)) kind = "opening";
  if (layerOf<SelectScene>(scene)) kind = "selection";
  if (layerOf<GameScene>(scene)) {
    kind = "tower" + std::to_string(game().currTower);
    towerStartedAt_ = simSeconds();
    towerStartedWall_ = wallNow();
  }
  char name[64];
  std::snprintf(name, sizeof name, "%02d_%s.png", ++sceneCount_, kind.c_str());
  if (kind == "opening") {
    openingShot_ = name;
  } else {
    // The first frame of a scene that was never drawn: draw it for the picture.
    shooter_(name);
  }
  report("scene " + kind);
}

void StoryPlayer::report(const std::string& milestone) {
  const Game& g = game();
  // What must hold at every milestone; the first that does not is named in the line.
  const int floorLimit = TOTAL_FLOOR[std::clamp(g.currTower < 0 ? g.lastTower : g.currTower, 0, 4)];
  const char* broken = g.heroLv < 1                                        ? "heroLv"
                       : g.currTower < -1 || g.currTower > 4               ? "tower"
                       : g.topTower < 0 || g.topTower > 5                  ? "topTower"
                       : g.currTopFloor < 1 || g.currTopFloor > floorLimit ? "floor"
                       : g.totalClearTower < 0                             ? "totalClearTower"
                                                                           : nullptr;
  const bool ok = broken == nullptr;
  if (!ok) inBounds_ = false;
  std::string levels;
  for (int j = 0; j < 9; ++j) levels += (j ? "," : "") + std::to_string(g.soldierLv[j]);
  char line[1024];
  std::snprintf(line, sizeof line,
                "{\"milestone\":\"%s\",\"simSeconds\":%.1f,\"tower\":%d,\"topTower\":%d,\"floor\":%d,"
                "\"heroLv\":%d,\"soldierLv\":[%s],\"coins\":\"%s\",\"inBounds\":%s%s%s}",
                milestone.c_str(), simSeconds(), g.currTower, g.topTower, g.currTopFloor, g.heroLv,
                levels.c_str(), g.currCoin.toNumString().c_str(), ok ? "true" : "false",
                ok ? "" : ",\"outOfBounds\":\"", ok ? "" : (std::string(broken) + "\"").c_str());
  reporter_(line);
}

bool StoryPlayer::play(double maxSimSeconds, int untilClears) {
  maxSimSeconds_ = maxSimSeconds;
  ke::SceneRunner& runner = ke::context().runner();
  while (simSeconds() < maxSimSeconds) {
    ke::Scene* scene = runner.runningScene();
    if (!scene || runner.inTransition()) {
      frame();
      continue;
    }
    if (layerOf<OpeningScene>(scene)) {
      playOpening();
    } else if (layerOf<SelectScene>(scene)) {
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
  tap(Util::POINT_CENTER());
  frames(40);
}

void StoryPlayer::playSelection() {
  SelectScene* select = layerOf<SelectScene>(ke::context().runner().runningScene());
  if (!select->walkPath.empty()) {
    frames(10);  // walking to the door
    return;
  }
  const int tower = std::min(game().topTower, 4);
  ke::Vec2 at = centreOf(select->towerButtons[tower]);
  if (!onScreen(at, 80)) {
    const float up = std::clamp(at.y - Util::POINT_CENTER().y, -500.0f, 500.0f);
    drag({Util::POINT_CENTER().x, Util::POINT_CENTER().y + 200},
         {Util::POINT_CENTER().x, Util::POINT_CENTER().y + 200 - up});
    frames(10);
    return;
  }
  tap(at);
  frames(5);
}

void StoryPlayer::playGameScreen(GameScene* screen) {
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
  // A session ends: the game goes away, to be opened again later.
  if (policy_.sessionSeconds > 0 && now - sessionStartedAt_ >= policy_.sessionSeconds) {
    goAway(policy_.awaySeconds);
    sessionStartedAt_ = simSeconds();
    return;
  }
  if (policy_.takeRewardVideo && screen->movieAdsOffer()->isOffered() &&
      screen->movieAdsOffer()->isVisible()) {
    takeRewardVideo(screen);
    return;
  }
  if (now >= nextSummonAt_) {
    nextSummonAt_ = now + 2;
    useSummons(screen);
  }
  if (now >= nextShopAt_) {
    nextShopAt_ = now + policy_.shopEverySeconds;
    // Both panels are visited, whatever the first one sold.
    const bool boughtInParty = shopInParty(screen);
    const bool boughtInMagic = shopInMagic(screen);
    if (boughtInParty || boughtInMagic) report("bought");
  }
  // Stall watch: a new tower or a higher floor restarts it.
  if (watchTower_ != game().currTower || game().currTopFloor > watchFloor_) {
    watchTower_ = game().currTower;
    watchFloor_ = game().currTopFloor;
    watchSince_ = now;
  } else if (policy_.resetAfterStallSeconds > 0 && now - watchSince_ > policy_.resetAfterStallSeconds &&
             buyReset(screen)) {
    return;
  } else if (policy_.stallAwaySeconds > 0 && now - watchSince_ > policy_.stallAwaySeconds &&
             !game().towerCleared) {
    goAway(policy_.awaySeconds);
    watchSince_ = simSeconds();
    return;
  }
  climb(screen);
}

bool StoryPlayer::answerOverlays(GameScene* screen) {
  for (const platform::Panel& p : platform::SimulatedPlatform::current().panels()) {
    if (!p.modal) continue;
    if (p.closesOnTap) {
      tap({p.rect.midX(), p.rect.midY()});
    } else {
      frames(10);  // a video plays to its end
    }
    return true;
  }
  if (screen->clearNode) {
    playClear(screen);
    return true;
  }
  if (screen->sleepCoinWindow()->isShown()) {
    if (ke::MenuItem* ok = firstItem(screen->sleepCoinWindow())) {
      tap(centreOf(ok));
      report("offline coins collected");
    }
    frames(20);
    return true;
  }
  if (screen->footer()->statusNode() && screen->footer()->statusNode()->isVisible()) {
    tap(Util::POINT_CENTER());
    return true;
  }
  if (screen->inventoryWindow() && screen->inventoryWindow()->isVisible()) {
    if (ke::MenuItem* close = firstItem(screen->inventoryWindow())) tap(centreOf(close));
    frames(5);
    return true;
  }
  if (screen->movieAdsDialog && screen->movieAdsDialog->isVisible()) {
    if (policy_.takeRewardVideo && answerRewardVideo(screen)) return true;
    if (ke::MenuItem* close = firstItem(screen->movieAdsDialog)) tap(centreOf(close));
    frames(10);
    return true;
  }
  return false;
}

void StoryPlayer::followTutorial(GameScene* screen) {
  ke::Sprite* hand = screen->tutorialHand();
  if (!hand || !hand->isVisible()) {
    frames(10);
    return;
  }
  // Wait until the hand rests, then touch what it points at.
  const ke::Vec2 before = hand->convertToWorldSpace({0, 0});
  frames(20);
  if (!hand->isVisible() || hand->convertToWorldSpace({0, 0}) != before) return;
  const int step = game().tuIndex;
  tap(centreOf(hand));
  frames(30);
  if (game().tuIndex == step) frames(30);
}

void StoryPlayer::climb(GameScene* screen) {
  Tower* tower = screen->tower;
  // A top floor that has held for a minute is beaten by farming the one below it for coins,
  // with a try at the top every other minute.
  int target = game().currTopFloor;
  const double stalled = simSeconds() - watchSince_;
  const bool summoning = policy_.holdSummon && game().summonActive[SUMMON_WYVERN] > 0;
  if (!summoning && policy_.farmWhenStalled && stalled > 60 && std::fmod(stalled, 120.0) > 20)
    target = std::max(game().birthFloor, target - 1);
  Floor* top = tower ? tower->floorAt(target) : nullptr;
  if (!top) {
    frames(15);
    return;
  }
  ke::Vec2 at = centreOf(top);
  const float middle = Util::POINT_CENTER().y;
  if (at.y < 280 || at.y > Util::POINT_SCREEN().y - 280) {
    const float by = std::clamp(middle - at.y, -450.0f, 450.0f);
    drag({Util::POINT_CENTER().x, middle - by / 2}, {Util::POINT_CENTER().x, middle + by / 2});
    return;
  }
  // Keep clear of the movie-ad offer that hangs under the header.
  if (screen->movieAdsOffer()->isVisible() && screen->movieAdsOffer()->boundingBox().containsPoint(at)) {
    at.y -= 120;
  }
  if (summoning) {
    holdToSummon(at);
    return;
  }
  tap(at);
  frames(policy_.tapFrames);  // story: about six taps a second
}

void StoryPlayer::holdToSummon(ke::Vec2 at) {
  // Heroes come one after another while the finger rests on the floor; it lifts now and then to
  // let the player look at the panels and the other summons.
  const Game& g = game();
  const int64_t before = g.totalSummonHero;
  const double from = simSeconds();
  holdUntil(
      at, [&] { return g.summonActive[SUMMON_WYVERN] <= 0 || g.towerCleared; }, 3.0f);
  char line[96];
  std::snprintf(line, sizeof line, "held for the wyvern: %lld heroes in %.1f s",
                static_cast<long long>(g.totalSummonHero - before), simSeconds() - from);
  report(line);
  frames(2);
}

void StoryPlayer::useSummons(GameScene* screen) {
  const Game& g = game();
  for (int i = 0; i < GameScene::kSummonCount; ++i) {
    const ke::MenuItem* button = screen->header()->summonButton(i);
    if (!button || !button->isVisible() || !button->isEnabled()) continue;
    if (g.summonLv[i] <= 0 || g.summonCooldown[i] > 0 || g.summonActive[i] > 0) continue;
    tap(centreOf(button));
    frames(90);  // the cut-in
    report("summon " + std::to_string(i));
  }
}

void StoryPlayer::closePanel(GameScene* screen) {
  frames(25);
  if (screen->footer()->closeButton() && screen->footer()->closeButton()->isVisible())
    tap(centreOf(screen->footer()->closeButton()));
  frames(25);
}

int StoryPlayer::levelOf(const Offer& o) const { return levelIn(game(), o); }

int StoryPlayer::levelIn(const Game& g, const Offer& o) {
  switch (o.kind) {
    case Offer::Kind::Hero:
      return g.heroLv;
    case Offer::Kind::Companion:
      return g.soldierLv[o.index];
    case Offer::Kind::Magic:
      return g.magicLv[o.index];
    case Offer::Kind::Summon:
      return g.summonLv[o.index];
    case Offer::Kind::Reset:
      return 0;
  }
  return 0;
}

TrillionNumber StoryPlayer::priceOf(const Offer& o) const {
  const Game& g = game();
  switch (o.kind) {
    case Offer::Kind::Hero:
      return g.heroPrice;
    case Offer::Kind::Companion:
      return g.soldierPrice[o.index];
    case Offer::Kind::Magic:
    case Offer::Kind::Reset:
      return g.magicPrice[o.index];
    case Offer::Kind::Summon:
      return g.summonPrice[o.index];
  }
  return {};
}

double StoryPlayer::incomePerSecond() {
  // The coins earned over all time, as the status panel counts them, over the time the policy
  // would save for an offer.
  income_.see(simSeconds(), AutoplayPolicy::approx(game().allRdTotalCoin));
  return income_.perSecond();
}

std::vector<Offer> StoryPlayer::partyOffers(PartyContent* party) {
  const Game& g = game();
  std::vector<Offer> out;
  auto add = [&](PanelRow& row, Offer::Kind kind, int index, const TrillionNumber& price) {
    if (row.node && row.node->isVisible()) out.push_back({kind, index, price, &row});
  };
  add(party->heroRow, Offer::Kind::Hero, 0, g.heroPrice);
  for (int j = 0; j < PartyContent::kJobs; ++j)
    add(party->soldierRows[j], Offer::Kind::Companion, j, g.soldierPrice[j]);
  return out;
}

std::vector<Offer> StoryPlayer::shopOffers(ShopContent* shop) {
  const Game& g = game();
  std::vector<Offer> out;
  for (int i = 0; i < ShopContent::kMagics; ++i) {
    if (i == kResetMagic) continue;  // bought only by buyReset
    if (shop->magicShown[i] && shop->magicUnlocked[i] && shop->magicRows[i].node)
      out.push_back({Offer::Kind::Magic, i, g.magicPrice[i], &shop->magicRows[i]});
  }
  for (int i = 0; i < ShopContent::kSummons; ++i) {
    if (shop->summonShown[i] && shop->summonUnlocked[i] && shop->summonRows[i].node)
      out.push_back({Offer::Kind::Summon, i, g.summonPrice[i], &shop->summonRows[i]});
  }
  return out;
}

bool StoryPlayer::pressRow(const Offer& offer, float holdSeconds, int levels) {
  PanelRow* row = offer.row;
  bool pressed = true;
  if (row->buyButton && row->buyButton->isVisible()) {
    tap(centreOf(row->buyButton));
  } else if (row->levelUpSprite && row->levelUpSprite->isVisible()) {
    if (levels > 1) {
      // Held until the levels are bought: one at once, then faster and faster, up to twenty a
      // second. The finger lifts early when the coins run out.
      const int target = levelOf(offer) + levels;
      holdUntil(
          centreOf(row->levelUpSprite),
          [&] { return levelOf(offer) >= target || game().currCoin < priceOf(offer); },
          3.0f + levels * 0.06f);
    } else if (holdSeconds > 0) {
      hold(centreOf(row->levelUpSprite), holdSeconds);  // press and hold: level after level
    } else {
      tap(centreOf(row->levelUpSprite));  // one level, then choose again
    }
  } else {
    pressed = false;
  }
  if (pressed) frames(3);
  return pressed;
}

bool StoryPlayer::buyInPanel(ke::ScrollView* list, const std::function<std::vector<Offer>()>& offers,
                             const std::vector<Offer>& remembered, int rounds, float holdSeconds) {
  bool bought = false;
  for (int round = 0; round < rounds; ++round) {
    Game& g = game();
    std::vector<Offer> candidates = offers();
    const size_t own = candidates.size();
    // Value for money compares with what the other panel offers now (its rows as last seen).
    if (policy_.buying == AutoplayPolicy::Buying::ValueForMoney) {
      for (Offer o : remembered) {
        o.price = priceOf(o);
        o.row = nullptr;
        candidates.push_back(o);
      }
    }
    const int k = policy_.choose(g, candidates, g.currCoin, income_.perSecond());
    if (k < 0 || static_cast<size_t>(k) >= own) break;  // saving, or the best is in the other panel
    const Offer& best = candidates[k];
    scrollToShow(list, best.row->frame ? static_cast<ke::Node*>(best.row->frame) : best.row->node);
    frames(2);
    if (!pressRow(best, holdSeconds, policy_.levelsInARow(g, candidates, k, g.currCoin, income_.perSecond())))
      break;
    bought = true;
  }
  return bought;
}

bool StoryPlayer::shopInParty(GameScene* screen) {
  PartyContent* party = screen->footer()->partyContent();
  if (!party || !screen->footer()->partyButton() || !screen->footer()->partyButton()->isVisible())
    return false;
  incomePerSecond();
  tap(centreOf(screen->footer()->partyButton()));
  frames(25);
  const bool cheapest = policy_.buying == AutoplayPolicy::Buying::Cheapest;
  const bool bought = buyInPanel(
      party->scrollView, [&] { return partyOffers(party); }, rememberedShop_, policy_.buyRounds,
      cheapest ? 0.8f : 0.0f);
  rememberedParty_ = partyOffers(party);
  closePanel(screen);
  return bought;
}

bool StoryPlayer::shopInMagic(GameScene* screen) {
  ShopContent* shop = screen->footer()->shopContent();
  if (!shop || !screen->footer()->shopButton() || !screen->footer()->shopButton()->isVisible()) return false;
  tap(centreOf(screen->footer()->shopButton()));
  frames(25);
  const bool cheapest = policy_.buying == AutoplayPolicy::Buying::Cheapest;
  const bool bought = buyInPanel(
      screen->footer()->shopScrollView(), [&] { return shopOffers(shop); }, rememberedParty_,
      std::max(policy_.buyRounds - 1, 1), cheapest ? 0.6f : 0.0f);
  rememberedShop_ = shopOffers(shop);
  closePanel(screen);
  return bought;
}

bool StoryPlayer::buyReset(GameScene* screen) {
  ShopContent* shop = screen->footer()->shopContent();
  Game& g = game();
  if (!shop || !screen->footer()->shopButton() || !screen->footer()->shopButton()->isVisible() ||
      g.currCoin < g.magicPrice[kResetMagic])
    return false;
  tap(centreOf(screen->footer()->shopButton()));
  frames(25);
  PanelRow& row = shop->magicRows[kResetMagic];
  if (!shop->magicShown[kResetMagic] || !row.node || !row.buyButton || !row.buyButton->isVisible()) {
    closePanel(screen);
    return false;
  }
  scrollToShow(screen->footer()->shopScrollView(), row.frame ? static_cast<ke::Node*>(row.frame) : row.node);
  frames(2);
  const TrillionNumber price = g.magicPrice[kResetMagic];
  tap(centreOf(row.buyButton));
  if (!g.resetPending) {
    closePanel(screen);
    return false;
  }
  if (purchaseListener_) purchaseListener_({simSeconds(), Offer::Kind::Reset, kResetMagic, 1, price});
  report("reset magic");
  frames(10);  // the fade to the tower selection
  return true;
}

void StoryPlayer::takeRewardVideo(GameScene* screen) {
  tap(centreOf(screen->movieAdsOffer()));
  frames(20);
}

bool StoryPlayer::answerRewardVideo(GameScene* screen) {
  MovieAdsDialog* dialog = screen->movieAdsDialog;
  if (dialog->afterPlayingNode && dialog->afterPlayingNode->isVisible()) {
    if (!dialog->drawStopped && dialog->stopButton) {
      tap(centreOf(dialog->stopButton));
      report("video prize " + std::to_string(dialog->prize));
    }
    frames(20);  // the dialog closes two seconds after the stop
    return true;
  }
  if (game().movieAdsPlaying) {
    frames(10);  // the video plays
    return true;
  }
  if (dialog->playButton && dialog->playButton->isVisible()) {
    tap(centreOf(dialog->playButton));
    frames(10);
    return game().movieAdsPlaying;  // no video ready: the offer is closed instead
  }
  return false;
}

void StoryPlayer::goAway(double seconds) {
  // Not beyond the end of the run.
  seconds = std::max(0.0, std::min(seconds, maxSimSeconds_ - simSeconds()));
  AppDelegate* app = AppDelegate::getInstance();
  app->onEnterBackground();
  awaySeconds_ += seconds;
  app->onEnterForeground();
  report("away " + std::to_string(static_cast<int>(seconds)) + " s");
  frames(5);
}

void StoryPlayer::playClear(GameScene* screen) {
  ClearNode* clear = screen->clearNode;
  if (clear->isTalking) {
    tap(Util::POINT_CENTER());
    frames(20);
    return;
  }
  if (clear->isEndingStory) {
    if (clear->endingIndex >= ENDING_TALK_COUNT) endingSeen_ = true;
    tap(Util::POINT_CENTER());
    frames(40);
    return;
  }
  if (!clear->nextButton->isVisible()) {
    frames(10);
    return;
  }
  const int tower = game().currTower;
  if (lastClearShot_ != tower) {
    lastClearShot_ = tower;
    shooter_("clear_tower" + std::to_string(tower) + ".png");
    clearedTowers_.push_back(tower);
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
