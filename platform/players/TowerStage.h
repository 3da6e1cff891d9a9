#pragma once
// A tower on its own, without the main screen around it: the tower in a vertical scroll view sized
// as the main screen sizes it, the info bar, a coin line, taps and drags routed to the tower, the
// battle, summon timers and autosave. The battle tests and benchmarks use it to look at the battle
// alone; the game itself always plays a tower on the main screen.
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

class TowerStage : public ke::Layer {
 public:
  // A scene holding the stage of tower `towerIndex` (0-4).
  static ke::Scene* scene(int towerIndex);
  static TowerStage* create(int towerIndex);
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
  bool autoPlay = false;  // the tower bot taps the highest floor and follows it
  float autoPlayTimer = 0;
};
