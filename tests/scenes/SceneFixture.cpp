/*
 * Gives each scene test an engine state of its own. SetUp builds a new application object, points
 * the writable folder and the settings store at a new temporary folder, and only then reads the
 * game values, so that nothing from an earlier test reaches them. A test hands its scene to run,
 * and scene time then moves through step, which tap and the waiting helpers use too. TearDown
 * unhooks the log sink and the clock before it deletes the folder.
 */
#include "SceneFixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/AppDelegate.h"
#include "core/Util.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/services/SettingsStore.h"
#include "persistence/WallClock.h"

void SceneTest::SetUp() {
  // The application object owns the game, as in the shells.
  static std::unique_ptr<AppDelegate> app;
  // A fresh one for every test, as each test has an engine of its own.
  app.reset();
  // The old object is already destroyed here; assigning alone would build the new one while the
  // old one still lived.
  app = std::make_unique<AppDelegate>();
  runner().reset();
  ke::context().files().setResourceRoots({KESTRUNE_RESOURCE_DIR});
  ke::context().files().setSearchPaths({"hd"});
  char pattern[] = "/tmp/kestrune-scenes-XXXXXX";
  dataDir = mkdtemp(pattern);
  ke::context().files().setWritableDir(dataDir);
  ke::reopenStore(dataDir + "/settings.sqlite");
  ke::context().store().setBool("KEY_SOUND", false);
  ke::context().bridge().unregisterAll();
  ke::context().bridge().clearRecordedCalls();
  ke::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  Util::init();
  srand48(20261224);

  // Every persistent value from the empty store: a first start.
  Game& g = game();
  g.readData();
  g.updateGameValue();
  g.towerReady = g.towerCleared = g.resetPending = false;
  g.movieAdsPlaying = g.launchInterstitialShown = false;
  g.fromLaunch = true;
  g.sleepCoin = TrillionNumber();
}

void SceneTest::TearDown() {
  runner().reset();
  ke::context().releasePool().drain();
  // The sink holds this fixture's `this`, and a test's clock may hold a reference to a local
  // variable that is gone by now, so neither may outlive the test.
  ke::setLogSink(nullptr);
  setWallClock(nullptr);
  ke::context().bridge().unregisterAll();
  ke::reopenStore(dataDir + "/closed.sqlite");
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

Game& SceneTest::game() { return *AppDelegate::getInstance()->game; }

void SceneTest::run(ke::Scene* scene) {
  ASSERT_NE(scene, nullptr);
  runner().runFirstScene(scene);
  step();
}

void SceneTest::step(int frames) {
  for (int i = 0; i < frames; ++i) runner().frame(kDt);
}

void SceneTest::tap(ke::Vec2 p) {
  runner().queueTouchAtDesign(ke::TouchPhase::Began, p);
  step();
  runner().queueTouchAtDesign(ke::TouchPhase::Ended, p);
  step();
}

std::vector<std::string> SceneTest::bridgeCalls() {
  std::vector<std::string> names;
  for (const auto& c : ke::context().bridge().recordedCalls()) names.push_back(c.method);
  return names;
}

const ke::BridgeCall* SceneTest::lastCall(const std::string& method) {
  const auto& calls = ke::context().bridge().recordedCalls();
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->method == method) return &*it;
  return nullptr;
}

bool SceneTest::logged(const std::string& part) const {
  for (const std::string& line : logLines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}
