#pragma once
// One tower: its floors between two walls, the roof with its props and the sky, and the battle
// that runs on it. The main screen calls update(dt) once per frame and forwards touches; a tap on
// a reached floor summons heroes there and a tap on the beaten boss finishes it.
#include <vector>

#include "base/DataTables.h"
#include "base/TrillionNumber.h"
#include "battle/BattleClock.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/event/Touch.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace ke {
class ScrollView;
}
class Army;
class Floor;
class Game;
class Hero;
class InfoBar;
class Monster;
class Treasure;

class Tower : public ke::Layer {
 public:
  static Tower* create(int towerIndex, ke::ScrollView* scrollView, InfoBar* infoBar);
  bool setup(int towerIndex, ke::ScrollView* scrollView, InfoBar* infoBar);

  void update(float dt) override;
  // Takes the list by reference: nothing in it adds or removes units, and a copy would retain
  // and release every unit every frame.
  void process(const std::vector<ke::RefPtr<Army>>& units, float dt);
  bool checkCollision(Army* unit, Monster* monster) const;
  bool checkCollision(Army* unit, Treasure* treasure) const;
  void battle(Army* unit, Monster* monster);

  bool onTouchBegan(const ke::Touch& touch);
  void onTouchMoved(const ke::Touch& touch);
  void onTouchEnded(const ke::Touch& touch);

  float getRoofPosY() const;
  void showFlag();
  void pickUpController();
  void dropCassette();
  void moveSky();

  // The floor a 1-based number names, or null outside the tower.
  Floor* floorAt(int floorNo) const;
  // The tower's x of a floor's left edge: floors are centred on the screen.
  static float floorMarginX();

  std::vector<ke::RefPtr<Army>> heroes;
  std::vector<ke::RefPtr<Army>> soldiers;
  std::vector<Floor*> floors;
  Game* game = nullptr;
  ke::ScrollView* scrollView = nullptr;
  InfoBar* infoBar = nullptr;
  ke::Vec2 touchPos;
  float heroSummonTimer = 0;
  int floorCount = 0;
  int towerIndex = 0;
  ke::Sprite* skySprite = nullptr;
  ke::Sprite* controllerSprite = nullptr;
  ke::RefPtr<ke::FrameAnimation> controllerAnimation;
  ke::Sprite* flagSprites[3] = {nullptr, nullptr, nullptr};
  ke::Sprite* cassetteSprite = nullptr;
  ke::Sprite* savePointSprite = nullptr;
  float soldierTimers[JOB_COUNT] = {};
  bool isTouching = false;
  // Advances the units' animations every frame and starts the rounds of damage exchanges.
  ke::RefPtr<BattleClock> clock;

 private:
  // A new hero on a floor, added to the tower and to `heroes`.
  Hero* addHero(int floorNo);
  void placeCompanions(float dt);
  void advanceTopFloor();
  void cullAndRemove(std::vector<ke::RefPtr<Army>>& units);
  int birthFloorInTower() const;
};

// The delayed damage exchange between a unit and a monster, and the coins of a kill.
void battle_helper(Tower* tower, Army* unit, Monster* monster);
