#pragma once
// A fresh game state and settings store in a temporary folder, the generated pictures, a clean
// platform bridge and a running scene, stepped at fixed 1/60 s frames with injected touches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/services/PlatformBridge.h"

namespace ke {
class Scene;
}

class UiTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  Game& game();
  // Puts the game back to a fresh install's values (nothing owned, tutorial not started).
  void resetGame();
  // A new, empty settings store, then resetGame(): a case of a table that starts from scratch.
  void freshInstall();
  // Runs a scene holding `node` (or nothing) so that actions and updates step.
  ke::Scene* runScene(ke::Node* node = nullptr);
  void step(int frames = 1);
  void stepSeconds(float seconds) { step(static_cast<int>(std::lround(seconds * 60.0f))); }
  void tap(ke::Vec2 designPoint);
  // The centre of a node on screen.
  static ke::Vec2 centreOf(const ke::Node* node);
  // A node below `root` by name (depth first), or null.
  static ke::Node* find(ke::Node* root, const std::string& name);

  // Makes a platform method answer `value`.
  static void answer(const std::string& method, const ke::BridgeValue& value);
  static size_t countCalls(const std::string& method);

  // With KESTRUNE_UI_SHOTS=DIR in the environment frames are drawn with the software renderer and
  // shot(name) writes DIR/name.png, for a person to look at; otherwise it does nothing.
  void shot(const std::string& name);

  std::string dataDir;
};
