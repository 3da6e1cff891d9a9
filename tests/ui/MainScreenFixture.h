#pragma once
// The main screen running as the scene of a game in play, with the simulated platform side (so
// web-view slots, interstitials and dialogs show as panels) and a wall clock the test sets.
#include <cstdint>
#include <string>

#include "GameFixture.h"
#include "SimulatedPlatform.h"
#include "battle/Army.h"
#include "battle/Floor.h"
#include "battle/Tower.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "ui/GameScene.h"

class MainScreenTest : public GameFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the main screen of the game's current tower and runs it as the first scene.
  void open();
  ke::Vec2 floorCentre(int floorNo);
  const platform::Panel* panel(const std::string& id);

  int64_t now = 1800000000;  // the wall clock
  GameScene* screen = nullptr;
  Tower* tower = nullptr;
};
