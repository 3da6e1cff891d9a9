// A fresh install played through the first game's tutorial with injected touches: every step in
// order, touches a step does not allow doing nothing, and a restart resuming where the saved step
// says.
#include <string>

#include "MainScreenFixture.h"
#include "Shots.h"
#include "core/Util.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "persistence/DataManager.h"
#include "persistence/SaveKeys.h"
#include "ui/MovieAdsDialog.h"
#include "ui/PartyContent.h"
#include "ui/SleepCoinWindow.h"
#include "ui/StatusNode.h"
#include "ui/TutorialHand.h"
#include "ui/TutorialTalk.h"

namespace {

class TutorialTest : public MainScreenTest {
 protected:
  void SetUp() override {
    MainScreenTest::SetUp();
    shots::useRenderer();
    // A fresh install: nothing stored, the tutorial not begun.
    game().readData();
    game().opFinished = true;
    game().updateGameValue();
    ASSERT_FALSE(game().tuFinished);
    ASSERT_EQ(game().tuIndex, -1);
  }
  int state() { return game().tuIndex; }
  // Waits (at most `limit` seconds) for the tutorial to reach a step.
  bool waitFor(int wanted, float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (state() == wanted) return true;
      step();
    }
    return state() == wanted;
  }
  // What a kill and a new start do: the scene goes, the saved game is read back, the screen opens.
  void restart() {
    ke::context().runner().reset();
    game().readData();
    game().updateGameValue();
    open();
  }
  ke::Vec2 c() const { return Util::POINT_CENTER(); }
  ke::Vec2 heroLevelUp() const { return c() + ke::Vec2(200, 410 - c().y); }
  ke::Vec2 handAt() const { return screen->tutorialHand()->position(); }
  static void expectNear(ke::Vec2 a, ke::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
  }
  float talkPanelY() const { return screen->tutorialTalk()->positionY(); }
};

