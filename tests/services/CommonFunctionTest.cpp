#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TestSupport.h"
#include "services/BridgeMethods.h"
#include "services/CommonFunction.h"

namespace {

using ke::BridgeArgs;
using ke::BridgeValue;

class Bridge : public CoreFixture {
 protected:
  CommonFunction* cf = CommonFunction::getInstance();

  const ke::BridgeCall& last() { return calls().back(); }
};

}  // namespace

TEST_F(Bridge, AbsentPlatformGivesDefaults) {
  EXPECT_FALSE(cf->isTablet());
  EXPECT_FALSE(cf->isAppInstalled("line://"));
  EXPECT_FALSE(cf->isAdfurikunVideoPrepared());
  EXPECT_FALSE(cf->isAdfurikunVideoShown());
  EXPECT_FALSE(cf->isWebViewVisible());
  EXPECT_EQ(cf->getPackageName(), "");
  EXPECT_EQ(cf->getPackageVersion(), "");
  EXPECT_EQ(cf->getOSVersion(), "");
  EXPECT_EQ(cf->getModelName(), "");
  EXPECT_EQ(cf->getFacebookFriendCount(), 0);
  EXPECT_EQ(cf->getCurrentTime(), 0);
  // Each of those still asked the platform, under the shell's class.
  ASSERT_EQ(calls().size(), 11u);
  EXPECT_EQ(calls()[0].classPath, "com/pellvane/gameengine/CommonFunction");
  EXPECT_EQ(calls()[0].method, "isTablet");
  EXPECT_EQ(calls()[0].signature, "()Z");
}

TEST_F(Bridge, ResultsOfThePlatform) {
  answer("isTablet", true);
  answer("getPackageName", std::string("com.pellvane.kestrune"));
  answer("getFacebookFriendCount", int32_t{12});
  answer("isAppInstalled", int32_t{1});              // any non-zero is true
  answer("getCurrentTime", int64_t{4102444800123});  // past 2038: kept whole
  answer("getModelName", int32_t{5});                // a wrong kind reads as the default
  EXPECT_TRUE(cf->isTablet());
  EXPECT_EQ(cf->getPackageName(), "com.pellvane.kestrune");
  EXPECT_EQ(cf->getFacebookFriendCount(), 12);
  EXPECT_TRUE(cf->isAppInstalled("x"));
  EXPECT_EQ(cf->getCurrentTime(), 4102444800123);
  EXPECT_EQ(cf->getModelName(), "");
}

// A method's arguments are kept in room of its own from one call to the next: every call must
// still deliver its own, also when the platform method calls the same operation while it runs.
TEST_F(Bridge, EachCallDeliversItsOwnArgumentsEvenFromInsideTheSameMethod) {
  std::vector<std::string> seen;
  BridgeMethods::answer(ke::context().bridge(), "setWebViewAdsUrl", [&](const BridgeArgs& a) {
    if (std::get<std::string>(a[0]) == "outer") cf->setWebViewAdsUrl(7, "inner");
    seen.push_back(std::get<std::string>(a[0]) + "@" + std::to_string(std::get<int32_t>(a[1])));
    return BridgeValue{};
  });
  cf->setWebViewAdsUrl(1, "outer");
  cf->setWebViewAdsUrl(2, "again");
  cf->setWebViewAdsUrl(3, "outer");
  EXPECT_EQ(seen, (std::vector<std::string>{"inner@7", "outer@1", "again@2", "inner@7", "outer@3"}));
}

