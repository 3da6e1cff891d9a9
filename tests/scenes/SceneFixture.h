#pragma once
// A new game in a settings store of its own, the generated pictures, a clean platform bridge that
// records every call, captured log lines, and the scene runner stepped at fixed 1/60 s frames with
// injected touches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Geometry.h"
#include "engine/services/PlatformBridge.h"

namespace ke {
class Scene;
}

class SceneTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  Game& game();
  ke::SceneRunner& runner() { return ke::context().runner(); }
  // Starts `scene` as the first scene (no fade) and runs one frame.
  void run(ke::Scene* scene);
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
  // A finger down and up at a design point, one frame each.
  void tap(ke::Vec2 designPoint);
  // The running scene's only layer as T, or null.
  template <class T>
  T* runningLayer() {
    ke::Scene* scene = runner().runningScene();
    return scene ? layerOf<T>(scene) : nullptr;
  }
  template <class T>
  static T* layerOf(ke::Scene* scene);

  // Methods asked of the platform since the last clear, in order.
  static std::vector<std::string> bridgeCalls();
  static const ke::BridgeCall* lastCall(const std::string& method);
  bool logged(const std::string& part) const;

  std::string dataDir;
  std::vector<std::string> logLines;
};

#include "engine/scene/Scene.h"

template <class T>
T* SceneTest::layerOf(ke::Scene* scene) {
  if (!scene || scene->children().empty()) return nullptr;
  return dynamic_cast<T*>(scene->children().front());
}
