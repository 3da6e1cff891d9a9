// "--tower N": the main screen on that tower, with the overrides kept in the mode's own store.
#include "GameFixture.h"
#include "TowerLaunch.h"
#include "base/DataTables.h"
#include "battle/Tower.h"
#include "engine/scene/Scene.h"
#include "ui/GameScene.h"

namespace {

class TowerLaunchTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    startPlaying();
  }
};

TEST_F(TowerLaunchTest, TowerModeOpensTheMainScreenAndItsOverridesSurviveAReload) {
  TowerPlaySetup setup;
  setup.tower = 3;
  setup.topFloor = 500;  // more than the tower has: its top floor
  setup.heroLevel = 77;
  setup.companionLevel = 5;
  setup.coins = "123456789012";
  setup.summonLevel = 2;
  ke::Scene* scene = TowerLaunch::sceneFor(setup);
  ASSERT_NE(scene, nullptr);
  auto* mainScreen = dynamic_cast<GameScene*>(scene->children().front());
  ASSERT_NE(mainScreen, nullptr);
  EXPECT_EQ(mainScreen->tower->towerIndex, 3);
  EXPECT_EQ(game().currTopFloor, TOTAL_FLOOR[3]);

  // Coming back from the background reads the store again.
  game().readData();
  EXPECT_EQ(game().currTower, 3);
  EXPECT_EQ(game().currTopFloor, TOTAL_FLOOR[3]);
  EXPECT_EQ(game().heroLv, 77);
  EXPECT_EQ(game().soldierLv[8], 5);
  EXPECT_EQ(game().summonLv[4], 2);
  EXPECT_EQ(game().currCoin, TrillionNumber("123456789012"));
  EXPECT_TRUE(game().tuFinished);
  EXPECT_TRUE(game().opFinished);
}

}  // namespace
