#pragma once
// One tower to play on its own, before the main screen is there: the tower in a vertical scroll
// view sized as the main screen sizes it, the info bar at the top edge, a coin line, taps and
// drags routed to the tower, and the per-frame battle. Summon timers run down and the game is
// saved every 5 seconds as on the main screen.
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
};

class TowerPlayScene : public ke::Layer {
 public:
  // Loads the saved game, applies the setup's overrides (not saved) and derives the values.
  static void prepareGame(const TowerPlaySetup& setup);
  // prepareGame, then a scene for the setup.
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

 private:
  // The bot: scrolls the highest reached floor into view and taps it.
  void autoPlayStep(float dt);
};
