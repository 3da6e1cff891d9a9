// The movie-ad reward dialog: the offer, the video through the bridge, the roulette and its
// three prizes, the coin amount, and the sound setting around a watched and an abandoned video.
#include <cstdio>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "core/AudioManager.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "persistence/DataManager.h"
#include "services/CommonFunction.h"
#include "ui/GameScene.h"
#include "ui/MovieAdsDialog.h"

namespace {

// The platform's reward video, driven by the test.
struct FakeVideo {
  bool prepared = true;
  bool playing = false;
  // Stays set until the game calls resetMovieReward; starting another video does not clear it.
  bool watched = false;
  int shows = 0;
  // The answers capture `this`, so this object must stay at its address for as long as the bridge
  // may call them.
  void install() {
    using ke::BridgeArgs;
    using ke::BridgeValue;
    auto& bridge = ke::context().bridge();
    // A playing video does not count as prepared, even when `prepared` is true.
    BridgeMethods::answer(bridge, "isAdfurikunVideoPrepared",
                          [this](const BridgeArgs&) { return BridgeValue{prepared && !playing}; });
    BridgeMethods::answer(bridge, "isAdfurikunVideoShown",
                          [this](const BridgeArgs&) { return BridgeValue{watched}; });
    BridgeMethods::answer(bridge, "resetMovieReward", [this](const BridgeArgs&) {
      watched = false;
      return BridgeValue{};
    });
    BridgeMethods::answer(bridge, "showAdfurikunVedio", [this](const BridgeArgs&) {
      playing = true;
      ++shows;
      return BridgeValue{};
    });
  }
  // Only changes what the bridge will answer; the dialog learns of it at its next update().
  void finish() {
    playing = false;
    watched = true;
  }
  // Leaves `watched` false, so the reward answer is the same as while the video was still playing.
  void closeEarly() { playing = false; }
};

// Puts the dialog in a real GameScene, with the fake video behind the bridge and an audio backend
// that records its calls. A test calls open() first and then frames(), because the dialog finds
// out that a video was watched only by polling.
class MovieAdsDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto backend = std::make_unique<ke::NullAudioBackend>();
    // Taken before the move empties `backend`. The audio engine owns the object from then on, and
    // this pointer is good until TearDown replaces it.
    audio = backend.get();
    ke::context().audio().setBackend(std::move(backend));
    video.install();
  }
  void TearDown() override {
    // Replacing the backend leaves `audio` dangling, so nothing may read it after this.
    ke::context().audio().setBackend(std::make_unique<ke::NullAudioBackend>());
    UiTest::TearDown();
  }
  // Builds a new screen and shows its dialog, replacing the `screen` and `dialog` of an earlier
  // call. A failed ASSERT in here returns from this helper only, not from the test that called it.
  void open() {
    screen = GameScene::create();
    ASSERT_NE(screen, nullptr);
    runScene(screen);
    dialog = screen->movieAdsDialog;
    if (!dialog) {  // a screen that does not make its dialog yet
      dialog = MovieAdsDialog::create(screen);
      screen->addChild(dialog, Util::LAYER_UI);
    }
    ASSERT_NE(dialog, nullptr);
    dialog->show();
  }
  // The per-frame poll the game screen makes while the dialog is visible.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Polls before stepping, so a finish() made just before frames(1) is noticed in that one
      // frame. Visibility is checked again on every pass because the dialog can close midway.
      if (dialog->isVisible()) dialog->update();
      step();
    }
  }
  // Takes an open dialog with a prepared video from the offer to the turning roulette: three polls
  // with no reward reported, then one that sees it.
  void watchToRoulette() {
    dialog->playBtnCallback();
    frames(3);
    video.finish();
    frames(1);
    ASSERT_TRUE(dialog->afterPlayingNode->isVisible());
  }
  // Reads the store and not AudioManager, so a temporary mute cannot be mistaken for the player's
  // choice. A missing key reads as sound on.
  bool storedSound() { return ke::context().store().getBool("KEY_SOUND", true); }
  // The record keeps growing, so clear audio->calls first to ask about music started from that
  // point on.
  bool musicStarted() const {
    for (const std::string& c : audio->calls)
      if (c.find("playMusic") == 0 && c.find("378-14.mp3") != std::string::npos) return true;
    return false;
  }

  FakeVideo video;
  ke::NullAudioBackend* audio = nullptr;
  GameScene* screen = nullptr;
  MovieAdsDialog* dialog = nullptr;
};

