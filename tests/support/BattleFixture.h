#pragma once
// A game state, a settings store in a temporary folder, the generated pictures and a running
// scene with the tower on its stage, stepped at fixed 1/60 s frames with injected touches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TowerStage.h"
#include "battle/Army.h"
#include "battle/BattleRules.h"
#include "battle/Floor.h"
#include "battle/Monster.h"
#include "battle/Tower.h"
#include "core/AppDelegate.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/ScrollView.h"

class BattleTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  Game& game() { return *BattleRules::game(); }
  // Recomputes the derived values after a test changed levels.
  void derive() { game().updateGameValue(); }
  // Builds the stage of a tower and runs it as the scene.
  void play(int towerIndex);
  void step(int frames = 1);
  // Steps until `done` holds, at most `limit` frames; false when it never did.
  template <class F>
  bool stepUntil(F done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  void tap(ke::Vec2 designPoint);
  // Scrolls so that floor k sits at the given height on screen.
  void showFloor(int k, float screenY = 300);
  // A point in the middle of floor k, in screen (design) space.
  ke::Vec2 floorCentreOnScreen(int k);
  Floor* floor(int k) { return tower->floors[k - 1]; }
  Monster* monsterOf(int k) { return floor(k)->monsters.empty() ? nullptr : floor(k)->monsters.front(); }

  std::unique_ptr<AppDelegate> app;
  TowerStage* screen = nullptr;
  Tower* tower = nullptr;
  std::string dataDir;
};
