#pragma once
// A game in play and a running scene with the tower on its stage.
#include "GameFixture.h"
#include "TowerStage.h"
#include "battle/Army.h"
#include "battle/BattleRules.h"
#include "battle/Floor.h"
#include "battle/Monster.h"
#include "battle/Tower.h"
#include "engine/widgets/ScrollView.h"

class BattleTest : public GameFixture {
 protected:
  BattleTest() { seed = 20261223; }
  void SetUp() override;

  // Recomputes the derived values after a test changed levels.
  void derive() { game().updateGameValue(); }
  // Builds the stage of a tower and runs it as the scene.
  void play(int towerIndex);
  // Scrolls so that floor k sits at the given height on screen.
  void showFloor(int k, float screenY = 300);
  // A point in the middle of floor k, in screen (design) space.
  ke::Vec2 floorCentreOnScreen(int k);
  Floor* floor(int k) { return tower->floors[k - 1]; }
  Monster* monsterOf(int k) { return floor(k)->monsters.empty() ? nullptr : floor(k)->monsters.front(); }

  TowerStage* screen = nullptr;
  Tower* tower = nullptr;
};
