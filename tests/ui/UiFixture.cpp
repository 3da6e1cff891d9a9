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
  if (!AppDelegate::getInstance()) app = std::make_unique<AppDelegate>();
  ke::SceneRunner::shared().reset();
  ke::PlatformBridge::shared().unregisterAll();
  ke::PlatformBridge::shared().clearRecordedCalls();
  ke::Files::shared().setResourceRoots({KESTRUNE_RESOURCE_DIR});
  ke::Files::shared().setSearchPaths({"hd"});
  char pattern[] = "/tmp/kestrune-ui-XXXXXX";
  dataDir = mkdtemp(pattern);
  ke::Files::shared().setWritableDir(dataDir);
  ke::SettingsStore::reopenShared(dataDir + "/settings.sqlite");
  AudioManager::setTemporaryMute(false);
  shots::useRenderer();
  Util::init();
  srand48(20261224);
  resetGame();
}

void UiTest::TearDown() {
  ke::SceneRunner::shared().reset();
  ke::ReleasePool::shared().drain();
  ke::PlatformBridge::shared().unregisterAll();
  AudioManager::setTemporaryMute(false);
  ke::SettingsStore::reopenShared(dataDir + "/closed.sqlite");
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
  static int generation = 0;
  ke::SettingsStore::reopenShared(dataDir + "/settings-" + std::to_string(++generation) + ".sqlite");
  resetGame();
}

void UiTest::shot(const std::string& name) { shots::shot(name); }

ke::Scene* UiTest::runScene(ke::Node* node) {
  ke::Scene* scene = ke::Scene::create();
  if (node) scene->addChild(node);
  ke::SceneRunner::shared().runFirstScene(scene);
  step();
  return scene;
}

void UiTest::step(int frames) {
  for (int i = 0; i < frames; ++i) ke::SceneRunner::shared().frame(kDt);
}

void UiTest::tap(ke::Vec2 p) {
  ke::SceneRunner::shared().queueTouchAtDesign(ke::TouchPhase::Began, p);
  step();
  ke::SceneRunner::shared().queueTouchAtDesign(ke::TouchPhase::Ended, p);
  step();
}

ke::Vec2 UiTest::centreOf(const ke::Node* node) {
  const ke::Size s = node->contentSize();
  return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
}

ke::Node* UiTest::find(ke::Node* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (ke::Node* child : root->children())
    if (ke::Node* hit = find(child, name)) return hit;
  return nullptr;
}

void UiTest::answer(const std::string& method, const std::string& signature, ke::BridgeValue value) {
  ke::PlatformBridge::shared().registerMethod(CommonFunction::kClassPath, method, signature,
                                              [value](const ke::BridgeArgs&) { return value; });
}

size_t UiTest::countCalls(const std::string& method) {
  const auto& calls = ke::PlatformBridge::shared().recordedCalls();
  return static_cast<size_t>(
      std::count_if(calls.begin(), calls.end(), [&](const ke::BridgeCall& c) { return c.method == method; }));
}