TEST_F(Bridge, NamesSignaturesAndArgumentOrder) {
  struct Expect {
    std::function<void()> call;
    const char* method;
    const char* signature;
    BridgeArgs args;
  };
  const std::vector<Expect> cases = {
      // Fewer arguments reach the platform than the operation takes.
      {[&] { cf->initLeaderboard("key", 1); }, "initPlayServices", "()V", {}},
      {[&] { cf->initWebViewAds(3, 640.0f, 1136.0f, false); },
       "initWebViewAds",
       "(IZ)V",
       {int32_t{3}, false}},
      // The slot goes last.
      {[&] { cf->setWebViewAdsUrl(2, "http://h/p"); },
       "setWebViewAdsUrl",
       "(Ljava/lang/String;I)V",
       {std::string("http://h/p"), int32_t{2}}},
      {[&] { cf->setWebViewAdsSize(1, 446.0f, 160.0f); },
       "setWebViewAdsSize",
       "(FFI)V",
       {446.0f, 160.0f, int32_t{1}}},
      {[&] { cf->setWebViewAdsPos(0, 10.5f, 20.0f); },
       "setWebViewAdsPos",
       "(FFI)V",
       {10.5f, 20.0f, int32_t{0}}},
      {[&] { cf->scheduleNotification("m", "DAILY_2100", 90, 0, true, 1440); },
       "scheduleNotification",
       "(Ljava/lang/String;Ljava/lang/String;IIZI)V",
       {std::string("m"), std::string("DAILY_2100"), int32_t{90}, int32_t{0}, true, int32_t{1440}}},
      {[&] { cf->showAdStirBanner("media", "2", "bottom", 0); },
       "showAdStirBanner",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
       {std::string("media"), std::string("2"), std::string("bottom"), int32_t{0}}},
      {[&] { cf->openUrl("http://x", true); },
       "openUrl",
       "(Ljava/lang/String;Z)V",
       {std::string("http://x"), true}},
      {[&] { cf->initAdlantisIcon(2, 1.5f, 2.5f, true); },
       "initAdlantisIcon",
       "(IFFZ)V",
       {int32_t{2}, 1.5f, 2.5f, true}},
      {[&] { cf->findFacebookFriendID("abc"); },
       "findFacebookFriendID",
       "(Ljava/lang/String;)I",
       {std::string("abc")}},
      {[&] { cf->getFacebookFriendName(4); }, "getFacebookFriendName", "(I)Ljava/lang/String;", {int32_t{4}}},
      {[&] { cf->ShowAmazonDialog(); }, "showAmazonDialog", "()V", {}},
      {[&] { cf->showAdfurikunVedio(); }, "showAdfurikunVedio", "()V", {}},
      {[&] { cf->showPlayHaven("t", "s", "kestruneads"); },
       "showPlayHaven",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
       {std::string("t"), std::string("s"), std::string("kestruneads")}},
      {[&] { cf->showDialogAds("a", "b", "c", "d", "e"); },
       "showDialogAds",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
       {std::string("a"), std::string("b"), std::string("c"), std::string("d"), std::string("e")}},
  };
  for (const Expect& e : cases) {
    ke::context().bridge().clearRecordedCalls();
    e.call();
    ASSERT_EQ(calls().size(), 1u) << e.method;
    EXPECT_EQ(last().method, e.method);
    EXPECT_EQ(last().signature, e.signature) << e.method;
    EXPECT_EQ(last().args, e.args) << e.method;
  }
}

TEST_F(Bridge, PromotionVideoSetsItsStatusFirst) {
  cf->initAppliPromotionVideo("a", "b", "c", "d");
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].method, "setAppliPromotionVideoStatus");
  EXPECT_EQ(calls()[0].signature, "(IIII)V");
  EXPECT_EQ(calls()[0].args, (BridgeArgs{int32_t{0}, int32_t{1}, int32_t{2}, int32_t{3}}));
  EXPECT_EQ(calls()[1].method, "initAppliPromotionVideo");
  EXPECT_EQ(calls()[1].args.size(), 4u);
}

TEST_F(Bridge, EmptyOperationsReachNoPlatformMethod) {
  // The platform class has no such methods: the table does not list them, so no platform can
  // answer them, and the operations do not ask.
  for (const char* name : {"hasChartboostRewardedVideo", "getChartboostVideoViewCount", "initFluctBanner",
                           "showFluctIcon", "initGameFeat", "showAppliPromotionWall"}) {
    EXPECT_EQ(BridgeMethods::find(name), nullptr) << name;
  }
  cf->initFluctBanner("id");
  cf->showFluctBanner(true);
  cf->hideFluctBanner();
  cf->initFluctInters("id");
  cf->showFluctInters();
  cf->hideFluctInters();
  cf->initFluctIcon("id");
  cf->showFluctIcon(1, 2);
  cf->hideFluctIcon();
  cf->initFluctRect("id");
  cf->showFluctRect(1, 2);
  cf->hideFluctRect();
  cf->initGameFeat("id");
  cf->showAppliPromotionWall();
  cf->initAppliPromotionWallIcon("a", "b");
  cf->showAppliPromotionWallIcon(1, 2);
  cf->hideAppliPromotionWallIcon();
  cf->showAppliPromotionVideoIcon(1, 2);
  cf->hideAppliPromotionVideoIcon();
  cf->initChartboost("a", "b");
  cf->showChartboostRewardVideo();
  cf->resetChartboostVideoViewCount();
  EXPECT_FALSE(cf->hasChartboostRewardedVideo());
  EXPECT_EQ(cf->getChartboostVideoViewCount(), 0);
  EXPECT_TRUE(calls().empty());
}

