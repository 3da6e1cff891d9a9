#include "MainScreenFixture.h"

#include <vector>

#include "engine/scene/Scene.h"
#include "persistence/WallClock.h"
#include "services/CommonFunction.h"

void MainScreenTest::SetUp() {
  GameFixture::SetUp();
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

  startPlaying();
  Game& g = game();
  g.tuIndex = 10;
  g.allRdTotalPlayTime = g.currRdTotalPlayTime = g.towerTotalPlayTime = 0;
  g.lastMovieAdsTime = now;
  g.launchInterstitialShown = true;  // tests of the launch interstitial ask for it
  g.fromLaunch = true;
}

void MainScreenTest::TearDown() {
  // The platform's panels go with the screen that asked for them, before the data folder.
  runner().reset();
  platform::SimulatedPlatform::current().uninstall();
  GameFixture::TearDown();
}

void MainScreenTest::open() {
  ke::Scene* scene = GameScene::scene();
  ASSERT_NE(scene, nullptr);
  screen = static_cast<GameScene*>(scene->children().front());
  tower = screen->tower;
  run(scene);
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
