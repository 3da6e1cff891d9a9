#pragma once
// A writable folder (and so a fresh settings store) in a temporary directory; the engine of the
// test is fresh (nothing registered with the bridge, nothing recorded, the runner at its defaults).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/services/Config.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/SettingsStore.h"
#include "services/CommonFunction.h"
#include "services/NotificationManager.h"

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() / ("kestrune-core-" + std::to_string(::getpid()) + "-" +
                                                     info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The store opens here on first use.
    ke::context().files().setWritableDir(dir_.string());
    // The start-up's login goes to a closed port on this machine, never out.
    ke::context().config().setOverride("service.host", "http://127.0.0.1:1");
  }
  void TearDown() override {
    ke::context().drop<ke::SettingsStore>();  // closed before its folder goes
    std::filesystem::remove_all(dir_);
  }

  // Makes a platform method answer `value`.
  static void answer(const std::string& method, const ke::BridgeValue& value) {
    BridgeMethods::answer(ke::context().bridge(), method, [value](const ke::BridgeArgs&) { return value; });
  }
  static const std::vector<ke::BridgeCall>& calls() { return ke::context().bridge().recordedCalls(); }
  static std::vector<std::string> callNames() {
    std::vector<std::string> names;
    for (const auto& c : calls()) names.push_back(c.method);
    return names;
  }
  static size_t countCalls(const std::string& method) {
    const auto names = callNames();
    return static_cast<size_t>(std::count(names.begin(), names.end(), method));
  }

  std::filesystem::path dir_;
};
