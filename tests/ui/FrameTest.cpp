// The per-frame update: play time, the movie-ad offer's timing, the launch interstitial, the
// web-view ad slots and the hand-over to the clear sequence.
#include <cinttypes>
#include <cstdio>

#include "MainScreenFixture.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Sprite.h"
#include "persistence/DataManager.h"
#include "persistence/SaveKeys.h"
#include "scenes/ClearNode.h"
#include "ui/MovieAdsDialog.h"
#include "ui/MovieAdsOffer.h"
#include "ui/StatusNode.h"

namespace {

// Drives the running main screen under two separate clocks: frame time, advanced by step,
// stepSeconds or runner.frame, and the wall clock `now`, which moves only when a test changes it.
// Tests set up the shared game state, call open() to build the screen and tower, then step or tap
// and read the widgets, the game and the simulated platform's panels. The fixture starts with the
// offer just taken and the interstitial already shown, so tests that need either one undo that
// before open().
TEST_F(MainScreenTest, PlayTimeGrowsByWholeSecondsAndKeepsTheRest) {
  open();
  // Starts the remainder at zero so the sums are exact: 0.4 + 0.4 pays nothing, 1.2 pays one
  // second and leaves 0.2, and 0.2 + 2.5 = 2.7 pays two and leaves 0.7.
  screen->playTimeTimer = 0;
  const int64_t before = game().allRdTotalPlayTime;
  ke::SceneRunner& runner = ke::context().runner();
  runner.frame(0.4f);
  runner.frame(0.4f);
  EXPECT_EQ(game().allRdTotalPlayTime, before);
  runner.frame(0.4f);
  EXPECT_EQ(game().allRdTotalPlayTime, before + 1);
  EXPECT_EQ(game().currRdTotalPlayTime, game().towerTotalPlayTime);
  EXPECT_NEAR(screen->playTimeTimer, 0.2f, 1e-4f);
  runner.frame(2.5f);  // a long frame adds both its whole seconds at once
  EXPECT_EQ(game().allRdTotalPlayTime, before + 3);
  EXPECT_NEAR(screen->playTimeTimer, 0.7f, 1e-4f);
}

TEST_F(MainScreenTest, TheOfferComesTenMinutesAfterItWasTakenStaysAMinuteAndReturns) {
  game().lastMovieAdsTime = now - 590;
  open();
  stepSeconds(5.1f);  // the first autosave tick: only 590 s have passed
  EXPECT_FALSE(screen->movieAdsOffer()->isVisible());
  // The ten minutes run on the wall clock, not on frames: 590 + 15 = 605 s is past 600 at the next
  // tick.
  now += 15;
  stepSeconds(5.1f);
  EXPECT_TRUE(screen->movieAdsOffer()->isVisible());
  stepSeconds(0.6f);
  EXPECT_TRUE(screen->movieAdsOffer()->isOffered());

  stepSeconds(59.0f);
  EXPECT_TRUE(screen->movieAdsOffer()->isOffered());
  // The offer is withdrawn first and disappears a moment later: isOffered is false by 61.1 s,
  // isVisible only after another 0.4 s.
  stepSeconds(1.5f);
  EXPECT_FALSE(screen->movieAdsOffer()->isOffered());
  stepSeconds(0.4f);
  EXPECT_FALSE(screen->movieAdsOffer()->isVisible());
  stepSeconds(5.1f);  // not taken: back at a following tick
  EXPECT_TRUE(screen->movieAdsOffer()->isVisible());
  stepSeconds(0.6f);

  // Moves the clock on so that the stored time can only be the moment of the tap, not the moment
  // the offer appeared.
  now += 100;
  tap(centreOf(screen->movieAdsOffer()));
  EXPECT_FALSE(screen->movieAdsOffer()->isOffered());
  EXPECT_TRUE(screen->movieAdsDialog->isVisible());
  EXPECT_EQ(game().lastMovieAdsTime, now);
  char saved[32];
  std::snprintf(saved, sizeof saved, "%" PRId64, now);
  EXPECT_EQ(DataManager::loadAndDecrypt(LAST_MOVIE_ADS_TIME_KEY), saved);
  // A restart reads it back: no offer for the next ten minutes.
  game().lastMovieAdsTime = 0;
  game().readData();
  EXPECT_EQ(game().lastMovieAdsTime, now);
}

TEST_F(MainScreenTest, TheOfferButtonHangsBelowTheHeaderWhereItCanBeSeen) {
  game().lastMovieAdsTime = now - 700;
  open();
  stepSeconds(5.8f);
  ASSERT_TRUE(screen->movieAdsOffer()->isOffered());
  // Drawn under the header, its picture must show its face below the hero plate.
  const ke::Node* plate = findNode(screen->header(), "heroPlate");
  ASSERT_NE(plate, nullptr);
  // y grows upwards, so the button must reach more than 60 units below the plate's lower edge.
  EXPECT_LT(screen->movieAdsOffer()->boundingBox().minY(), plate->boundingBox().minY() - 60);
}

TEST_F(MainScreenTest, TheLaunchInterstitialShowsOnceAndOnlyWhenTheGameStartedHere) {
  struct Case {
    bool fromLaunch;
    bool shown;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromLaunch);
    // The fixture sets this flag to keep the interstitial out of the other tests; each case clears
    // it.
    game().launchInterstitialShown = false;
    game().fromLaunch = c.fromLaunch;
    open();
    EXPECT_EQ(panel("interstitial") != nullptr, c.shown);
    EXPECT_EQ(game().launchInterstitialShown, c.shown);
    if (c.shown) {
      // The tap goes straight to the platform and closes the panel; the second of frames after it
      // shows that the interstitial does not return.
      platform::SimulatedPlatform::current().handleTap({5, 5});
      ASSERT_EQ(panel("interstitial"), nullptr);
      stepSeconds(1);
      EXPECT_EQ(panel("interstitial"), nullptr);
    }
    ke::context().runner().reset();
  }
}