TEST_F(MovieAdsDialogTest, AWatchedVideoRunsTheRouletteAndStopGivesThePrizeOnce) {
  struct Case {
    int prize;
  } cases[] = {{0}, {1}, {2}};
  for (const Case& c : cases) {
    freshInstall();
    // Assignment resets the fields but keeps the object's address, which the bridge's answers
    // hold.
    video = FakeVideo();
    video.install();
    Game& g = game();
    g.heroLv = 60;
    // Derives the hero values for level 60 first, so the `hp` read below differs from the later
    // value only through the prize.
    g.updateGameValue();
    g.summonCooldown[0] = 120;  // cooling down
    g.summonCooldown[1] = 300;
    g.summonActive[1] = 10;  // running: its cooldown waits
    const TrillionNumber hp = g.heroHP;
    open();
    EXPECT_TRUE(dialog->beforePlayingNode->isVisible());
    if (c.prize == 0) shot("movie_offer");
    watchToRoulette();
    EXPECT_FALSE(g.movieAdsPlaying);
    EXPECT_FALSE(dialog->beforePlayingNode->isVisible());
    // The lamps turn every 0.05 s.
    const int cursor = dialog->drawCursor;
    frames(3);
    EXPECT_NE(dialog->drawCursor, cursor);

    // Overwrites the prize the dialog holds, so that each case checks a known one.
    dialog->prize = c.prize;
    if (c.prize == 0) shot("movie_roulette");
    dialog->stopBtnCallback();
    dialog->stopBtnCallback();  // a second tap changes nothing
    EXPECT_TRUE(dialog->drawStopped);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(dialog->prizeLights[k]->isVisible(), k == c.prize);
    frames(10);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(dialog->prizeLights[k]->isVisible(), k == c.prize) << "lamps stopped";
    switch (c.prize) {
      case 0:  // no companion owned: 50 coins, in all four totals, saved
        // If the second stop paid as well, this would be 100.
        EXPECT_EQ(g.currCoin, TrillionNumber(50));
        EXPECT_EQ(g.allRdTotalCoin, TrillionNumber(50));
        EXPECT_EQ(g.currRdTotalCoin, TrillionNumber(50));
        EXPECT_EQ(g.towerTotalCoin, TrillionNumber(50));
        // The default is "0", so reading "50" proves that the coins were saved.
        EXPECT_EQ(DataManager::loadData(CURR_COIN_KEY, "0"), "50");
        break;
      case 1:
        EXPECT_EQ(g.movieAdsHeroLv, 1);
        EXPECT_EQ(DataManager::loadData(MOVIE_ADS_HERO_LV_KEY, 0), 1);
        EXPECT_GT(g.heroHP, hp) << "new heroes take the bonus level at once";
        EXPECT_EQ(g.currCoin, TrillionNumber(0));
        break;
      case 2:
        EXPECT_EQ(g.summonCooldown[0], 0);
        EXPECT_EQ(g.summonCooldown[1], 300) << "a running summon keeps its cooldown";
        EXPECT_EQ(g.movieAdsHeroLv, 0);
        break;
    }
    // Two seconds after the stop the dialog goes.
    frames(100);
    // 110 frames have passed since the stop and the dialog is still up; by frame 140 it must be
    // gone.
    EXPECT_TRUE(dialog->isVisible());
    frames(30);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->afterPlayingNode->isVisible());
    // Replaces the finished screen, so the next case begins without its dialog.
    ke::context().runner().runFirstScene(ke::Scene::create());
  }
}

