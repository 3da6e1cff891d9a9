// Which scene follows the splash, and what a trip to the background and back does.
#include "SceneFixture.h"
#include "core/AppDelegate.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataManager.h"
#include "persistence/OfflineReward.h"
#include "persistence/WallClock.h"
#include "scenes/OpeningScene.h"
#include "scenes/SelectScene.h"
#include "scenes/SplashScene.h"
#include "ui/GameScene.h"

namespace {

class SceneFlow : public SceneTest {};

TEST_F(SceneFlow, SplashLeadsWhereTheStoredGameSays) {
  enum Want { Opening, Selection, Screen };
  struct Case {
    const char* what;
    bool storeOpening;  // OP_FINISHED_KEY written as seen
    // -1 cannot mean that nothing is stored, because it is a real stored value: the hero is
    // between towers.
    int storedTower;    // CURR_TOWER_KEY, or -2 for nothing stored
    Want want;
  } cases[] = {
      {"empty store: a first start", false, -2, Opening},
      {"opening not seen, a tower stored", false, 3, Opening},
      {"between towers", true, -1, Selection},
      {"first tower in progress", true, -2, Screen},
      {"tower 3 in progress", true, 3, Screen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both keys go first, so that a case which stores nothing does not see what the case before it
    // wrote.
    ke::context().store().remove(OP_FINISHED_KEY);
    ke::context().store().remove(CURR_TOWER_KEY);
    if (c.storeOpening) DataManager::encryptAndSave(OP_FINISHED_KEY, "1");
    if (c.storedTower != -2) DataManager::saveData(CURR_TOWER_KEY, c.storedTower);
    // Read after the keys are written, as a start of the game would find them. With the opening
    // seen and no tower stored, the game has to count as being in the first tower, not between
    // towers.
    game().readData();
    game().fromLaunch = true;

    run(SplashScene::scene());
    ke::Scene* splash = runner().runningScene();
    stepSeconds(2.95f);
    EXPECT_EQ(runner().runningScene(), splash) << "the splash stays three seconds";
    // With the frame from run, 2.95 s makes 178 frames, just short of the 180 of the splash. These
    // 24 more end at 202, past the 198 at which the fade is over.
    stepSeconds(0.05f + 0.3f + 0.05f);  // the three seconds, then the 0.3 s fade
    ASSERT_NE(runner().runningScene(), splash);
    EXPECT_EQ(runningLayer<OpeningScene>() != nullptr, c.want == Opening);
    EXPECT_EQ(runningLayer<SelectScene>() != nullptr, c.want == Selection);
    EXPECT_EQ(runningLayer<GameScene>() != nullptr, c.want == Screen);
    // Only a start straight into the game screen may show the start-up interstitial.
    EXPECT_EQ(game().fromLaunch, c.want == Screen);
    runner().reset();
  }
}

TEST_F(SceneFlow, TimeAwayPaysOnlyOnceTheStoryAndTutorialAreDone) {
  struct Case {
    bool opening, tutorial, video;
    bool paid;
  } cases[] = {
      {false, false, false, false}, {true, false, false, false}, {false, true, false, false},
      {true, true, true, false},  // a reward video sent the app away: that time does not count
      {true, true, false, true},
  };
  AppDelegate* app = AppDelegate::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.opening << c.tutorial << c.video);
    int64_t now = 1'800'000'000;
    // The clock reads `now` by reference, so adding to the variable moves the game's time without
    // any waiting.
    setWallClock([&now] { return now; });
    DataManager::saveData(OP_FINISHED_KEY, c.opening);
    DataManager::saveData(TU_FINISHED_KEY, c.tutorial);
    DataManager::saveData(CURR_TOP_FLOOR_KEY, 21);
    game().readData();
    // Emptied for each case, so that whatever is found at the end was paid by this trip alone.
    game().sleepCoin = TrillionNumber();
    game().movieAdsPlaying = c.video;
    run(SelectScene::scene());
    ke::Scene* before = runner().runningScene();

    app->onEnterBackground();
    EXPECT_FALSE(runner().isAnimating());
    // The time has to move between the two calls, as the time away is measured from one to the
    // other. Two hours are 120 minutes, and 120 x 600 gives the 72000 coins of the paid case.
    now += 2 * 3600;
    app->onEnterForeground();
    EXPECT_TRUE(runner().isAnimating());
    EXPECT_EQ(runner().runningScene(), before) << "the running scene goes on";
    EXPECT_EQ(game().currTopFloor, 21) << "the state was saved and read back";
    // Floor 21 of the first tower: 600 coins a minute for two hours.
    EXPECT_EQ(game().sleepCoin.toNumString(), c.paid ? "72000" : "0");
    runner().reset();
  }
}

// Each cleared tower adds a fixed number of levels: 45, 75, 105, 135 and 165 for towers 0 to 4.
// Just before the clear of tower 3 the level is 139 + 225 = 364, and just after it 1 + 360 = 361,
// so the stale floor 140 no longer counts.
TEST_F(SceneFlow, BetweenTowersTheTimeAwayPaysAsFloorOneOfTheNextTower) {
  // Tower 3 cleared: the floor still reads 140, the tower -1.
  EXPECT_EQ(sleepRewardLevelOf(-1, 3, 140), 1 + 45 + 75 + 105 + 135);
  EXPECT_EQ(sleepRewardLevelOf(3, 3, 140), 139 + 45 + 75 + 105) << "just before the clear";
  EXPECT_EQ(sleepRewardLevelOf(-1, 0, 50), 1 + 45);
  EXPECT_EQ(sleepRewardLevelOf(-1, 4, 170), 1 + 45 + 75 + 105 + 135 + 165) << "after the last tower";
  EXPECT_EQ(sleepRewardLevelOf(-1, 99, 1), sleepRewardLevelOf(-1, 4, 1)) << "a damaged tower stays inside";

  int64_t now = 1'800'000'000;
  setWallClock([&now] { return now; });
  // Both flags are needed, since nothing is paid before the story and the tutorial are done.
  game().opFinished = game().tuFinished = true;
  game().currTower = -1;
  game().lastTower = 3;
  game().currTopFloor = 140;
  // The time away counts from the last save, so moving the clock on afterwards makes it 3600 s.
  game().lastSaveTime = now;
  now += 3600;
  game().actionDuringSleep();
  EXPECT_EQ(game().sleepCoin.toNumString(),
            sleepCoinForLevel(sleepRewardLevelOf(-1, 3, 140), 3600, 0).toNumString());
  // The tower index -1 and the floor alone would pay far less, as they leave out the levels of the
  // towers already cleared.
  EXPECT_GT(game().sleepCoin, sleepCoinFor(-1, 140, 3600, 0) * 1000.0f);
}

}  // namespace