// Every operation that reaches the platform, with arguments of the right kinds: each call is a row
// of the table, under its signature, with arguments that fit it (a mistyped name or signature in
// CommonFunction stops here).
TEST_F(Bridge, EveryOperationCallsAMethodOfTheTable) {
  const std::string t = "x";
  const std::vector<std::function<void()>> operations = {
      [&] { cf->getPackageName(); },
      [&] { cf->getPackageVersion(); },
      [&] { cf->getOSVersion(); },
      [&] { cf->getModelName(); },
      [&] { cf->getApplicationLanguage(); },
      [&] { cf->getCurrentTime(); },
      [&] { cf->isAppInstalled(t); },
      [&] { cf->isTablet(); },
      [&] { cf->showDialogAds(t, t, t, t, t); },
      [&] { cf->initWebViewIcon(); },
      [&] { cf->showWebViewIcon(); },
      [&] { cf->hideWebViewIcon(); },
      [&] { cf->setWebViewGravity(1); },
      [&] { cf->initWebView(); },
      [&] { cf->hideWebView(); },
      [&] { cf->isWebViewVisible(); },
      [&] { cf->openUrl(t, true); },
      [&] { cf->preLoadUrl(t); },
      [&] { cf->isUrlPreLoaded(); },
      [&] { cf->showPreLoadedUrl(); },
      [&] { cf->initGameShare(); },
      [&] { cf->setGameShareInfo(t, t, t, t); },
      [&] { cf->showGameShare(); },
      [&] { cf->showGameShareMail(); },
      [&] { cf->showGameShareTwitter(); },
      [&] { cf->showGameShareFacebook(); },
      [&] { cf->showGameShareLine(); },
      [&] { cf->isGameShared(); },
      [&] { cf->resetGameShared(); },
      [&] { cf->initAidSDK(t); },
      [&] { cf->startAidSDKLoading(); },
      [&] { cf->stopAidSDKLoading(); },
      [&] { cf->showAidSDKDialog(); },
      [&] { cf->initAppExTrade(1, t); },
      [&] { cf->showAppExTrade(1); },
      [&] { cf->showGameFeat(t); },
      [&] { cf->initAdlantis(t); },
      [&] { cf->initAdlantisIcon(1, 2, 3, true); },
      [&] { cf->showAdlantisIcon(1); },
      [&] { cf->hideAdlantisIcon(1); },
      [&] { cf->initSmartMad(t, t, true); },
      [&] { cf->showSmartMad(); },
      [&] { cf->hideSmartMad(); },
      [&] { cf->initLeaderboard(t, 1); },
      [&] { cf->signInGooglePlayServices(); },
      [&] { cf->signOutGooglePlayServices(); },
      [&] { cf->hasSignedInGooglePlayServices(); },
      [&] { cf->showLeaderboard(t); },
      [&] { cf->addRanking(1, t); },
      [&] { cf->showAchievements(); },
      [&] { cf->addAchievement(t); },
      [&] { cf->addAchievementWithPercentage(t, 50); },
      [&] { cf->showPlayHaven(t, t, t); },
      [&] { cf->initFacebook(true); },
      [&] { cf->logoutFacebook(); },
      [&] { cf->isFacebookLogin(); },
      [&] { cf->getFacebookID(); },
      [&] { cf->getFacebookUserName(); },
      [&] { cf->getFacebookAccessToken(); },
      [&] { cf->getFacebookFriendCount(); },
      [&] { cf->getFacebookFriendID(1); },
      [&] { cf->findFacebookFriendID(t); },
      [&] { cf->getFacebookFriendName(1); },
      [&] { cf->initAmazon(t, true); },
      [&] { cf->showAmazon(); },
      [&] { cf->hideAmazon(); },
      [&] { cf->ShowAmazonDialog(); },
      [&] { cf->initAdfurikun(); },
      [&] { cf->addAdfurikun(t, 1, 2, 3, 4); },
      [&] { cf->showAdfurikun(1); },
      [&] { cf->hideAdfurikun(1); },
      [&] { cf->initAdfurikunInterstitial(t); },
      [&] { cf->showAdfurikunInterstitial(); },
      [&] { cf->canUseAppliPromotionVideoAds(); },
      [&] { cf->initAppliPromotionVideo(t, t, t, t); },
      [&] { cf->showAppliPromotionVideoAds(); },
      [&] { cf->resetAppliPromotionVideoAds(); },
      [&] { cf->getAppliPromotionVideoAdsStatus(); },
      [&] { cf->initAppFlood(t, t); },
      [&] { cf->showAppFloodFullScreen(); },
      [&] { cf->initNendInterstitial(t, t); },
      [&] { cf->showNendInterstitial(); },
      [&] { cf->scheduleNotification(t, t, 1, 0, true, 1440); },
      [&] { cf->isNotificationScheduled(t); },
      [&] { cf->getScheduledNotifications(); },
      [&] { cf->cancelNotification(t); },
      [&] { cf->cancelAllNotifications(); },
      [&] { cf->initAdStir(); },
      [&] { cf->showAdStirBanner(t, t, t, 1); },
      [&] { cf->removeAdStir(); },
      [&] { cf->showAdStirAds(true); },
      [&] { cf->initAdStirIcon(); },
      [&] { cf->addAdStirIcon(t, t, t, 1, 2, 3); },
      [&] { cf->removeAdStirIcon(); },
      [&] { cf->showAdStirIcon(true); },
      [&] { cf->initAdColony(t, t); },
      [&] { cf->showAdColonyVideo(t); },
      [&] { cf->hasAdColonyVideo(); },
      [&] { cf->resetAdColonyVideoShown(); },
      [&] { cf->getAdColonyVideoShown(); },
      [&] { cf->getAdColonyReward(); },
      [&] { cf->resetAdColonyReward(); },
      [&] { cf->initUnityAds(t); },
      [&] { cf->showUnityAdsVideo(t); },
      [&] { cf->hasUnityAdsVideo(t); },
      [&] { cf->resetUnityAdsVideoShown(); },
      [&] { cf->getUnityAdsVideoShown(); },
      [&] { cf->initWebViewAds(3, 1, 2, true); },
      [&] { cf->showWebViewAds(1); },
      [&] { cf->hideWebViewAds(1); },
      [&] { cf->setWebViewAdsUrl(1, t); },
      [&] { cf->setWebViewAdsSize(1, 2, 3); },
      [&] { cf->setWebViewAdsPos(1, 2, 3); },
      [&] { cf->initAdfurikunReward(t); },
      [&] { cf->showAdfurikunVedio(); },
      [&] { cf->resetMovieReward(); },
      [&] { cf->isAdfurikunVideoShown(); },
      [&] { cf->isAdfurikunVideoPrepared(); },
  };
  std::set<std::string> reached;
  for (const auto& operation : operations) operation();
  for (const auto& c : calls()) {
    SCOPED_TRACE(c.method);
    const ke::BridgeMethodInfo* row = BridgeMethods::find(c.method);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(c.signature, row->signature);
    EXPECT_TRUE(BridgeMethods::argumentsFit(c.signature, c.args));
    reached.insert(c.method);
  }
  // ... and every row of the table is reached by some operation: the table lists no stray method.
  for (const auto& row : BridgeMethods::all()) EXPECT_EQ(reached.count(row.name), 1u) << row.name;
}

