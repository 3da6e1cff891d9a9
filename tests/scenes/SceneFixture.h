#pragma once
// The game fixture with a first start's state and the log lines captured, for the scenes and the
// flow between them.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/scene/Scene.h"

class SceneTest : public GameFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The running scene's only layer as T, or null.
  template <class T>
  T* runningLayer() {
    ke::Scene* scene = runner().runningScene();
    return scene ? layerOf<T>(scene) : nullptr;
  }
  template <class T>
  static T* layerOf(ke::Scene* scene) {
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<T*>(scene->children().front());
  }

  bool logged(const std::string& part) const;

  std::vector<std::string> logLines;
};
