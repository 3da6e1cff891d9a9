#pragma once
// Plays the whole game from a first start to the ending as a person could: it looks at the
// running screen and answers with touches on what it shows - taps through the opening, follows
// the tutorial's hand, taps the highest floor, levels the hero and the companions and buys magics
// and summons in the panels, uses summons when they are ready, answers every dialogue, chooses the
// next tower on the map. Where the climb stalls it puts the game away for a while: background,
// the clock moved on, foreground, and the offline coins collected from their window.
//
// It never writes game state; it reads it only to decide (as a player reads the screen), and it
// scrolls lists to the row it wants before touching it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AutoplayPolicy.h"
#include "engine/base/Geometry.h"

namespace ke {
class Node;
class Scene;
class ScrollView;
}  // namespace ke
class Game;
class GameScene;
class PartyContent;
class ShopContent;

class StoryPlayer {
 public:
  struct Milestone {
    std::string name;
    double simSeconds = 0;
  };
  // Called for every milestone (scene change, clear, purchase summary ...) with a JSON line.
  using Reporter = std::function<void(const std::string& jsonLine)>;
  // Called when a picture should be taken, with a file name without folder.
  using Shooter = std::function<void(const std::string& fileName)>;

  // One level bought through a panel (or the reset magic), with what it cost.
  struct Purchase {
    double simSeconds = 0;
    Offer::Kind kind = Offer::Kind::Hero;
    int index = 0;
    int level = 0;  // the level reached
    TrillionNumber price;
  };
  using PurchaseListener = std::function<void(const Purchase&)>;

  StoryPlayer(Reporter reporter, Shooter shooter,
              AutoplayPolicy policy = AutoplayPolicy::named("story").value_or(AutoplayPolicy{}));
  // Told of every purchase, and after every frame played (for taking samples).
  void setPurchaseListener(PurchaseListener listener) { purchaseListener_ = std::move(listener); }
  void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
  const AutoplayPolicy& policy() const { return policy_; }

  // Plays frames until the ending was reached and the tower selection shows five cleared
  // towers (or, with `untilClears` > 0, until the selection shows that many), or until
  // `maxSimSeconds` of game time have passed. True when the goal was reached.
  bool play(double maxSimSeconds, int untilClears = 0);

  // Seconds of game time so far: frames played plus time spent away.
  double simSeconds() const { return frames_ / 60.0 + awaySeconds_; }
  // The wall clock the game reads: a fixed start plus simulated time.
  int64_t wallClock() const { return startClock_ + static_cast<int64_t>(simSeconds()); }
  void setStartClock(int64_t seconds) { startClock_ = seconds; }
  bool endingSeen() const { return endingSeen_; }
  // Each clear: the tower, the game time and the wall time from its start to its clear.
  const std::vector<int>& clearedTowers() const { return clearedTowers_; }
  const std::vector<double>& towerSeconds() const { return towerSeconds_; }
  const std::vector<double>& towerWallSeconds() const { return towerWallSeconds_; }
  // Whether every reported value stayed inside its bounds.
  bool valuesInBounds() const { return inBounds_; }

 private:
  void frame();
  void frames(int n);
  void tellPurchases();
  void tap(ke::Vec2 at);
  void hold(ke::Vec2 at, float seconds);
  // Holds a finger at `at` until `done` says so, or for `maxSeconds`; false when time ran out.
  bool holdUntil(ke::Vec2 at, const std::function<bool()>& done, float maxSeconds);
  void drag(ke::Vec2 from, ke::Vec2 to);
  void noticeScene();
  void report(const std::string& milestone);

  void playOpening();
  void playSelection();
  void playGameScreen(GameScene* screen);
  bool answerOverlays(GameScene* screen);
  void followTutorial(GameScene* screen);
  void climb(GameScene* screen);
  void useSummons(GameScene* screen);
  bool shopInParty(GameScene* screen);
  bool shopInMagic(GameScene* screen);
  std::vector<Offer> partyOffers(PartyContent* party);
  std::vector<Offer> shopOffers(ShopContent* shop);
  // Buys up to `rounds` levels from the open panel as the policy chooses; `remembered` is what the
  // other panel offered when it was last open.
  bool buyInPanel(ke::ScrollView* list, const std::function<std::vector<Offer>()>& offers,
                  const std::vector<Offer>& remembered, int rounds, float holdSeconds);
  // Presses the row's button: a tap, a hold of `holdSeconds`, or (with `levels` > 1) a hold until
  // that many levels are bought.
  bool pressRow(const Offer& offer, float holdSeconds, int levels = 1);
  // While the wyvern summon runs: a finger held on the floor at `at` for a few seconds.
  void holdToSummon(ke::Vec2 at);
  bool buyReset(GameScene* screen);
  void takeRewardVideo(GameScene* screen);
  bool answerRewardVideo(GameScene* screen);
  double incomePerSecond();
  int levelOf(const Offer& offer) const;
  static int levelIn(const Game& game, const Offer& offer);
  TrillionNumber priceOf(const Offer& offer) const;
  void closePanel(GameScene* screen);
  void goAway(double seconds);
  void playClear(GameScene* screen);

  Game& game() const;

  Reporter reporter_;
  Shooter shooter_;
  AutoplayPolicy policy_;
  PurchaseListener purchaseListener_;
  std::function<void()> frameObserver_;
  // Every level on sale, as last seen, to tell each level bought.
  std::vector<Offer> watched_;
  std::vector<int> watchedLevels_;
  std::vector<Offer> rememberedParty_, rememberedShop_;
  double sessionStartedAt_ = 0;
  double maxSimSeconds_ = 0;
  IncomeWindow income_;
  int64_t frames_ = 0;
  double awaySeconds_ = 0;
  int64_t startClock_ = 0;
  ke::Scene* lastScene_ = nullptr;
  int sceneCount_ = 0;
  std::string openingShot_;  // the opening's picture, taken once its first line shows
  int lastClearShot_ = -1;
  bool endingSeen_ = false;
  bool inBounds_ = true;
  // Progress watch: the highest floor and when it last rose.
  int watchTower_ = -2, watchFloor_ = 0;
  double watchSince_ = 0;
  double nextShopAt_ = 0, nextSummonAt_ = 0;
  double towerStartedAt_ = 0, towerStartedWall_ = 0;
  std::vector<int> clearedTowers_;
  std::vector<double> towerSeconds_, towerWallSeconds_;
};