// The table's answers for a platform without the method are the defaults of each result kind.
TEST_F(Bridge, TheTableGivesEachMethodOnceWithTheDefaultOfItsResult) {
  std::set<std::string> names;
  for (const auto& row : BridgeMethods::all()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "listed twice";
    switch (BridgeMethods::resultKind(row.signature)) {
      case 'V':
        EXPECT_TRUE(std::holds_alternative<std::monostate>(row.fallback));
        break;
      case 'Z':
        EXPECT_EQ(row.fallback, BridgeValue{false});
        break;
      case 'I':
        EXPECT_EQ(row.fallback, BridgeValue{int32_t{0}});
        break;
      case 'J':
        EXPECT_EQ(row.fallback, BridgeValue{int64_t{0}});
        break;
      case 'L':
        EXPECT_EQ(row.fallback, BridgeValue{std::string()});
        break;
      default:
        ADD_FAILURE() << "no result kind in " << row.signature;
    }
  }
  EXPECT_TRUE(BridgeMethods::argumentsFit("(Ljava/lang/String;IZFJ)V",
                                          {std::string("a"), int32_t{1}, true, 1.5f, int64_t{2}}));
  EXPECT_FALSE(BridgeMethods::argumentsFit("(Ljava/lang/String;I)V", {int32_t{1}, std::string("a")}));
  EXPECT_FALSE(BridgeMethods::argumentsFit("(I)V", {}));
}

