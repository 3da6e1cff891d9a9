#pragma once
// Shared set-up of the engine tests (each runs in a fresh engine, with the null renderer): helpers
// to run frames and to make picture files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/SceneRunner.h"
#include "engine/backend/Image.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/null/NullRenderer.h"
#include "engine/base/Log.h"
#include "engine/base/MissingResources.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

class EngineTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ke::setLogSink(nullptr);
    // Scenes the test left running end while the test's own objects (which they may call) exist.
    ke::context().runner().reset();
  }

  static ke::SceneRunner& runner() { return ke::context().runner(); }
  static ke::NullRenderer& nullRenderer() { return dynamic_cast<ke::NullRenderer&>(runner().renderer()); }

  // A running scene (entered, transition finished).
  static ke::Scene* startScene() {
    ke::Scene* s = ke::Scene::create();
    runner().runFirstScene(s);
    return s;
  }
  static void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) runner().frame(dt);
  }

  // Captures log lines while the test runs.
  std::vector<std::string>& captureLog() {
    ke::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    return logLines_;
  }

  // A folder of its own for the test, removed at the end.
  std::string scratch() {
    if (scratch_.empty()) {
      auto base = std::filesystem::temp_directory_path() /
                  ("kestrune-engine-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::create_directories(base);
      scratch_ = base.string();
    }
    return scratch_;
  }
  ~EngineTest() override {
    if (!scratch_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(scratch_, ec);
    }
  }

  // Writes a w x h picture of one colour; returns its absolute path.
  std::string writePicture(const std::string& name, int w, int h, uint32_t rgba = 0xffffffff) {
    ke::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
      img.rgba[i] = static_cast<uint8_t>(rgba >> 24);
      img.rgba[i + 1] = static_cast<uint8_t>(rgba >> 16);
      img.rgba[i + 2] = static_cast<uint8_t>(rgba >> 8);
      img.rgba[i + 3] = static_cast<uint8_t>(rgba);
    }
    std::string path = scratch() + "/" + name;
    EXPECT_TRUE(ke::writeImageFile(path, img));
    return path;
  }

 private:
  std::vector<std::string> logLines_;
  std::string scratch_;
};