TEST_F(MainScreenTest, WebViewSlotsShowOnlyWhereNothingCoversThem) {
  open();
  EXPECT_NE(panel("webviewad:0"), nullptr) << "below the tower's foot on an empty screen";
  // Slot 1 belongs to the status panel and slot 2 to the shop, and both are still closed.
  EXPECT_EQ(panel("webviewad:1"), nullptr);
  EXPECT_EQ(panel("webviewad:2"), nullptr);

  tap(centreOf(screen->footer()->shopButton()));
  EXPECT_EQ(panel("webviewad:0"), nullptr);
  EXPECT_EQ(panel("webviewad:2"), nullptr) << "not while the shop slides up";
  stepSeconds(0.35f);
  // panel() returns a pointer into a static list that its next call replaces, so read the
  // rectangle before asking for another panel.
  const platform::Panel* inShop = panel("webviewad:2");
  ASSERT_NE(inShop, nullptr);
  EXPECT_FLOAT_EQ(inShop->rect.midY(), screen->footer()->shopScrollView()->contentOffset().y + 3595);
  // Scrolled so that the slot would reach below the list's bottom edge.
  screen->footer()->shopScrollView()->setContentOffset({0, -3595 + 120}, false);
  // The new offset puts the slot's middle at -3475 + 3595 = 120, and the next frame must take its
  // panel down.
  step();
  EXPECT_EQ(panel("webviewad:2"), nullptr);
  screen->closeBtnCallback();
  stepSeconds(0.35f);
  EXPECT_NE(panel("webviewad:0"), nullptr);

  // Scrolled up the tower, the foot and its slot leave the screen.
  screen->towerScrollView->setContentOffset({0, -600}, false);
  step();
  EXPECT_EQ(panel("webviewad:0"), nullptr);

  tap(centreOf(screen->footer()->statusButton()));
  EXPECT_NE(panel("webviewad:1"), nullptr);
  tap({320, 480});
  EXPECT_EQ(panel("webviewad:1"), nullptr);
}

TEST_F(MainScreenTest, TheClearSequenceWaitsForTheCompanionsToo) {
  game().soldierLv[0] = 1;
  open();
  ASSERT_TRUE(stepUntil([this] { return !tower->soldiers.empty(); }, 60 * 60)) << "no companion came";
  game().soldierLv[0] = 0;  // no more come
  // With no hero about, the companion alone can hold the sequence back.
  ASSERT_TRUE(tower->heroes.empty());
  game().towerCleared = true;
  stepSeconds(0.5f);
  ASSERT_FALSE(tower->soldiers.empty());
  EXPECT_FALSE(screen->isClearing) << "a companion is still on the field";
  EXPECT_EQ(screen->clearNode, nullptr);
  tower->soldiers.clear();
  step();
  EXPECT_TRUE(screen->isClearing);
}

TEST_F(MainScreenTest, TheClearSequenceWaitsForAnEmptyFieldAndStartsOnce) {
  game().lastMovieAdsTime = now - 700;
  open();
  // This hero keeps the field occupied, so clearing the tower removes the offer without starting
  // the sequence yet.
  tap(floorCentre(1));
  ASSERT_EQ(tower->heroes.size(), 1u);
  stepSeconds(5.8f);
  ASSERT_TRUE(screen->movieAdsOffer()->isOffered());

  game().towerCleared = true;
  step();
  EXPECT_FALSE(screen->movieAdsOffer()->isVisible()) << "the offer goes at once";
  EXPECT_FALSE(screen->isClearing);
  EXPECT_EQ(screen->clearNode, nullptr);

  tower->heroes.clear();
  tower->soldiers.clear();
  step();
  ASSERT_TRUE(screen->isClearing);
  ClearNode* clear = screen->clearNode;
  ASSERT_NE(clear, nullptr);
  EXPECT_FALSE(screen->header()->isVisible());
  EXPECT_FALSE(screen->footer()->isVisible());
  EXPECT_FALSE(screen->header()->isMenuEnabled());
  EXPECT_TRUE(screen->touchListener->isEnabled()) << "taps go on to the clear node";
  stepSeconds(1);
  EXPECT_EQ(screen->clearNode, clear);
  int clearNodes = 0;
  // Counts the children by name, since a second clear node could be added while screen->clearNode
  // still pointed to the first.
  for (ke::Node* child : screen->children()) clearNodes += child->name() == "clearNode";
  EXPECT_EQ(clearNodes, 1);
}

}  // namespace
