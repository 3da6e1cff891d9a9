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
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace ke {
class Node;
class Scene;
}  // namespace ke
class Game;
class GameScene;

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

  StoryPlayer(Reporter reporter, Shooter shooter);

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
  void tap(ke::Vec2 at);
  void hold(ke::Vec2 at, float seconds);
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
  void closePanel(GameScene* screen);
  void goAway(double seconds);
  void playClear(GameScene* screen);

  Game& game() const;

  Reporter reporter_;
  Shooter shooter_;
  int64_t frames_ = 0;
  double awaySeconds_ = 0;
  int64_t startClock_ = 0;
  ke::Scene* lastScene_ = nullptr;
  int sceneCount_ = 0;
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
