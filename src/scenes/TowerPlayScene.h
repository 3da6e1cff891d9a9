#pragma once
// How the shells' "--tower N" starts a tower: the main screen on that tower with the given
// overrides, optionally with a bot that plays it. The layer below is the tower alone (the tower in
// a vertical scroll view sized as the main screen sizes it, the info bar, a coin line, taps and
// drags routed to the tower, the battle, summon timers and autosave), which the battle tests and
// benchmarks use to look at the battle without the screen around it.
#include <string>

#include "engine/event/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace ke {
class Label;
class ScrollView;
}  // namespace ke
class Game;
class InfoBar;
class Tower;

// How a shell starts the play screen: which tower, how far up, how strong.
struct TowerPlaySetup {
  int tower = 0;
  int topFloor = 0;        // 0 keeps the saved floor
  int heroLevel = 0;       // 0 keeps the saved level
  int companionLevel = 0;  // > 0 hires every companion job at this level
  bool autoPlay = false;   // a bot taps the highest floor and follows it
  std::string coins;       // decimal digits of the coins to hold; empty keeps the saved coins
  int summonLevel = 0;     // > 0 buys every summon at this level
};

class TowerPlayScene : public ke::Layer {
 public:
  // Loads the saved game, applies the setup's overrides and derives the values. The opening and
  // the tutorial count as done: a tower played on its own starts playing at once. The overrides are
  // saved: the shells give this mode a store of its own, never the player's.
  static void prepareGame(const TowerPlaySetup& setup);
  static void saveOverrides(const Game& game);
  // prepareGame, then the main screen for the setup (with the bot when asked).
  static ke::Scene* sceneFor(const TowerPlaySetup& setup);
  // A scene holding the play screen of tower `towerIndex` (0-4).
  static ke::Scene* scene(int towerIndex);
  static TowerPlayScene* create(int towerIndex);
  bool setup(int towerIndex);

  void update(float dt) override;
  bool onTouchBegan(const ke::Touch& touch);
  void onTouchMoved(const ke::Touch& touch);
  void onTouchEnded(const ke::Touch& touch);

  // Content height of the tower's scroll view: the tower and a margin, more on tall screens.
  static float contentHeight(int floorCount, bool tallScreen);

  Game* game = nullptr;
  Tower* tower = nullptr;
  ke::ScrollView* towerScrollView = nullptr;
  InfoBar* infoBar = nullptr;
  ke::Label* coinLabel = nullptr;
  ke::TouchListener* touchListener = nullptr;
  float autoSaveTimer = 0;
  bool clearShown = false;
  bool autoPlay = false;
  float autoPlayTimer = 0;
};