TEST_F(MovieAdsDialogTest, TheCoinPrizeComesFromTheHighestCompanionAndIsCentredUnderItsPrize) {
  struct Case {
    int job;            // -1: no companion owned
    const char* price;  // that job's price
    const char* digits;
    int unitPicture;  // -1: no unit picture
  } cases[] = {
      {-1, "0", "50", -1},           {0, "1111", "9999", -1},  // 9999: the plain number, no unit picture
      {3, "2000", "1", 0},                                     // 18000 = 1万8000: "1" and the 万 picture
      {8, "1000000000000", "9", 2},                            // 9兆
      {8, "12345678901", "1111", 1},  // 1111億1111万0109 shows its highest unit only
  };
  open();
  for (const Case& c : cases) {
    Game& g = game();
    // Clears the previous case's companion, which could otherwise be the highest one and set the
    // amount.
    for (int j = 0; j < 9; ++j) g.soldierLv[j] = 0;
    if (c.job >= 0) {
      g.soldierLv[c.job] = 1;
      // The prize is nine times this price: 1111 gives 9999, 2000 gives 18000, and 12345678901
      // gives 111111110109. With no companion it is a flat 50.
      g.soldierPrice[c.job] = TrillionNumber(c.price);
    }
    // Recomputes the amount and lays out the row again, so one open dialog serves all the cases.
    // The argument picks the height: false puts the row 90 below the centre, true 40 below.
    dialog->setCoinLabel(false);
    EXPECT_EQ(dialog->coinDigits->string(), c.digits) << c.price;
    EXPECT_EQ(dialog->coinUnit->isVisible(), c.unitPicture >= 0) << c.price;
    if (c.unitPicture >= 0) {
      char path[64];
      std::snprintf(path, sizeof path, "UI/number/JP/number_shop_digit_%02d.png", c.unitPicture);
      EXPECT_EQ(dialog->coinUnit->picturePath(), path);
    }
    // The row (digits, unit, coin) is centred under the coin prize.
    const float left = dialog->coinDigits->positionX();
    // The positions are left edges, so the icon's width is added to reach the row's right end.
    // Digits and unit change the row's width, which is why its middle is compared and not either
    // end.
    const float right = dialog->coinIcon->positionX() + dialog->coinIcon->contentSize().width;
    EXPECT_NEAR((left + right) * 0.5f, Util::POINT_CENTER().x - 135, 0.01f) << c.price;
    EXPECT_EQ(dialog->coinDigits->positionY(), Util::POINT_CENTER().y - 90);
    if (c.unitPicture == 1) {
      step();
      shot("movie_offer_unit");
    }
  }
  dialog->setCoinLabel(true);
  EXPECT_EQ(dialog->coinDigits->positionY(), Util::POINT_CENTER().y - 40);
}

TEST_F(MovieAdsDialogTest, TheVideoMutesTheGameButNeverChangesThePlayersSetting) {
  for (bool playerSound : {true, false}) {
    freshInstall();
    video = FakeVideo();
    video.install();
    AudioManager::saveSoundSettings(playerSound);
    audio->calls.clear();
    open();
    dialog->playBtnCallback();
    EXPECT_EQ(video.shows, 1);
    EXPECT_TRUE(game().movieAdsPlaying);
    // The mute is kept apart from the stored setting, so quitting during a video cannot leave the
    // player's sound switched off.
    EXPECT_TRUE(AudioManager::isTemporarilyMuted());
    EXPECT_EQ(storedSound(), playerSound) << "a restart now reads the player's own setting";
    // Nothing plays under the video.
    audio->calls.clear();
    // Calls the effect and the music directly; the mute has to stop both before they reach the
    // backend.
    AudioManager::playEff("sounds/S282-39.mp3");
    AudioManager::playBGM("sounds/378-14.mp3");
    EXPECT_TRUE(audio->calls.empty());

    frames(5);
    video.finish();
    frames(1);
    EXPECT_FALSE(AudioManager::isTemporarilyMuted());
    EXPECT_EQ(storedSound(), playerSound);
    // The calls were cleared under the mute, so music found here was started when the mute ended.
    // A player with sound off must still hear none.
    EXPECT_EQ(musicStarted(), playerSound);
    ke::context().runner().runFirstScene(ke::Scene::create());
  }
}

