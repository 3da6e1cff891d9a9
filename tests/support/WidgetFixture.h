#pragma once
// Shared set-up of the widget tests: a clean scene runner with a running scene, pictures made on
// the fly in a temporary folder, touches delivered the way the shells deliver them, and pixels
// read back from the software renderer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/SceneRunner.h"
#include "engine/backend/Image.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/null/NullRenderer.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/base/Files.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace widgets_test {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

class WidgetTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kestrune-widgets-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ke::context().files().setResourceRoots({dir_.string()});
    ke::context().files().setWritableDir((dir_ / "writable").string());
  }

  void TearDown() override {
    // What the test left running goes before its pictures do.
    ke::context().runner().reset();
    ke::context().mainThread().drain();
    ke::context().releasePool().drain();
    std::filesystem::remove_all(dir_);
  }

  ke::SceneRunner& runner() { return ke::context().runner(); }

  // Draws into real pixels (the software renderer on an off-screen surface).
  bool useSoftwareRenderer(int width = 640, int height = 960) {
    auto r = ke::SdlRenderer::createOffscreen(width, height);
    if (!r) return false;
    // One design unit per pixel, so design points are pixels of the captured frame.
    runner().setViewSize(ke::Size(static_cast<float>(width), static_cast<float>(height)));
    runner().setDesignResolution(ke::Size(static_cast<float>(width), static_cast<float>(height)),
                                 ke::FitPolicy::FixedWidth);
    runner().setRenderer(std::move(r));
    return true;
  }

  ke::NullRenderer* useNullRenderer() {
    auto r = std::make_unique<ke::NullRenderer>(640, 960);
    ke::NullRenderer* raw = r.get();
    runner().setRenderer(std::move(r));
    return raw;
  }

  ke::Scene* startScene() {
    ke::Scene* scene = ke::Scene::create();
    runner().runFirstScene(scene);
    return scene;
  }

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) runner().frame(dt);
  }

  // One touch phase at a design point, delivered at once.
  void touch(ke::TouchPhase phase, ke::Vec2 p) {
    runner().queueTouchAtDesign(phase, p);
    runner().deliverInput();
  }
  void began(ke::Vec2 p) { touch(ke::TouchPhase::Began, p); }
  void moved(ke::Vec2 p) { touch(ke::TouchPhase::Moved, p); }
  void ended(ke::Vec2 p) { touch(ke::TouchPhase::Ended, p); }
  void cancelled(ke::Vec2 p) { touch(ke::TouchPhase::Cancelled, p); }

  // A picture file in the resource folder; returns its resource path.
  std::string writePicture(const std::string& name, int w, int h,
                           const std::function<Rgba(int x, int y)>& fill) {
    ke::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        Rgba c = fill(x, y);
        uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
      }
    }
    std::filesystem::path path = dir_ / name;
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(ke::writeImageFile(path.string(), img)) << path;
    return name;
  }
  std::string solidPicture(const std::string& name, int w, int h, Rgba c) {
    return writePicture(name, w, h, [c](int, int) { return c; });
  }

  // The last drawn frame; pixel (x, y) counted from the top-left of the output.
  bool capture() {
    int w = 0, h = 0;
    if (!runner().captureFrame(frame_, w, h)) return false;
    frameW_ = w;
    frameH_ = h;
    return true;
  }
  // A pixel of the captured frame at a design point (design origin bottom-left, scale 1).
  Rgba at(float x, float y) const {
    int px = static_cast<int>(x);
    int py = frameH_ - 1 - static_cast<int>(y);
    Rgba c;
    if (px < 0 || py < 0 || px >= frameW_ || py >= frameH_) return c;
    const uint8_t* p = &frame_[(static_cast<size_t>(py) * frameW_ + px) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  std::filesystem::path dir_;

 private:
  std::vector<uint8_t> frame_;
  int frameW_ = 0, frameH_ = 0;
};

inline bool near(Rgba c, int r, int g, int b, int tol = 24) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

inline std::string show(Rgba c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

}  // namespace widgets_test
