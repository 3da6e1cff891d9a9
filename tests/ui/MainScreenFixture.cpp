/*
 * Runs the whole main screen under a test's control. SetUp builds a new application, points its
 * files and settings at a temporary folder, registers the simulated platform and puts the game in
 * a known early state. The scene is built from that state only in open, so a test changes the game
 * before it calls open. The touch helpers queue an input and then run a frame, so the screen can
 * react before they return.
 */
#include "MainScreenFixture.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "core/AppDelegate.h"
#include "core/Util.h"
#include "engine/base/Files.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/SettingsStore.h"
#include "persistence/WallClock.h"
#include "services/CommonFunction.h"

void MainScreenTest::SetUp() {
  static std::unique_ptr<AppDelegate> app;
  // A fresh one for every test, as each test has an engine of its own.
  app.reset();
  // The old application is gone before this one is built; assignment alone would construct the new
  // one first.
  app = std::make_unique<AppDelegate>();
  ke::context().runner().reset();
  ke::context().files().setResourceRoots({KESTRUNE_RESOURCE_DIR});
  ke::context().files().setSearchPaths({"hd"});
  // mkdtemp writes over the six X in place, so this has to be a writable array.
  char pattern[] = "/tmp/kestrune-ui-XXXXXX";
  dataDir = mkdtemp(pattern);
  ke::context().files().setWritableDir(dataDir);
  ke::reopenStore(dataDir + "/settings.sqlite");
  ke::context().store().setBool("KEY_SOUND", false);
  Util::init();
  srand48(20261224);
  // A test moves time by changing now. The lambda holds this fixture, so TearDown must take it
  // out.
  setWallClock([this] { return now; });

  platform::SimulatedPlatformOptions options;
  options.device = platform::DeviceFacts::fromMachine(false, "en");
  options.dataDir = dataDir;
  platform::registerSimulatedPlatform(options);
  platform::SimulatedPlatform::current().setVisibleArea({0, 0}, {640, 960});
  // The slots as start-up prepares them, so that showing one puts up its panel.
  CommonFunction* bridge = CommonFunction::getInstance();
  bridge->initWebViewAds(3, 0, 0, false);
  for (int slot = 0; slot < 3; ++slot) bridge->setWebViewAdsSize(slot, 300, 150);

  Game& g = game();
  g.opFinished = g.tuFinished = true;
  g.tuIndex = 10;
  g.currTower = g.lastTower = g.topTower = g.allRdTopTower = 0;
  g.currTopFloor = g.allRdTopTowerFloor = 1;
  g.treasureFloor = 0;
  g.heroLv = 1;
  for (int& v : g.magicLv) v = 0;
  for (int& v : g.summonLv) v = 0;
  for (float& v : g.summonActive) v = 0;
  for (float& v : g.summonCooldown) v = 0;
  for (int& v : g.itemLv) v = 0;
  for (int& v : g.soldierLv) v = 0;
  g.currCoin = g.currRdTotalCoin = g.allRdTotalCoin = g.towerTotalCoin = g.sleepCoin = TrillionNumber();
  g.allRdTotalPlayTime = g.currRdTotalPlayTime = g.towerTotalPlayTime = 0;
  g.lastMovieAdsTime = now;
  g.launchInterstitialShown = true;  // tests of the launch interstitial ask for it
  g.fromLaunch = true;
  g.updateGameValue();
}

void MainScreenTest::TearDown() {
  // The scene and its released nodes go first, while the platform, clock and folder are still
  // there.
  ke::context().runner().reset();
  ke::context().releasePool().drain();
  platform::SimulatedPlatform::current().uninstall();
  ke::context().bridge().clearRecordedCalls();
  setWallClock(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

Game& MainScreenTest::game() { return *AppDelegate::getInstance()->getGame(); }

void MainScreenTest::open() {
  ke::Scene* scene = GameScene::scene();
  ASSERT_NE(scene, nullptr);
  // The cast is unchecked, so the screen has to be the scene's first child.
  screen = static_cast<GameScene*>(scene->children().front());
  tower = screen->tower;
  ke::context().runner().runFirstScene(scene);
  step();
}

void MainScreenTest::step(int frames) {
  for (int i = 0; i < frames; ++i) ke::context().runner().frame(kDt);
}

void MainScreenTest::press(ke::Vec2 at) {
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Began, at);
  step();
}

void MainScreenTest::release(ke::Vec2 at) {
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Ended, at);
  step();
}

void MainScreenTest::tap(ke::Vec2 at) {
  press(at);
  release(at);
}

// The default ten moves step by tenths and the last lands on the target, so the drag takes twelve
// frames with the press and the release.
void MainScreenTest::drag(ke::Vec2 from, ke::Vec2 to, int frames) {
  press(from);
  for (int i = 1; i <= frames; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(frames);
    ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Moved, from + (to - from) * f);
    step();
  }
  release(to);
}

ke::Vec2 MainScreenTest::centreOf(const ke::Node* node) {
  const ke::Size s = node->contentSize();
  return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

ke::Vec2 MainScreenTest::floorCentre(int floorNo) {
  // Floors count from 1 and the list from 0; the box is in the tower's own space, hence the tower
  // converts it.
  const ke::Rect box = tower->floors[floorNo - 1]->boundingBox();
  return tower->convertToWorldSpace({box.midX(), box.midY()});
}

const platform::Panel* MainScreenTest::panel(const std::string& id) {
  // Keeps the copy alive after the return. The next call replaces it, so a pointer from an earlier
  // call must not be used any more.
  static std::vector<platform::Panel> last;
  last = platform::SimulatedPlatform::current().panels();
  for (const auto& p : last) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

ke::Node* MainScreenTest::findNode(ke::Node* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (ke::Node* child : root->children()) {
    if (ke::Node* found = findNode(child, name)) return found;
  }
  return nullptr;
}
