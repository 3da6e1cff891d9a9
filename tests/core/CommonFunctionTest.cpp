/*
 * Checks how calls on the shared CommonFunction object turn into calls on the platform bridge,
 * without a real platform behind it. The fixture records what reaches the bridge, and answer()
 * sets in advance what a method with a given name and signature returns. The tests cover both
 * directions: results coming back, with the defaults used when there is no answer, and names,
 * signatures and arguments going out. Some operations send fewer or reordered arguments, one sends
 * two calls, and a group sends none. Answers must be in place before the operation that reads them
 * is called.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "services/CommonFunction.h"

namespace {

using ke::BridgeArgs;
using ke::BridgeValue;

class Bridge : public CoreFixture {
 protected:
  CommonFunction* cf = CommonFunction::getInstance();

  // Needs at least one recorded call, since back() on an empty list is undefined; callers check
  // the size first.
  const ke::BridgeCall& last() { return calls().back(); }
};

}  // namespace

// With no answers set, every query falls back to the neutral value of its type: false, the empty
// string or 0.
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
  // The first record belongs to the first query above, as calls are kept in order. The signature
  // is in JNI form: no parameters, boolean result.
  EXPECT_EQ(calls()[0].classPath, "com/pellvane/gameengine/CommonFunction");
  EXPECT_EQ(calls()[0].method, "isTablet");
  EXPECT_EQ(calls()[0].signature, "()Z");
}

// Each answer is registered under both name and signature, so an operation asking with another
// signature would get the default instead.
TEST_F(Bridge, ResultsOfThePlatform) {
  answer("isTablet", "()Z", true);
  answer("getPackageName", "()Ljava/lang/String;", std::string("com.pellvane.kestrune"));
  answer("getFacebookFriendCount", "()I", int32_t{12});
  answer("isAppInstalled", "(Ljava/lang/String;)Z", int32_t{1});  // any non-zero is true
  answer("getCurrentTime", "()J", int64_t{4102444800123});        // past 2038: kept whole
  answer("getModelName", "()Ljava/lang/String;", int32_t{5});     // a wrong kind reads as the default
  EXPECT_TRUE(cf->isTablet());
  EXPECT_EQ(cf->getPackageName(), "com.pellvane.kestrune");
  EXPECT_EQ(cf->getFacebookFriendCount(), 12);
  EXPECT_TRUE(cf->isAppInstalled("x"));
  // The value needs 64 bits; passing through a 32-bit integer on the way would cut it.
  EXPECT_EQ(cf->getCurrentTime(), 4102444800123);
  EXPECT_EQ(cf->getModelName(), "");
}

// The signatures are JNI descriptors, and the arguments must match them in number, kind and order.
// "(FFI)V", for example, takes two floats and then an int and returns nothing, so
// setWebViewAdsSize(1, 446, 160) must arrive as 446, 160, 1. Where an operation drops arguments,
// the signature is shorter too: initWebViewAds passes on the 3 and the false but not 640 and 1136.
TEST_F(Bridge, NamesSignaturesAndArgumentOrder) {
  // The operation is kept as a function so that the loop can clear the record before running it.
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
    // Starts each case with an empty record, so the size check proves that the operation made
    // exactly one call.
    ke::context().bridge().clearRecordedCalls();
    e.call();
    // An ASSERT, because last() below needs a recorded call.
    ASSERT_EQ(calls().size(), 1u) << e.method;
    EXPECT_EQ(last().method, e.method);
    EXPECT_EQ(last().signature, e.signature) << e.method;
    EXPECT_EQ(last().args, e.args) << e.method;
  }
}

// One operation makes two platform calls, and their order is part of what is checked: the status
// must be set before the video is initialised.
TEST_F(Bridge, PromotionVideoSetsItsStatusFirst) {
  cf->initAppliPromotionVideo("a", "b", "c", "d");
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].method, "setAppliPromotionVideoStatus");
  EXPECT_EQ(calls()[0].signature, "(IIII)V");
  // These four numbers do not come from the caller, who passes only the strings; the operation
  // supplies them itself.
  EXPECT_EQ(calls()[0].args, (BridgeArgs{int32_t{0}, int32_t{1}, int32_t{2}, int32_t{3}}));
  EXPECT_EQ(calls()[1].method, "initAppliPromotionVideo");
  // Only the count is compared here: the four strings all go on to the second call.
  EXPECT_EQ(calls()[1].args.size(), 4u);
}

TEST_F(Bridge, EmptyOperationsReachNoPlatformMethod) {
  // Even a platform that has these methods is not asked.
  answer("hasChartboostRewardedVideo", "()Z", true);
  // Both answers differ from the defaults, so the false and 0 expected below cannot have come from
  // the platform.
  answer("getChartboostVideoViewCount", "()I", int32_t{3});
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
  // One check for the whole group: a single call from any operation above would leave a record and
  // fail it.
  EXPECT_TRUE(calls().empty());
}

// The bridge tests keep the pointer in a field, which relies on getInstance() returning the same
// object each time.
TEST_F(Bridge, OneInstance) { EXPECT_EQ(CommonFunction::getInstance(), CommonFunction::getInstance()); }
