/*
 * Builds a game over a temporary data folder for each test and takes it down again in order of
 * dependence. After SetUp a test picks its starting values with startFresh or startPlaying, then
 * puts a scene on the runner. The touch helpers queue one event and run one frame, so its effect
 * can be checked right after the call. The bridge helpers set answers beforehand or search the
 * calls recorded so far. Time passes only through step(), which makes runs repeatable.
 */
#include "GameFixture.h"

#include <cstdlib>
#include <filesystem>

#include "core/AppDelegate.h"
#include "engine/base/Files.h"
#include "engine/base/Ref.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "persistence/SaveKeys.h"
#include "services/BridgeMethods.h"

GameFixture::GameFixture() = default;
GameFixture::~GameFixture() = default;

void GameFixture::SetUp() {
  // The application object owns the game, as in the shells.
  app_ = std::make_unique<AppDelegate>();
  ke::context().files().setResourceRoots({KESTRUNE_RESOURCE_DIR});
  ke::context().files().setSearchPaths({"hd"});
  char pattern[] = "/tmp/kestrune-game-XXXXXX";
  // mkdtemp writes the final name into the array it is given, so the pattern cannot be a string
  // literal.
  dataDir = mkdtemp(pattern);
  ke::context().files().setWritableDir(dataDir);
  ke::reopenStore(dataDir + "/settings.sqlite");
  // Has to follow the reopening, so that the setting lands in this test's own store.
  if (!soundOn) ke::context().store().setBool(KEY_SOUND, false);
  // The same seed gives the same lrand48 sequence in each run, which expected results with random
  // parts rest on.
  srand48(seed);
}

void GameFixture::TearDown() {
  // The screens go before the game they show, the store before its folder.
  runner().reset();
  // Objects waiting in the pool outlive the runner's reset; they have to go while the game still
  // exists.
  ke::context().releasePool().drain();
  app_.reset();
  ke::context().drop<ke::SettingsStore>();
  // With an error code, a folder that cannot be removed does not throw out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

Game& GameFixture::game() { return *app_->getGame(); }

void GameFixture::startFresh() {
  Game& g = game();
  g.readData();  // an empty store: a fresh install's values
  g.towerReady = g.towerCleared = g.resetPending = false;
  g.movieAdsPlaying = false;
  g.sleepCoin = TrillionNumber();
  // Last, because the derived values are computed from the fields set above.
  g.updateGameValue();
}

void GameFixture::startPlaying() {
  Game& g = game();
  g.opFinished = g.tuFinished = true;
  g.tuIndex = -1;
  g.towerReady = g.towerCleared = g.resetPending = false;
  // Towers count from 0 but floors from 1, so the very start is tower 0, floor 1.
  g.currTower = g.lastTower = g.topTower = g.allRdTopTower = 0;
  g.currTopFloor = g.allRdTopTowerFloor = 1;
  g.treasureFloor = 0;
  g.heroLv = 1;
  g.movieAdsHeroLv = 0;
  for (int& v : g.magicLv) v = 0;
  for (int& v : g.summonLv) v = 0;
  for (float& v : g.summonActive) v = 0;
  for (float& v : g.summonCooldown) v = 0;
  for (int& v : g.itemLv) v = 0;
  for (int& v : g.soldierLv) v = 0;
  g.currCoin = g.currRdTotalCoin = g.allRdTotalCoin = g.towerTotalCoin = g.sleepCoin = TrillionNumber();
  g.totalSummonHero = 0;
  // A test that changes levels after this has to call updateGameValue() again, or the derived
  // values stay those of hero level 1.
  g.updateGameValue();
}

void GameFixture::run(ke::Scene* scene) {
  // A failed ASSERT leaves only this method; the caller goes on unless it checks for the failure
  // itself.
  ASSERT_NE(scene, nullptr);
  runner().runFirstScene(scene);
  step();
}

ke::Scene* GameFixture::runScene(ke::Node* node) {
  ke::Scene* scene = ke::Scene::create();
  // Added before the scene runs, so the node is already part of it in the first frame.
  if (node) scene->addChild(node);
  run(scene);
  return scene;
}

void GameFixture::step(int frames) {
  for (int i = 0; i < frames; ++i) runner().frame(kDt);
}

void GameFixture::press(ke::Vec2 at) {
  runner().queueTouchAtDesign(ke::TouchPhase::Began, at);
  step();
}

void GameFixture::moveTo(ke::Vec2 at) {
  runner().queueTouchAtDesign(ke::TouchPhase::Moved, at);
  step();
}

void GameFixture::release(ke::Vec2 at) {
  runner().queueTouchAtDesign(ke::TouchPhase::Ended, at);
  step();
}

void GameFixture::cancel(ke::Vec2 at) {
  runner().queueTouchAtDesign(ke::TouchPhase::Cancelled, at);
  step();
}

void GameFixture::tap(ke::Vec2 at) {
  press(at);
  release(at);
}

// The last move lands exactly on `to`, and the release comes a frame later. From x 0 to 100 in 10
// frames the moves are at 10, 20 up to 100, and the whole drag takes 12 frames with press and
// release. With 0 frames only press and release remain.
void GameFixture::drag(ke::Vec2 from, ke::Vec2 to, int frames) {
  press(from);
  for (int i = 1; i <= frames; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(frames);
    runner().queueTouchAtDesign(ke::TouchPhase::Moved, from + (to - from) * f);
    step();
  }
  release(to);
}

ke::Vec2 GameFixture::centreOf(const ke::Node* node) {
  const ke::Size s = node->contentSize();
  // Half the size is a point in the node's own space, which the conversion then carries to the
  // screen.
  return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

ke::Node* GameFixture::findNode(ke::Node* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (ke::Node* child : root->children()) {
    if (ke::Node* found = findNode(child, name)) return found;
  }
  return nullptr;
}

void GameFixture::answer(const std::string& method, const ke::BridgeValue& value) {
  // The lambda holds its own copy of the value, so the caller's may go, and each call gets the
  // same answer.
  BridgeMethods::answer(ke::context().bridge(), method, [value](const ke::BridgeArgs&) { return value; });
}

std::vector<std::string> GameFixture::bridgeCalls() {
  std::vector<std::string> names;
  for (const auto& c : ke::context().bridge().recordedCalls()) names.push_back(c.method);
  return names;
}

size_t GameFixture::countCalls(const std::string& method) {
  size_t n = 0;
  for (const auto& c : ke::context().bridge().recordedCalls()) n += c.method == method ? 1 : 0;
  return n;
}

const ke::BridgeCall* GameFixture::lastCall(const std::string& method) {
  const auto& calls = ke::context().bridge().recordedCalls();
  // Searched from the end, so the newest call wins. The pointer leads into the bridge's own list
  // and may dangle once another call is recorded or the list is cleared.
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    if (it->method == method) return &*it;
  }
  return nullptr;
}
