// The first scene: the splash for three seconds, then the play screen of the tower the saved
// game leads to.
#include "BattleFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/SplashScene.h"

namespace {

TEST_F(BattleTest, SplashLeadsToTheTowerTheSaveLeadsTo) {
  struct Case {
    bool opFinished;
    int currTower, lastTower, expected;
  } cases[] = {
      {false, 3, 2, 0},  // a first start: the opening leads into the first tower
      {true, -1, 2, 2},  // no tower in progress: the remembered one
      {true, 3, 1, 3},   // a tower in progress continues
  };
  for (const Case& c : cases) {
    game().opFinished = c.opFinished;
    game().currTower = c.currTower;
    game().lastTower = c.lastTower;
    EXPECT_EQ(SplashScene::nextTower(game()), c.expected) << c.opFinished << " " << c.currTower;
  }
}

TEST_F(BattleTest, SplashShowsForThreeSecondsThenFadesIntoThePlayScreen) {
  ke::SceneRunner& runner = ke::SceneRunner::shared();
  runner.runFirstScene(SplashScene::scene());
  ke::Scene* splash = runner.runningScene();
  ASSERT_NE(splash, nullptr);
  ASSERT_EQ(splash->children().size(), 1u);
  auto* layer = dynamic_cast<SplashScene*>(splash->children().front());
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->children().size(), 1u);
  auto* picture = dynamic_cast<ke::Sprite*>(layer->children().front());
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(picture->contentSize().width, 0) << "splash.png was not found";
  EXPECT_EQ(picture->position(), Util::POINT_CENTER);

  step(178);  // just short of three seconds
  EXPECT_EQ(runner.runningScene(), splash);
  step(2 + 30);  // the three seconds, then the 0.3 s fade
  step(2);
  ke::Scene* next = runner.runningScene();
  ASSERT_NE(next, splash);
  ASSERT_FALSE(next->children().empty());
  auto* playScreen = dynamic_cast<TowerPlayScene*>(next->children().front());
  ASSERT_NE(playScreen, nullptr);
  EXPECT_EQ(game().currTower, 0);
}

}  // namespace
