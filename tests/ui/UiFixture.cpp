/*
 * Builds an application for each UI test and drives it by hand through the shared ke::context().
 * SetUp() points the file layer and the settings store at a new temporary folder before
 * resetGame() reads from that store. From then on time moves in step(), which runScene() and tap()
 * also use. TearDown() empties the shared runner, pool and bridge before it deletes the folder.
 */
#include "UiFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Shots.h"
#include "core/AppDelegate.h"
#include "core/AudioManager.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "services/CommonFunction.h"

void UiTest::SetUp() {
  static std::unique_ptr<AppDelegate> app;
  // A fresh one for every test, as each test has an engine of its own.
  app.reset();
  // The reset above destroys the old delegate first; assignment alone would build the new one
  // while the old one still lived.
  app = std::make_unique<AppDelegate>();
  ke::context().runner().reset();
  ke::context().bridge().unregisterAll();
  ke::context().bridge().clearRecordedCalls();
  ke::context().files().setResourceRoots({KESTRUNE_RESOURCE_DIR});
  ke::context().files().setSearchPaths({"hd"});
  // mkdtemp() overwrites the X's in place, so this must be a writable array.
  char pattern[] = "/tmp/kestrune-ui-XXXXXX";
  dataDir = mkdtemp(pattern);
  ke::context().files().setWritableDir(dataDir);
  ke::reopenStore(dataDir + "/settings.sqlite");
  AudioManager::setTemporaryMute(false);
  shots::useRenderer();
  Util::init();
  // A fixed seed makes the drand48() family give the same numbers in every run.
  srand48(20261224);
  resetGame();
}

void UiTest::TearDown() {
  ke::context().runner().reset();
  ke::context().releasePool().drain();
  ke::context().bridge().unregisterAll();
  AudioManager::setTemporaryMute(false);
  ke::reopenStore(dataDir + "/closed.sqlite");
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

Game& UiTest::game() { return *AppDelegate::getInstance()->getGame(); }

void UiTest::resetGame() {
  Game& g = game();
  g.readData();  // an empty store: a fresh install's values
  g.towerReady = g.towerCleared = g.resetPending = false;
  g.movieAdsPlaying = false;
  g.sleepCoin = TrillionNumber();
  g.updateGameValue();
}

void UiTest::freshInstall() {
  // Shared by all tests in the process and raised before use, so the names start at settings-1 and
  // none repeats.
  static int generation = 0;
  ke::reopenStore(dataDir + "/settings-" + std::to_string(++generation) + ".sqlite");
  resetGame();
}

void UiTest::shot(const std::string& name) { shots::shot(name); }

ke::Scene* UiTest::runScene(ke::Node* node) {
  ke::Scene* scene = ke::Scene::create();
  if (node) scene->addChild(node);
  ke::context().runner().runFirstScene(scene);
  step();
  return scene;
}

void UiTest::step(int frames) {
  for (int i = 0; i < frames; ++i) ke::context().runner().frame(kDt);
}

void UiTest::tap(ke::Vec2 p) {
  // Began and Ended each get a frame of their own, so one tap moves the clock by 2/60 s.
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Began, p);
  step();
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Ended, p);
  step();
}

ke::Vec2 UiTest::centreOf(const ke::Node* node) {
  const ke::Size s = node->contentSize();
  return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
}

// The root itself is tested before its children, and the first match wins when names repeat.
ke::Node* UiTest::find(ke::Node* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (ke::Node* child : root->children())
    if (ke::Node* hit = find(child, name)) return hit;
  return nullptr;
}

void UiTest::answer(const std::string& method, const ke::BridgeValue& value) {
  // The lambda holds a copy of the value, because the caller's reference may be gone when the
  // method is called.
  BridgeMethods::answer(ke::context().bridge(), method, [value](const ke::BridgeArgs&) { return value; });
}

size_t UiTest::countCalls(const std::string& method) {
  const auto& calls = ke::context().bridge().recordedCalls();
  return static_cast<size_t>(
      std::count_if(calls.begin(), calls.end(), [&](const ke::BridgeCall& c) { return c.method == method; }));
}