// A method the table does not list (a typo, or a signature of its own) is a programming error:
// it stops a debug build and the tests, whether it is called or answered.
TEST_F(Bridge, AnUnlistedMethodStopsADebugBuild) {
  auto& bridge = ke::context().bridge();
  BridgeMethods::declare(bridge);
  EXPECT_DEATH(BridgeMethods::call(bridge, "isTablett"), "isTablett  is not a method of");
  EXPECT_DEATH(bridge.call(BridgeMethods::kClassPath, "isTablet", "()I", {}), "its signature is \\(\\)Z");
  EXPECT_DEATH(answer("showAdfurikunVideo", true), "showAdfurikunVideo  is not a method of");
}

// A release build logs it once and answers nothing; the listed methods go on as before.
TEST_F(Bridge, AnUnlistedMethodLogsOnceInAReleaseBuild) {
  kst::ReleaseBuildChecks release;
  kst::LogCapture log;
  auto& bridge = ke::context().bridge();
  answer("isTablet", true);
  answer("isTabletX", true);  // refused
  EXPECT_FALSE(BridgeMethods::call(bridge, "isTabletX").has_value());
  EXPECT_FALSE(BridgeMethods::call(bridge, "isTabletX").has_value());
  EXPECT_TRUE(cf->isTablet());
  size_t lines = 0;
  for (const auto& line : log.lines()) lines += line.find("isTabletX") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1u);
}

// The main screen places and shows or hides its three web-view ad slots every frame: the
// platform hears only what changed, and everything again once the slots are made anew.
TEST_F(Bridge, WebViewAdSlotsPassOnOnlyChanges) {
  auto frame = [&](float y0, bool show0) {
    cf->setWebViewAdsPos(0, 320, y0);
    show0 ? cf->showWebViewAds(0) : cf->hideWebViewAds(0);
    cf->setWebViewAdsPos(1, 320, 730);
    cf->hideWebViewAds(1);
  };
  auto methods = [&] {
    std::vector<std::string> m;
    for (const auto& c : calls()) {
      const auto* slot = c.args.empty() ? nullptr : std::get_if<int32_t>(&c.args.back());
      m.push_back(c.method + (slot ? std::to_string(*slot) : ""));
    }
    ke::context().bridge().clearRecordedCalls();
    return m;
  };
  using V = std::vector<std::string>;
  frame(100, true);
  EXPECT_EQ(methods(), (V{"setWebViewAdsPos0", "showWebViewAds0", "setWebViewAdsPos1", "hideWebViewAds1"}));
  for (int i = 0; i < 3; ++i) frame(100, true);
  EXPECT_EQ(methods(), V{});
  frame(101, true);  // the tower scrolled
  EXPECT_EQ(methods(), V{"setWebViewAdsPos0"});
  frame(101, false);  // a window opened
  EXPECT_EQ(methods(), V{"hideWebViewAds0"});
  cf->initWebViewAds(3, 640, 960, false);
  methods();
  frame(101, false);
  EXPECT_EQ(methods(), (V{"setWebViewAdsPos0", "hideWebViewAds0", "setWebViewAdsPos1", "hideWebViewAds1"}));
  // Slots past those remembered, and no slot at all, are always passed on.
  cf->showWebViewAds(40);
  cf->showWebViewAds(40);
  cf->hideWebViewAds(-1);
  cf->hideWebViewAds(-1);
  EXPECT_EQ(methods(), (V{"showWebViewAds40", "showWebViewAds40", "hideWebViewAds-1", "hideWebViewAds-1"}));
}

TEST_F(Bridge, OneInstance) { EXPECT_EQ(CommonFunction::getInstance(), CommonFunction::getInstance()); }
