#pragma once
// The main screen running as the scene, on the generated pictures, with a settings store in a
// temporary folder, the simulated platform side (so web-view slots, interstitials and dialogs show
// as panels), a wall clock the test sets, and fixed 1/60 s frames with injected touches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "SimulatedPlatform.h"
#include "battle/Army.h"
#include "battle/Floor.h"
#include "battle/Tower.h"
#include "core/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Geometry.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "ui/GameScene.h"

class MainScreenTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  Game& game();
  // Builds the main screen of the game's current tower and runs it as the first scene.
  void open();
  void step(int frames = 1);
  void stepSeconds(float seconds) { step(static_cast<int>(std::lround(seconds * 60.0f))); }
  // A finger down and, a frame later, up.
  void tap(ke::Vec2 at);
  void press(ke::Vec2 at);
  void release(ke::Vec2 at);
  void drag(ke::Vec2 from, ke::Vec2 to, int frames = 10);
  // Where a node's centre is on the screen.
  static ke::Vec2 centreOf(const ke::Node* node);
  ke::Vec2 floorCentre(int floorNo);
  const platform::Panel* panel(const std::string& id);
  // The first node of that name below `root` (depth first), or null.
  static ke::Node* findNode(ke::Node* root, const std::string& name);

  int64_t now = 1800000000;  // the wall clock
  GameScene* screen = nullptr;
  Tower* tower = nullptr;
  std::string dataDir;
};
