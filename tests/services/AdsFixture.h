#pragma once
// A fresh ad world for each test: settings store and writable folder in a temporary directory,
// the game's resources, a null renderer, the platform bridge recording every call (with a set of
// "installed" apps), banner plug-ins that write down what they are asked to do, a fixed random
// seed and a wall clock the test moves by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/SceneRunner.h"
#include "engine/backend/Image.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/null/NullRenderer.h"
#include "engine/base/Files.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/services/AdsPlugin.h"
#include "engine/services/Config.h"
#include "engine/services/HttpClient.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/SettingsStore.h"
#include "persistence/WallClock.h"
#include "services/CommonFunction.h"

namespace adtest {

// What the banner plug-ins were asked to do, in order: "show AdsAdmob bottom", "hide AdsAdstir".
inline std::vector<std::string>& pluginEvents() {
  static std::vector<std::string> events;
  return events;
}

class RecordingBannerPlugin : public ke::AdsPlugin {
 public:
  using AdsPlugin::AdsPlugin;
  void configDeveloperInfo(const ke::AdsParams& info) override { developerInfo = info; }
  void showAds(const ke::AdsParams& info, ke::AdsPosition position) override {
    shownWith = info;
    pluginEvents().push_back("show " + name() + " " + ke::adsPositionName(position));
  }
  void hideAds(const ke::AdsParams&) override { pluginEvents().push_back("hide " + name()); }
  ke::AdsParams developerInfo, shownWith;
};

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() / ("kestrune-ads-" + std::to_string(::getpid()) + "-" +
                                                     info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "writable");
    ke::context().runner().reset();
    ke::context().runner().setRenderer(std::make_unique<ke::NullRenderer>(640, 960));
    ke::context().textures().clear();
    savedRoots_ = ke::context().files().resourceRoots();
    ke::context().files().setResourceRoots({KESTRUNE_RESOURCE_DIR});
    ke::context().files().setSearchPaths({"hd"});
    ke::context().files().setWritableDir((dir_ / "writable").string());
    ke::reopenStore((dir_ / "settings.sqlite").string());
    ke::context().bridge().unregisterAll();
    ke::context().bridge().clearRecordedCalls();
    BridgeMethods::answer(ke::context().bridge(), "isAppInstalled", [this](const ke::BridgeArgs& a) {
      const auto* scheme = a.empty() ? nullptr : std::get_if<std::string>(&a[0]);
      return ke::BridgeValue{scheme && installed_.count(*scheme) != 0};
    });
    auto& plugins = ke::context().ads();
    plugins.reset();
    for (const char* name : {"AdsAdmob", "AdsAdstir"})
      plugins.registerPlugin(name, [name] { return std::make_unique<RecordingBannerPlugin>(name); });
    pluginEvents().clear();
    ke::context().config().clearOverrides();
    ke::context().config().setOverride("service.host", "http://127.0.0.1:1");
    srand48(20261224);
    setWallClock([this] { return now_; });
  }

  void TearDown() override {
    ke::context().config().clearOverrides();
    // Answers still on their way must not reach the next test.
    waitUntil([] { return ke::context().http().inFlight() == 0; }, 15.0);
    ke::context().ads().reset();
    ke::context().bridge().unregisterAll();
    ke::context().runner().reset();
    ke::context().textures().clear();
    ke::context().releasePool().drain();
    ke::context().files().setResourceRoots(savedRoots_);
    ke::reopenStore((dir_ / "closed.sqlite").string());
    std::filesystem::remove_all(dir_);
  }

  // Plays the main loop (finished requests are delivered at the start of each frame) until
  // `done` holds or `seconds` of real time have passed; true when it holds.
  static bool waitUntil(const std::function<bool()>& done, double seconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      ke::context().mainThread().drain();
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Bytes of a real PNG picture of the given size.
  std::vector<uint8_t> pngBytes(int width, int height) {
    ke::Image img;
    img.width = width;
    img.height = height;
    img.rgba.assign(static_cast<size_t>(width) * height * 4, 200);
    const std::string path = (dir_ / "made.png").string();
    EXPECT_TRUE(ke::writeImageFile(path, img));
    auto bytes = ke::context().files().readAll(path);
    return bytes.value_or(std::vector<uint8_t>{});
  }

  static const std::vector<ke::BridgeCall>& calls() { return ke::context().bridge().recordedCalls(); }
  static size_t countCalls(const std::string& method) {
    return static_cast<size_t>(std::count_if(calls().begin(), calls().end(),
                                             [&](const ke::BridgeCall& c) { return c.method == method; }));
  }
  static const ke::BridgeCall* lastCall(const std::string& method) {
    for (auto it = calls().rbegin(); it != calls().rend(); ++it)
      if (it->method == method) return &*it;
    return nullptr;
  }
  static RecordingBannerPlugin* plugin(const char* name) {
    return static_cast<RecordingBannerPlugin*>(ke::context().ads().load(name));
  }

  std::filesystem::path dir_;
  std::vector<std::string> savedRoots_;
  std::set<std::string> installed_;
  int64_t now_ = 1'800'000'000;
};

}  // namespace adtest