TEST_F(TutorialTest, AFreshInstallIsLedThroughEveryStep) {
  open();
  // Step 0: the panel rises in 0.7 s with its text, the hand rises, waits and glides to floor 1.
  ASSERT_NE(screen->tutorialHand(), nullptr);
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(screen->tutorialTalk()->text(), "首先点击一下1层");
  EXPECT_FALSE(screen->tutorialTalk()->isTextShown());
  EXPECT_LT(talkPanelY(), -290) << "one frame into its rise from 300 below";
  stepSeconds(0.75f);
  EXPECT_TRUE(screen->tutorialTalk()->isTextShown());
  EXPECT_NEAR(talkPanelY(), 0, 0.01f);
  shots::shot("tutorial_0_panel_up");
  EXPECT_TRUE(screen->tutorialHand()->isVisible());
  expectNear(handAt(), ke::Vec2(c().x - 200, 240));
  tap(floorCentre(1));  // nothing answers before the 4 s are over
  tap(centreOf(screen->footer()->partyButton()));
  EXPECT_TRUE(tower->heroes.empty());
  EXPECT_FALSE(screen->footer()->partyNode()->isVisible());
  stepSeconds(2.5f);  // waited, then gliding
  stepSeconds(0.6f);
  expectNear(handAt(), ke::Vec2(c().x + 150, 497));
  shots::shot("tutorial_0_hand_on_floor_1");
  EXPECT_EQ(state(), 0);
  EXPECT_NEAR(talkPanelY(), -300, 0.01f) << "the panel went down after its two seconds";

  // Step 1: only a touch on floor 1 goes through.
  ASSERT_TRUE(waitFor(1, 1.0f));
  const float offset = screen->towerScrollView->contentOffset().y;
  drag(floorCentre(1) + ke::Vec2(0, 300), floorCentre(1) + ke::Vec2(0, 100));
  EXPECT_EQ(screen->towerScrollView->contentOffset().y, offset) << "the tower does not scroll";
  tap(centreOf(screen->footer()->statusButton()));
  EXPECT_FALSE(screen->footer()->statusNode()->isVisible());
  tap(floorCentre(2));
  EXPECT_TRUE(tower->heroes.empty());
  EXPECT_EQ(state(), 1);
  tap(floorCentre(1));
  EXPECT_EQ(tower->heroes.size(), 1u);

  // Step 2: nothing takes input while the first coins come in.
  EXPECT_EQ(state(), 2);
  EXPECT_FALSE(screen->tutorialHand()->isVisible());
  shots::shot("tutorial_2_first_hero");
  tap(floorCentre(1));
  EXPECT_EQ(tower->heroes.size(), 1u);
  // Step 3 saves the step; step 4 comes when the hero has left the field.
  ASSERT_TRUE(waitFor(3, 120.0f));
  EXPECT_GE(game().currCoin, game().heroPrice);
  EXPECT_EQ(DataManager::loadAndDecrypt(TU_INDEX_KEY), "3");
  ASSERT_TRUE(waitFor(4, 300.0f));
  EXPECT_TRUE(tower->heroes.empty());
  EXPECT_EQ(screen->tutorialTalk()->text(), "提升勇者的等级吧。");
  tap(floorCentre(1));
  EXPECT_TRUE(tower->heroes.empty());
  stepSeconds(0.7f + 2.5f + 0.35f);
  expectNear(handAt(), ke::Vec2(c().x - 200, 135));
  shots::shot("tutorial_4_party_button");

  // Step 5: only the party button.
  ASSERT_TRUE(waitFor(5, 1.0f));
  tap(centreOf(screen->footer()->shopButton()));
  tap(centreOf(screen->footer()->statusButton()));
  tap(floorCentre(1));
  EXPECT_FALSE(screen->footer()->shopNode()->isVisible());
  EXPECT_FALSE(screen->footer()->statusNode()->isVisible());
  EXPECT_TRUE(tower->heroes.empty());
  tap(centreOf(screen->footer()->partyButton()));
  EXPECT_EQ(state(), 6);
  EXPECT_TRUE(screen->footer()->partyNode()->isVisible());

  // Step 6 moves the hand to the hero's level-up; step 7 lets the party content hear touches.
  ASSERT_TRUE(waitFor(7, 1.0f));
  stepSeconds(0.6f);
  expectNear(handAt(), heroLevelUp());
  shots::shot("tutorial_7_level_up");
  // The speech panel leaves the first companion's row (the list's second) in sight, and its
  // instruction above the footer's band.
  {
    stepSeconds(0.3f);
    shots::shot("tutorial_7_talk_below_the_rows");
    const ke::Node* talk = findNode(screen->tutorialTalk(), "tutorialTalkBackground");
    ASSERT_NE(talk, nullptr);
    const float talkTop = talk->convertToWorldSpace({0, talk->contentSize().height}).y;
    const ke::Node* row = screen->footer()->partyContent()->soldierRows[0].frame;
    EXPECT_LE(talkTop, row->convertToWorldSpace({0, 0}).y + 0.5f) << "the panel covers the second row";
    EXPECT_TRUE(screen->tutorialTalk()->isTextShown());
    const ke::Node* line = findNode(screen->tutorialTalk(), "tutorialTalkLabel");
    ASSERT_NE(line, nullptr);
    EXPECT_GT(centreOf(line).y - line->contentSize().height / 2, 100);
  }
  EXPECT_FALSE(screen->footer()->closeButton()->isVisible() && screen->footer()->closeMenu()->isEnabled());
  const int level = game().heroLv;
  tap(heroLevelUp());
  EXPECT_EQ(game().heroLv, level + 1);

  // Step 8 finishes the tutorial for good and points at the close button; step 9 allows only it.
  ASSERT_TRUE(waitFor(8, 0.2f));
  EXPECT_TRUE(game().tuFinished);
  EXPECT_TRUE(DataManager::loadData(TU_FINISHED_KEY, false));
  ASSERT_TRUE(waitFor(9, 0.5f));
  stepSeconds(0.3f);
  expectNear(handAt(), c() + ke::Vec2(270, 590 - c().y));
  shots::shot("tutorial_9_close_button");
  tap(heroLevelUp());
  EXPECT_EQ(game().heroLv, level + 1) << "the panel no longer answers";
  tap(centreOf(screen->footer()->closeButton()));

  // Step 10: the hand goes and the whole screen takes input.
  EXPECT_EQ(state(), 10);
  EXPECT_FALSE(screen->tutorialHand()->isVisible());
  stepSeconds(0.4f);
  EXPECT_FALSE(screen->footer()->partyNode()->isVisible());
  tap(floorCentre(1));
  EXPECT_EQ(tower->heroes.size(), 1u);
  tap(centreOf(screen->footer()->statusButton()));
  EXPECT_TRUE(screen->footer()->statusNode()->isVisible());
  step();
  shots::shot("tutorial_10_status");
}

