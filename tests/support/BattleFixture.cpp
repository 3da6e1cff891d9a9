/*
 * Puts a tower's stage on screen in a game already in play, and turns floor numbers, counted from
 * 1, into scroll offsets and screen points.
 */
#include "BattleFixture.h"

#include "engine/scene/Scene.h"

void BattleTest::SetUp() {
  GameFixture::SetUp();
  startPlaying();
}

void BattleTest::play(int towerIndex) {
  ke::Scene* scene = TowerStage::scene(towerIndex);
  ASSERT_NE(scene, nullptr);
  screen = static_cast<TowerStage*>(scene->children().front());
  tower = screen->tower;
  run(scene);
}

void BattleTest::showFloor(int k, float screenY) {
  // A floor at y 1000 wanted at 300 needs the offset -700.
  screen->towerScrollView->setContentOffset({0, screenY - floor(k)->positionY()}, false);
}

ke::Vec2 BattleTest::floorCentreOnScreen(int k) {
  const ke::Rect box = floor(k)->boundingBox();
  return tower->convertToWorldSpace({box.midX(), box.midY()});
}
