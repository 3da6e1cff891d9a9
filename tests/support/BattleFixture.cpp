/*
 * Sets up a tower battle with a known game state and drives it frame by frame with injected
 * touches. play() fills the `screen` and `tower` pointers that the floor helpers use, so it must
 * come before them, and TearDown ends the scene they point into.
 */
#include "BattleFixture.h"

#include <filesystem>
#include <memory>

#include "core/AppDelegate.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

void BattleTest::SetUp() {
  // The application object owns the game, as in the shells.
  app = std::make_unique<AppDelegate>();
  ke::context().files().setResourceRoots({KESTRUNE_RESOURCE_DIR});
  ke::context().files().setSearchPaths({"hd"});
  char pattern[] = "/tmp/kestrune-battle-XXXXXX";
  dataDir = mkdtemp(pattern);
  ke::context().files().setWritableDir(dataDir);
  ke::context().store().setBool("KEY_SOUND", false);
  Util::init();
  // A fixed seed makes the drand48 family give the same sequence in each run.
  srand48(20261223);

  Game& g = game();
  g.towerReady = g.towerCleared = g.resetPending = false;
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
  g.currCoin = g.currRdTotalCoin = g.allRdTotalCoin = g.towerTotalCoin = TrillionNumber();
  g.totalSummonHero = 0;
  // Must come last, as it computes values from the levels set above.
  derive();
}

void BattleTest::TearDown() {
  // The scene and pending releases go while the application object, which owns the game, still
  // exists.
  ke::context().runner().reset();
  ke::context().releasePool().drain();
  app.reset();
  ke::context().drop<ke::SettingsStore>();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

void BattleTest::play(int towerIndex) {
  ke::Scene* scene = TowerStage::scene(towerIndex);
  ASSERT_NE(scene, nullptr);
  screen = static_cast<TowerStage*>(scene->children().front());
  tower = screen->tower;
  ke::context().runner().runFirstScene(scene);
  step();
}

void BattleTest::step(int frames) {
  for (int i = 0; i < frames; ++i) ke::context().runner().frame(kDt);
}

void BattleTest::tap(ke::Vec2 p) {
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Began, p);
  step();
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Ended, p);
  step();
}

void BattleTest::showFloor(int k, float screenY) {
  // With a floor at y = 1000 and a wanted height of 300, the offset is -700, which moves the floor
  // down to 300.
  screen->towerScrollView->setContentOffset({0, screenY - floor(k)->positionY()}, false);
}

ke::Vec2 BattleTest::floorCentreOnScreen(int k) {
  const ke::Rect box = floor(k)->boundingBox();
  return tower->convertToWorldSpace({box.midX(), box.midY()});
}