TEST_F(TutorialTest, AStoredStepNoStepLeadsOnFromStartsTheTutorialAgain) {
  for (const char* stored : {"57", "-8", "10"}) {
    DataManager::encryptAndSave(TU_INDEX_KEY, stored);
    restart();
    EXPECT_EQ(state(), 0) << stored;
    ASSERT_TRUE(waitFor(1, 5.0f));
    tap(floorCentre(1));
    EXPECT_EQ(state(), 2) << stored;
  }
}

// A game saved at step 3 (the first hero's fight over, none on the field) opened through a fade:
// the screen updates while it fades in, before the tutorial's widgets exist, and the step's
// trigger (no hero on the field) must wait for them.
TEST_F(TutorialTest, AStoredStepThreeOpenedThroughAFadeWaitsForTheTutorial) {
  DataManager::encryptAndSave(TU_INDEX_KEY, "3");
  ke::context().runner().reset();
  game().readData();
  game().updateGameValue();
  ke::context().runner().runFirstScene(ke::Scene::create());
  step();
  ke::Scene* scene = GameScene::scene();
  ASSERT_NE(scene, nullptr);
  screen = static_cast<GameScene*>(scene->children().front());
  tower = screen->tower;
  ke::context().runner().replaceScene(scene, 1.0f);
  step(90);  // the whole fade, the screen updating all the while
  ASSERT_NE(screen->tutorialHand(), nullptr);
  EXPECT_EQ(state(), 4) << "resumed at the step after the stored one";
}

TEST_F(TutorialTest, TheCloseButtonAdvancesOnlyInItsOwnStep) {
  open();
  for (int s : {0, 4, 7, 8}) {
    game().tuIndex = s;
    screen->closeBtnCallback();
    EXPECT_EQ(state(), s);
  }
}

TEST_F(TutorialTest, ARestartResumesWhereTheSavedStepSays) {
  struct Case {
    int killedIn;
    int resumesAt;  // -1: no tutorial any more
  } cases[] = {{1, 0}, {5, 4}, {8, -1}};
  for (const Case& c : cases) {
    // The store as the steps before the kill left it.
    game().readData();
    if (c.killedIn >= 3) DataManager::encryptAndSave(TU_INDEX_KEY, "3");
    if (c.killedIn >= 8) DataManager::encryptAndSave(TU_FINISHED_KEY, "1");
    restart();
    if (c.resumesAt < 0) {
      EXPECT_EQ(screen->tutorialHand(), nullptr) << "killed in " << c.killedIn;
      tap(floorCentre(1));
      EXPECT_EQ(tower->heroes.size(), 1u) << "the whole screen takes input";
    } else {
      EXPECT_EQ(state(), c.resumesAt) << "killed in " << c.killedIn;
      ASSERT_NE(screen->tutorialHand(), nullptr);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(TutorialTest, OfflineEarningsInTheLastStepsEndTheTutorialInsteadOfStrandingIt) {
  open();
  // Steps 8 and 9 come after the tutorial is saved as finished: a return from the background then
  // brings offline earnings, and their window shuts the party panel step 9 waits on.
  game().tuIndex = 8;
  game().tuFinished = true;
  screen->partyBtnCallback();  // the panel open, as step 7 left it
  stepSeconds(0.4f);
  game().tuIndex = 9;
  screen->applyTutorialTouch();
  game().sleepCoin = TrillionNumber(40);
  step();
  ASSERT_TRUE(screen->sleepCoinWindow()->isShown());
  EXPECT_FALSE(screen->footer()->closeButton()->isVisible());
  screen->getSleepCoinBtnCallback();
  EXPECT_EQ(state(), 10);
  EXPECT_FALSE(screen->tutorialHand()->isVisible());
  tap(floorCentre(1));
  EXPECT_EQ(tower->heroes.size(), 1u) << "the whole screen takes input";
}

TEST_F(TutorialTest, ADialogClosedDuringTheTutorialGivesBackOnlyTheStepsInput) {
  open();
  ASSERT_TRUE(waitFor(1, 5.0f));
  screen->movieAdsDialog->show();
  EXPECT_FALSE(screen->touchListener->isEnabled());
  screen->movieAdsDialog->hide();
  EXPECT_TRUE(screen->touchListener->isEnabled());
  EXPECT_FALSE(screen->footer()->partyMenu()->isEnabled());
  EXPECT_FALSE(screen->header()->isMenuEnabled());
  tap(floorCentre(1));
  EXPECT_EQ(state(), 2) << "the step still advances as taught";
}

}  // namespace