TEST_F(MovieAdsDialogTest, AVideoClosedBeforeItsRewardIsSettledWhenTheDialogCloses) {
  AudioManager::saveSoundSettings(true);
  open();
  dialog->playBtnCallback();
  frames(5);
  video.closeEarly();  // no reward comes
  // No number of polls settles this video, because the dialog waits for a reward report that will
  // not come.
  frames(30);
  EXPECT_TRUE(dialog->beforePlayingNode->isVisible()) << "the offer stays";
  EXPECT_TRUE(game().movieAdsPlaying);
  // The fake would answer "prepared" again by now, so it is the dialog itself that refuses, as it
  // still counts the first video as playing.
  dialog->playBtnCallback();
  EXPECT_EQ(video.shows, 1) << "a second play waits while the first may still be playing";

  audio->calls.clear();
  // Closing ends the wait: the playing flag drops, the mute is lifted and the music starts, but
  // nothing is paid.
  dialog->closeBtnCallback();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(game().movieAdsPlaying) << "offline earnings and interstitials come back";
  EXPECT_FALSE(AudioManager::isTemporarilyMuted());
  EXPECT_TRUE(storedSound());
  EXPECT_TRUE(musicStarted());
  EXPECT_EQ(game().currCoin, TrillionNumber(0));

  // The offer can be taken again.
  dialog->show();
  dialog->playBtnCallback();
  EXPECT_EQ(video.shows, 2);
  frames(2);
  video.finish();
  frames(1);
  EXPECT_TRUE(dialog->afterPlayingNode->isVisible());
}

TEST_F(MovieAdsDialogTest, NoPreparedVideoAndAStaleReport) {
  video.prepared = false;
  open();
  // With no video to show, the press must not set the playing flag or mute the game, since no
  // report would come to undo either.
  dialog->playBtnCallback();
  EXPECT_EQ(video.shows, 0);
  EXPECT_FALSE(game().movieAdsPlaying);
  EXPECT_FALSE(AudioManager::isTemporarilyMuted());

  // A watched report nobody waited for does not pay the next video before it is seen.
  video.prepared = true;
  video.watched = true;
  // The bridge already answers "watched", but the dialog has started no video, so the offer must
  // stay.
  frames(2);
  EXPECT_TRUE(dialog->beforePlayingNode->isVisible());
  dialog->playBtnCallback();
  // The fake keeps `watched` when a video starts, so the offer survives these polls only because
  // the dialog resets the old report when it plays.
  frames(3);
  EXPECT_TRUE(dialog->beforePlayingNode->isVisible());
  EXPECT_TRUE(game().movieAdsPlaying);
}

TEST_F(MovieAdsDialogTest, HidingWhileTheRouletteTurnsPaysOnceAndHidesOnce) {
  open();
  watchToRoulette();
  dialog->prize = 0;
  // What a cleared tower does: hide on every frame.
  for (int i = 0; i < 5; ++i) {
    if (i > 0) dialog->prize = 1;  // later frames cannot change what was paid
    // The first call pays the prize held at that moment, 50 coins here as no companion is owned. A
    // later call that paid again would show up in movieAdsHeroLv, as the prize is 1 by then.
    dialog->hide();
    step();
  }
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(game().currCoin, TrillionNumber(50));
  EXPECT_EQ(game().movieAdsHeroLv, 0);
  // Runs well past the delay that follows a stop, in case a pending close pays a second time.
  frames(200);
  EXPECT_EQ(game().currCoin, TrillionNumber(50));
}

TEST_F(MovieAdsDialogTest, TheOfferInvitesWithTheHeroNameOfTheHighestTower) {
  // Set before open(), because the label is read straight afterwards with no update in between.
  game().topTower = 2;
  open();
  const ke::Label* invite = dialog->inviteLabel;
  ASSERT_NE(invite, nullptr);
  EXPECT_EQ(invite->string(), "这游戏真有趣！\n勇者啊啊啊啊也一起来玩吧！");
}

}  // namespace
