/*
 * Drives AppDelegate and Game through launch, background, foreground and shutdown, and checks what
 * they leave in memory, in the settings store and in the recorded platform calls. Inputs such as
 * saved levels, the tablet answer, the language or a plug-in are put in place before onLaunch,
 * because start-up reads them. The later tests cover smaller rules that hang on this life cycle:
 * the tall screen limit, the turn-taking of interstitials, the reminder delay and the sound
 * setting. Recorded calls add up within a test, so counts are taken from a known point or after
 * clearing the record.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <memory>

#include "CoreFixture.h"
#include "core/AppDelegate.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/services/AdsPlugin.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataManager.h"
#include "persistence/WallClock.h"
#include "services/AdvertisementManager.h"

namespace {

class Lifecycle : public CoreFixture {
 protected:
  // Indices of the first occurrence of each name in the recorded calls, in the order given;
  // fails when one is missing or out of order.
  void expectInOrder(const std::vector<std::string>& names) {
    // One snapshot of the names, so the position and the end it is compared with belong to the
    // same list.
    const auto all = callNames();
    size_t at = 0;
    for (const std::string& n : names) {
      // Searches on from the last match, so unrelated calls may come in between.
      auto it = std::find(all.begin() + static_cast<long>(at), all.end(), n);
      // A fatal assertion in a helper leaves the helper, not the test that called it.
      ASSERT_NE(it, all.end()) << n << " missing or out of order";
      // Steps past the match, so one recorded call cannot satisfy two names in a row.
      at = static_cast<size_t>(it - all.begin()) + 1;
    }
  }
  // nth counts from 0 among the calls with this name: the decrement runs just when the name
  // matches, thanks to the order of the && operands. Returns null when there are fewer such calls.
  const ke::BridgeCall* find(const std::string& method, size_t nth = 0) {
    for (const auto& c : calls())
      if (c.method == method && nth-- == 0) return &c;
    return nullptr;
  }
};

// Builds the time with timegm, which reads the fields as UTC; mktime would make the results depend
// on the machine's time zone. tm_year counts from 1900 and tm_mon from 0.
std::time_t utcAt(int hour, int minute) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 23;
  t.tm_hour = hour;
  t.tm_min = minute;
  return timegm(&t);
}

}  // namespace

TEST_F(Lifecycle, FreshInstallStartsANewGame) {
  AppDelegate app;
  Game& g = *app.game;
  // Before start-up: the constructed defaults.
  EXPECT_EQ(g.login, nullptr);
  EXPECT_EQ(g.adManager, nullptr);
  EXPECT_TRUE(g.fromLaunch);
  EXPECT_FALSE(g.interstitialToggle);
  EXPECT_EQ(g.lastSaveTime, 0);

  ASSERT_TRUE(app.onLaunch());
  EXPECT_EQ(g.heroLv, 1);
  EXPECT_EQ(g.currTopFloor, 1);
  EXPECT_EQ(g.tuIndex, -1);
  EXPECT_EQ(g.currTower, 0);
  for (int lv : g.magicLv) EXPECT_EQ(lv, 0);
  for (int lv : g.soldierLv) EXPECT_EQ(lv, 0);
  for (int lv : g.itemLv) EXPECT_EQ(lv, 0);
  EXPECT_TRUE(g.currCoin.isZero());
  EXPECT_TRUE(g.allRdTotalCoin.isZero());
  // Derived values are filled.
  EXPECT_EQ(g.heroHP.toNumString(), "6");
  EXPECT_EQ(g.heroPrice.toNumString(), "3");
  EXPECT_EQ(g.soldierPrice[0].toNumString(), "13");
  EXPECT_EQ(g.magicPrice[12].toNumString(), "20000000000");
  EXPECT_EQ(g.maxHero, 5);
  EXPECT_EQ(g.birthFloor, 1);
  // Set in memory although nothing is written to the store yet, which the next check confirms.
  EXPECT_NE(g.lastSaveTime, 0);
  // The tutorial is not finished, so no offline processing wrote the save time.
  EXPECT_FALSE(ke::context().store().contains("LAST_SAVE_TIME_KEY"));
  EXPECT_TRUE(ke::context().store().contains("LAST_MOVIE_ADS_TIME_KEY"));
  // The services exist and a first scene runs.
  EXPECT_NE(g.adManager, nullptr);
  EXPECT_NE(g.login, nullptr);
  EXPECT_NE(g.leaderboard, nullptr);
  EXPECT_NE(ke::context().runner().runningScene(), nullptr);
  // The phone case: the design width is kept and the visible height varies.
  // TabletsFitTheHeightAndDropTheWebViewAds covers the opposite.
  EXPECT_EQ(ke::context().runner().fitPolicy(), ke::FitPolicy::FixedWidth);
  EXPECT_EQ(ke::context().files().searchPaths(), std::vector<std::string>{"hd"});
  EXPECT_DOUBLE_EQ(ke::context().runner().animationInterval(), 1.0 / 60.0);
}

TEST_F(Lifecycle, StartUpDerivesTheValuesOfTheSavedGame) {
  // Written before the delegate exists, so that start-up finds a saved game.
  DataManager::saveData(HERO_LV_KEY, 20);
  DataManager::saveData(DataManager::indexedKey(SOLDIER_LV_KEY, 3).c_str(), 7);
  AppDelegate app;
  ASSERT_TRUE(app.onLaunch());
  Game& g = *app.game;
  ASSERT_EQ(g.heroLv, 20);
  // Guards the next check: if both levels gave the same hit points, it would also pass with values
  // derived for a new game.
  ASSERT_NE(g.calHeroHP(20), g.calHeroHP(1));
  EXPECT_EQ(g.heroHP, g.calHeroHP(20));
  EXPECT_EQ(g.soldierHP[3], g.calSoldierHP(3, 7));
}

TEST_F(Lifecycle, StartUpTalksToThePlatformInOrder) {
  AppDelegate app;
  ASSERT_TRUE(app.onLaunch());
  expectInOrder({"isTablet", "initWebView", "initGameShare", "setGameShareInfo", "initAidSDK",
                 "initWebViewIcon", "initPlayServices", "initNendInterstitial", "preLoadUrl",
                 "initWebViewAds", "setWebViewAdsUrl", "setWebViewAdsSize", "initAdfurikunReward",
                 "startAidSDKLoading"});
  // AdStir is for Japanese devices only.
  EXPECT_EQ(countCalls("initAdStir"), 0u);

  const ke::BridgeCall* share = find("setGameShareInfo");
  ASSERT_NE(share, nullptr);
  ASSERT_EQ(share->args.size(), 4u);
  EXPECT_EQ(std::get<std::string>(share->args[0]), "Title");
  EXPECT_EQ(std::get<std::string>(share->args[1]), "Desc");
  EXPECT_EQ(std::get<std::string>(share->args[3]), "Icon@2x.png");

  const ke::BridgeCall* webViewAds = find("initWebViewAds");
  ASSERT_NE(webViewAds, nullptr);
  // The arguments are variants, so equality covers the type as well as the value; a plain float or
  // a bool in place of int32_t would fail.
  EXPECT_EQ(webViewAds->args, (ke::BridgeArgs{int32_t{3}, false}));
  const char* pages[] = {"/ad/ios/kestrune/ad_floor_android.php", "/ad/ios/kestrune/ad_status_android.php",
                         "/ad/ios/kestrune/ad_shop_android.php"};
  const float sizes[3][2] = {{560, 160}, {446, 160}, {558, 150}};
  for (int slot = 0; slot < 3; ++slot) {
    // The three calls share one name and are told apart by position, so this also requires the
    // slots to be set up in the order 0, 1, 2.
    const ke::BridgeCall* url = find("setWebViewAdsUrl", static_cast<size_t>(slot));
    ASSERT_NE(url, nullptr);
    const std::string& page = std::get<std::string>(url->args[0]);
    // rfind with position 0 can match at the very start only, which makes it a prefix test.
    EXPECT_EQ(page.rfind("http://", 0), 0u) << page;
    EXPECT_NE(page.find(pages[slot]), std::string::npos) << page;
    EXPECT_EQ(std::get<int32_t>(url->args[1]), slot);
    const ke::BridgeCall* size = find("setWebViewAdsSize", static_cast<size_t>(slot));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->args, (ke::BridgeArgs{sizes[slot][0], sizes[slot][1], int32_t{slot}}));
  }
  EXPECT_EQ(countCalls("setWebViewAdsSize"), 3u);  // a phone keeps the sizes
}

// A banner network that only remembers how it was set up.
class RecordingPlugin : public ke::AdsPlugin {
 public:
  using AdsPlugin::AdsPlugin;
  // Keeps a copy of the parameters, so the test can read them once start-up is over.
  void configDeveloperInfo(const ke::AdsParams& info) override { developerInfo = info; }
  void showAds(const ke::AdsParams&, ke::AdsPosition) override {}
  void hideAds(const ke::AdsParams&) override {}
  ke::AdsParams developerInfo;
};

TEST_F(Lifecycle, TabletsFitTheHeightAndDropTheWebViewAds) {
  answer("isTablet", true);
  auto& plugins = ke::context().ads();
  // Registered before launch, so that start-up can create the plug-in by its name.
  plugins.registerPlugin("AdsAdstir", [] { return std::make_unique<RecordingPlugin>("AdsAdstir"); });
  AppDelegate app;
  app.setDeviceLanguage("ja");
  ASSERT_TRUE(app.onLaunch());
  EXPECT_EQ(ke::context().runner().fitPolicy(), ke::FitPolicy::FixedHeight);
  // Start-up first sends the three phone sizes and then sets each to zero for a tablet, so the
  // zero sizes are calls 3 to 5.
  ASSERT_EQ(countCalls("setWebViewAdsSize"), 6u);
  for (size_t slot = 0; slot < 3; ++slot) {
    const ke::BridgeCall* size = find("setWebViewAdsSize", 3 + slot);
    EXPECT_EQ(size->args, (ke::BridgeArgs{0.0f, 0.0f, static_cast<int32_t>(slot)}));
  }
  // Japanese devices get the AdStir banner, created hidden.
  expectInOrder({"initAdStir", "showAdStirBanner", "showAdStirAds", "initNendInterstitial"});
  EXPECT_EQ(find("showAdStirAds")->args, ke::BridgeArgs{false});
  // ... and banner slot 2 with the AdStir plug-in, weight 100, frame "1".
  EXPECT_TRUE(app.game->adManager->isBannerSlotFilled(2));
  EXPECT_EQ(app.game->adManager->getBannerRatio(2), 100);
  // The cast is valid because the factory registered above makes this type under this name. The
  // checks rely on load returning the instance that start-up configured.
  auto* adstir = static_cast<RecordingPlugin*>(plugins.load("AdsAdstir"));
  EXPECT_EQ(adstir->developerInfo.at("AdstirFrameNo"), "1");
  EXPECT_EQ(adstir->developerInfo.at("AdstirMediaID").size(), 14u);
}

TEST_F(Lifecycle, FinishedTutorialCreditsTheTimeAway) {
  // With both flags saved, the offline processing runs and writes the save time;
  // FreshInstallStartsANewGame shows that the key is absent without them.
  DataManager::saveData(OP_FINISHED_KEY, true);
  DataManager::saveData(TU_FINISHED_KEY, true);
  AppDelegate app;
  ASSERT_TRUE(app.onLaunch());
  EXPECT_TRUE(ke::context().store().contains("LAST_SAVE_TIME_KEY"));
}

TEST_F(Lifecycle, DeinitDeletesTheServicesOnce) {
  AppDelegate app;
  // Calls init directly, without the rest of onLaunch, so the single initWebView call counts the
  // work of init alone.
  app.game->init();
  app.game->init();  // a second start-up does nothing
  EXPECT_EQ(countCalls("initWebView"), 1u);
  app.game->deinit();
  EXPECT_EQ(app.game->adManager, nullptr);
  EXPECT_EQ(app.game->login, nullptr);
  EXPECT_EQ(app.game->leaderboard, nullptr);
  // The pointers are already null here, and a repeated shutdown must cope with that.
  app.game->deinit();
}

// The limit is a height of 16/9 of the width: 640 * 16 / 9 = 1137.78, so 1136 is not tall and 1138
// is. The limit itself counts as tall, and an empty size does not.
TEST_F(Lifecycle, TallScreenThreshold) {
  struct Case {
    float w, h;
    bool tall;
  } cases[] = {{640, 960, false},       {640, 1136, false}, {640, 1138, true},
               {640, 1137.7778f, true}, {768, 1024, false}, {0, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Game::isTallScreenSize(ke::Vec2(c.w, c.h)), c.tall) << c.w << " x " << c.h;
  }
  // From the scene runner's visible area.
  Game g;
  // With the width fixed, the scale is 1080 / 640 = 1.6875 and the visible height 1920 / 1.6875 =
  // 1137.78, right at the limit. The center is half of that, 568.89.
  ke::context().runner().setViewSize(ke::Size(1080, 1920));
  ke::context().runner().setDesignResolution(ke::Size(640, 960), ke::FitPolicy::FixedWidth);
  // Runs after the view and design sizes are set, as the points checked below come from them.
  Util::init();
  EXPECT_FLOAT_EQ(Util::POINT_SCREEN().x, 640);
  EXPECT_NEAR(Util::POINT_SCREEN().y, 1137.78f, 0.01f);
  EXPECT_NEAR(Util::POINT_CENTER().y, 568.89f, 0.01f);
  EXPECT_TRUE(g.isTallScreenSize());
}

TEST_F(Lifecycle, InterstitialAlternatesOutsideJapanese) {
  AppDelegate app;
  Game& g = *app.game;
  g.showInterstitialAds();  // no ad manager yet: nothing
  g.adManager = new AdvertisementManager();
  g.showInterstitialAds();  // no dialog ads announced: nothing
  EXPECT_EQ(countCalls("showPlayHaven"), 0u);
  g.adManager->setHasDialogAds(true);

  std::vector<size_t> shown;
  for (int i = 1; i <= 6; ++i) {
    // The count is compared before and after each call to learn which calls showed an ad, not just
    // how many did.
    const size_t before = countCalls("showPlayHaven");
    g.showInterstitialAds();
    if (countCalls("showPlayHaven") > before) shown.push_back(static_cast<size_t>(i));
  }
  // Shown on the first, third and fifth call and skipped on those between.
  EXPECT_EQ(shown, (std::vector<size_t>{1, 3, 5}));
  EXPECT_EQ(std::get<std::string>(find("showPlayHaven")->args[2]), "kestruneads");

  // While a reward video plays nothing is shown and the rhythm does not move.
  g.movieAdsPlaying = true;
  const bool toggle = g.interstitialToggle;
  g.showInterstitialAds();
  g.showInterstitialAds();
  EXPECT_EQ(countCalls("showPlayHaven"), 3u);
  EXPECT_EQ(g.interstitialToggle, toggle);

  // Japanese devices get the Nend interstitial every time; the toggle is left alone.
  g.movieAdsPlaying = false;
  // Changed on a running game, so the language has to be looked up at each interstitial and not
  // just at launch.
  app.setDeviceLanguage("ja");
  g.showInterstitialAds();
  g.showInterstitialAds();
  EXPECT_EQ(countCalls("showNendInterstitial"), 2u);
  EXPECT_EQ(countCalls("showPlayHaven"), 3u);
  EXPECT_EQ(g.interstitialToggle, toggle);
}

// Japan is nine hours ahead of UTC, so 21:00 there is 12:00 UTC. The delay runs from 1 to 1440
// minutes: exactly at 21:00 it is a full day, not 0. At 23:30, 150 minutes have passed, which
// leaves 1440 - 150 = 1290.
TEST_F(Lifecycle, DailyReminderDelay) {
  struct Case {
    int utcHour, utcMinute, delay;
  } cases[] = {
      {11, 59, 1},     // 20:59 in Japan
      {12, 0, 1440},   // 21:00: the next day's
      {14, 30, 1290},  // 23:30
      {15, 0, 1260},   // midnight
      {11, 0, 60},     // 20:00
      {12, 1, 1439},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AppDelegate::dailyReminderDelayMinutes(utcAt(c.utcHour, c.utcMinute)), c.delay)
        << c.utcHour << ":" << c.utcMinute << " UTC";
}

TEST_F(Lifecycle, BackgroundSavesAndSchedulesTheReminder) {
  // The reminder is timed from the game's clock, not the machine's: at 20:00 in Japan it is an
  // hour away.
  setWallClock([] { return static_cast<int64_t>(utcAt(11, 0)); });
  // The clock is global, so it is put back even when an ASSERT leaves the test early. Being
  // declared before app, this object is destroyed after it, and the delegate sees the fixed clock
  // to its end.
  struct ClockBack {
    ~ClockBack() { setWallClock(nullptr); }
  } clockBack;
  AppDelegate app;
  ASSERT_TRUE(app.onLaunch());
  app.game->currCoin = TrillionNumber(int64_t{123456});
  // Launch has already started the SDK loading once. Clearing the record lets the last check count
  // just the start made on return to the foreground.
  ke::context().bridge().clearRecordedCalls();

  app.onEnterBackground();
  EXPECT_FALSE(ke::context().runner().isAnimating());
  expectInOrder({"stopAidSDKLoading", "cancelAllNotifications", "scheduleNotification"});
  const ke::BridgeCall* n = find("scheduleNotification");
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(n->args.size(), 6u);
  const std::string text = std::get<std::string>(n->args[0]);
  // Two texts are possible, so either is accepted.
  EXPECT_TRUE(text == "帮勇者改名吧。" || text == "勇者「快点改名吧。」") << text;
  EXPECT_EQ(std::get<std::string>(n->args[1]), "DAILY_2100");
  // The minutes from 20:00 to 21:00 in Japan, taken from the fixed clock.
  EXPECT_EQ(std::get<int32_t>(n->args[2]), 60);
  EXPECT_EQ(std::get<int32_t>(n->args[3]), 0);
  EXPECT_EQ(std::get<bool>(n->args[4]), true);
  EXPECT_EQ(std::get<int32_t>(n->args[5]), 1440);
  // The coins were saved on the way out and come back on the way in.
  EXPECT_EQ(DataManager::loadData(CURR_COIN_KEY, "0"), "123456");

  // Emptied in memory, so the amount seen after the return can come from the store alone.
  app.game->currCoin = TrillionNumber();
  app.onEnterForeground();
  EXPECT_TRUE(ke::context().runner().isAnimating());
  EXPECT_EQ(app.game->currCoin.toNumString(), "123456");
  EXPECT_EQ(countCalls("startAidSDKLoading"), 1u);
}

TEST_F(Lifecycle, RemindersOffStillCancelButScheduleNothing) {
  // Set before launch. Cancelling still has to happen, so that a reminder from the time when they
  // were on does not stay scheduled.
  ke::context().store().setBool("KEY_NOTIF", false);
  AppDelegate app;
  ASSERT_TRUE(app.onLaunch());
  app.onEnterBackground();
  EXPECT_EQ(countCalls("cancelAllNotifications"), 1u);
  EXPECT_EQ(countCalls("scheduleNotification"), 0u);
  // With reminders off this text is given without asking the platform, as the next line checks.
  EXPECT_EQ(NotificationManager::getInstance()->getScheduledNotifications(), "NotificationManager is OFF.");
  EXPECT_EQ(countCalls("getScheduledNotifications"), 0u);
}

TEST_F(Lifecycle, SoundFollowsTheSetting) {
  auto backend = std::make_unique<ke::NullAudioBackend>();
  // Taken before the move, which leaves backend empty. It is good until the backend is replaced at
  // the end of the test.
  ke::NullAudioBackend* audio = backend.get();
  ke::context().audio().setBackend(std::move(backend));
  const std::string effect = (dir_ / "hit.mp3").string();
  // The temporary stream closes at the end of this statement, so the file exists with its content
  // before a sound is played.
  std::ofstream(effect) << "x";

  EXPECT_TRUE(AudioManager::loadSoundSettings());  // on when never set
  AudioManager::saveSoundSettings(false);
  EXPECT_FALSE(AudioManager::loadSoundSettings());
  AudioManager::playEff(effect);
  AudioManager::playBGM(effect);
  AudioManager::pauseSound();
  AudioManager::resumeSound();
  AudioManager::stopAllSounds();
  // With sound off, pause, resume and stop are held back too, not just playing.
  EXPECT_TRUE(audio->calls.empty());

  AudioManager::saveSoundSettings(true);
  AudioManager::pauseSound();
  AudioManager::resumeSound();
  AudioManager::stopAllSounds();
  AudioManager::playEff(effect);
  AudioManager::playBGM(effect);
  // Pause, resume and stop each reach effects and music, which makes six calls, and the two plays
  // make eight. The ASSERT also protects the indexes below.
  ASSERT_EQ(audio->calls.size(), 8u);
  EXPECT_EQ(audio->calls[0], "pauseAllEffects");
  EXPECT_EQ(audio->calls[1], "pauseMusic");
  EXPECT_EQ(audio->calls[2], "resumeAllEffects");
  EXPECT_EQ(audio->calls[3], "resumeMusic");
  EXPECT_EQ(audio->calls[4], "stopAllEffects");
  EXPECT_NE(audio->calls[5].find("stopMusic"), std::string::npos);
  EXPECT_NE(audio->calls[6].find("playEffect"), std::string::npos);
  // An effect plays once, while the music checked next loops.
  EXPECT_NE(audio->calls[6].find("loop=0"), std::string::npos) << audio->calls[6];
  EXPECT_NE(audio->calls[7].find("loop=1"), std::string::npos) << audio->calls[7];

  // The setting is read again after any write to the store, however it was made, and from a
  // store opened in its place.
  ke::context().store().setBool("KEY_SOUND", false);
  EXPECT_FALSE(AudioManager::loadSoundSettings());
  {
    ke::SettingsStore::Transaction t(ke::context().store());
    ke::context().store().remove("KEY_SOUND");
    // The removal has to be seen while the transaction is still open, which brings back the
    // default of on.
    EXPECT_TRUE(AudioManager::loadSoundSettings());
  }
  // Leaves the setting off in the old store, so the on read after the switch can only be the
  // default of the new, empty one.
  ke::context().store().setBool("KEY_SOUND", false);
  ke::reopenStore((dir_ / "other.sqlite").string());
  EXPECT_TRUE(AudioManager::loadSoundSettings());
  // Takes this test's backend out of the shared context; audio must not be used afterwards.
  ke::context().audio().setBackend(nullptr);
}
