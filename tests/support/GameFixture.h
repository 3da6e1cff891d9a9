#pragma once
// The game as a shell runs it, for one test: the application object (and with it the game state)
// made for the test's own engine, the generated pictures, a settings store in a temporary folder,
// sound off, lrand48 seeded, and the scene runner stepped at fixed 1/60 s frames with injected
// touches. The screen, panel, scene and battle fixtures build on it; each puts the game in the
// state its tests start from (startFresh or startPlaying) and adds what it hosts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Geometry.h"
#include "engine/services/PlatformBridge.h"

class AppDelegate;
namespace ke {
class Node;
class Scene;
}  // namespace ke

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  GameFixture();
  ~GameFixture() override;
  void SetUp() override;
  void TearDown() override;

  Game& game();
  static ke::SceneRunner& runner() { return ke::context().runner(); }

  // A first start: every value as the empty store gives it, no tower ready or cleared, no reward
  // video playing, no coins earned while away.
  void startFresh();
  // A game in play: the opening and the tutorial done, tower 0 at its first floor, hero level 1,
  // nothing else owned, no coins.
  void startPlaying();

  // Starts `scene` as the first scene (no fade) and runs one frame.
  void run(ke::Scene* scene);
  // Runs a new scene holding `node` (or nothing) so that actions and updates step.
  ke::Scene* runScene(ke::Node* node = nullptr);
  void step(int frames = 1);
  void stepSeconds(float seconds) { step(static_cast<int>(std::lround(seconds * 60.0f))); }
  // Steps until `done` holds, at most `limit` frames; false when it never did.
  template <class F>
  bool stepUntil(F done, int limit = 3600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }

  // One finger at design points, a frame each.
  void press(ke::Vec2 at);
  void moveTo(ke::Vec2 at);
  void release(ke::Vec2 at);
  void cancel(ke::Vec2 at);
  // Down, and a frame later up.
  void tap(ke::Vec2 at);
  void drag(ke::Vec2 from, ke::Vec2 to, int frames = 10);

  // The centre of a node on screen.
  static ke::Vec2 centreOf(const ke::Node* node);
  // The first node of that name below `root` (depth first, `root` included), or null.
  static ke::Node* findNode(ke::Node* root, const std::string& name);

  // Makes a platform method answer `value`.
  static void answer(const std::string& method, const ke::BridgeValue& value);
  // Methods asked of the platform, in order; how often one was; the last call of one (or null).
  static std::vector<std::string> bridgeCalls();
  static size_t countCalls(const std::string& method);
  static const ke::BridgeCall* lastCall(const std::string& method);

  // Read by SetUp: a fixture whose tests hear the game's sound sets soundOn in its constructor,
  // one whose recorded runs were made with another seed sets seed.
  bool soundOn = false;
  long seed = 20261224;

  std::string dataDir;

 private:
  std::unique_ptr<AppDelegate> app_;
};
