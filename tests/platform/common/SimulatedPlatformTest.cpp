#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "SimulatedPlatform.h"
#include "TestSupport.h"
#include "base/TextEdition.h"
#include "engine/services/PlatformBridge.h"
#include "persistence/WallClock.h"

namespace {

using ke::BridgeValue;
using platform::SimulatedPlatform;

// Stands for a Japanese tablet with a 640 x 1136 visible area. The origin is at the bottom left
// and y grows upwards, which the rectangles expected below rely on.
class SimulatedPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SimulatedPlatformOptions o;
    o.device = platform::DeviceFacts::fromMachine(true, "ja");
    o.dataDir = dir_.path();
    platform::registerSimulatedPlatform(o);
    sim().setVisibleArea({0, 0}, {640, 1136});
  }
  void TearDown() override {
    sim().uninstall();
    // The bridge outlives the test, so the calls it recorded would otherwise be carried into the
    // next one.
    ke::context().bridge().clearRecordedCalls();
  }
  static SimulatedPlatform& sim() { return SimulatedPlatform::current(); }
  // A call as the game's bridge makes it, under the table's signature.
  static std::optional<BridgeValue> call(const std::string& name, const ke::BridgeArgs& args = {}) {
    return BridgeMethods::call(ke::context().bridge(), name, args);
  }
  // A method without an answer reads as false here. EXPECT_FALSE on this helper therefore can't
  // tell "no" from "not registered"; call().has_value() can. A result of another type throws from
  // std::get.
  static bool callBool(const std::string& name) {
    auto r = call(name);
    return r && std::get<bool>(*r);
  }
  // No answer becomes an empty text, so a missing method shows up where a text is expected not to
  // be empty.
  static std::string callText(const std::string& name) {
    auto r = call(name);
    return r ? std::get<std::string>(*r) : "";
  }
  // The static list keeps the returned pointer valid after the call, but the next panel() call,
  // for whatever id, replaces it. A test that taps and looks again has to copy what it needs first
  // or ask anew.
  static const platform::Panel* panel(const std::string& id) {
    static std::vector<platform::Panel> last;
    last = sim().panels();
    for (const auto& p : last)
      if (p.id == id) return &p;
    return nullptr;
  }
  kst::TempDir dir_;
};

TEST_F(SimulatedPlatformTest, DeviceFactsComeFromTheBuildMachineAndFlags) {
  EXPECT_EQ(callText("getPackageName"), "com.pellvane.kestrune");
  EXPECT_FALSE(callText("getPackageVersion").empty());
  EXPECT_EQ(callText("getOSVersion").rfind("Linux ", 0), 0u);
  EXPECT_FALSE(callText("getModelName").empty());
  EXPECT_EQ(callText("getApplicationLanguage"), "ja");
  EXPECT_TRUE(callBool("isTablet"));
  auto installed = call("isAppInstalled", {std::string("kestrune2://")});
  ASSERT_TRUE(installed.has_value());
  EXPECT_FALSE(std::get<bool>(*installed));
  auto now = call("getCurrentTime");
  ASSERT_TRUE(now.has_value());
  // The clock is the real one in this test, so the time can only be held against a lower bound.
  EXPECT_GT(std::get<int64_t>(*now), 1700000000);

  // Methods the desktop has no side for stay unregistered: the caller takes its default.
  EXPECT_FALSE(call("hasAdColonyVideo").has_value());
  // Uninstalling takes back the bridge methods and the ad plugins alike. TearDown calls it a
  // second time, so it has to bear being repeated.
  sim().uninstall();
  EXPECT_FALSE(call("isTablet").has_value());
  EXPECT_EQ(ke::context().ads().load("AdsAdmob"), nullptr);
}

// Follows one video through its states: getting ready, ready, playing, watched, and reset.
TEST_F(SimulatedPlatformTest, RewardVideoIsPreparedPlaysAndReportsWatchedUntilReset) {
  EXPECT_FALSE(callBool("isAdfurikunVideoPrepared"));
  call("showAdfurikunVedio");  // not ready: nothing plays
  EXPECT_FALSE(sim().rewardVideoPlaying());
  // Getting ready takes about 3 s: not yet after 2.9 s, done after 3.1 s.
  sim().update(2.9f);
  EXPECT_FALSE(callBool("isAdfurikunVideoPrepared"));
  sim().update(0.2f);
  EXPECT_TRUE(callBool("isAdfurikunVideoPrepared"));

  call("showAdfurikunVedio");
  ASSERT_NE(panel("reward"), nullptr);
  EXPECT_TRUE(panel("reward")->modal);
  // Starting the video uses up the ready one, so a second can't be started from it.
  EXPECT_FALSE(callBool("isAdfurikunVideoPrepared"));
  EXPECT_TRUE(sim().handleTap({10, 10}));  // the overlay takes taps and does not close on them
  EXPECT_NE(panel("reward"), nullptr);
  // 290 steps of 1/60 s come to 4.83 s, and the 20 below bring it to 5.17 s. The video has to end
  // between the two, and only its end sets the watched flag.
  for (int i = 0; i < 290; ++i) sim().update(1.0f / 60);
  EXPECT_FALSE(callBool("isAdfurikunVideoShown"));
  for (int i = 0; i < 20; ++i) sim().update(1.0f / 60);
  EXPECT_TRUE(callBool("isAdfurikunVideoShown"));
  EXPECT_EQ(panel("reward"), nullptr);
  sim().update(10.0f);
  EXPECT_TRUE(callBool("isAdfurikunVideoShown"));  // stays until reset
  call("resetMovieReward");
  EXPECT_FALSE(callBool("isAdfurikunVideoShown"));
  EXPECT_TRUE(callBool("isAdfurikunVideoPrepared"));
}

TEST_F(SimulatedPlatformTest, RewardVideoCloseButtonEndsItWithoutAReward) {
  sim().update(3.1f);
  call("showAdfurikunVedio");
  ASSERT_NE(panel("reward"), nullptr);
  // Copied, since the pointer is replaced by the next panel() call and the rectangle is needed
  // again after the video is gone.
  const ke::Rect close = panel("reward")->closeButton;
  ASSERT_FALSE(close.size.empty());
  EXPECT_TRUE(sim().visibleArea().containsPoint(close.origin));
  // Two seconds in, well before the video would end by itself.
  sim().update(2.0f);
  EXPECT_TRUE(sim().handleTap({close.midX(), close.midY()}));
  EXPECT_EQ(panel("reward"), nullptr);
  EXPECT_FALSE(sim().rewardVideoPlaying());
  // Long enough for a full video to have run out, so a reward that was only late would show here.
  sim().update(10.0f);
  EXPECT_FALSE(callBool("isAdfurikunVideoShown")) << "an early close reports nothing";
  EXPECT_TRUE(callBool("isAdfurikunVideoPrepared")) << "the next video gets ready again";
  // With no video playing the corner is the game's again.
  EXPECT_FALSE(sim().handleTap({close.midX(), close.midY()}));
}

// Slot numbers start at 0, and the first init makes three. Size, address and position may be set
// in separate calls before the slot is shown; it becomes a panel only once it is shown and has an
// area.
TEST_F(SimulatedPlatformTest, WebViewAdSlotsTakeTheirArgumentsSlotLast) {
  call("initWebViewAds", {int32_t{3}, false});
  call("setWebViewAdsSize", {560.0f, 160.0f, int32_t{0}});
  call("setWebViewAdsSize", {0.0f, 0.0f, int32_t{1}});
  call("setWebViewAdsUrl", {std::string("http://ads.invalid/floor.php"), int32_t{0}});
  call("setWebViewAdsPos", {320.0f, 300.0f, int32_t{0}});
  call("setWebViewAdsPos", {320.0f, 500.0f, int32_t{1}});
  EXPECT_EQ(panel("webviewad:0"), nullptr);  // not shown yet
  call("showWebViewAds", {int32_t{0}});
  call("showWebViewAds", {int32_t{1}});
  call("showWebViewAds", {int32_t{7}});  // no such slot: ignored
  ASSERT_NE(panel("webviewad:0"), nullptr);
  // The position is the slot's centre: 320 - 560 / 2 = 40 and 300 - 160 / 2 = 220.
  EXPECT_EQ(panel("webviewad:0")->rect, ke::Rect(40, 220, 560, 160));
  EXPECT_EQ(panel("webviewad:1"), nullptr);  // a slot of size zero shows nothing

  // The revision tells whether the panels changed, so a call that changes nothing must leave it
  // alone.
  uint64_t rev = sim().revision();
  call("setWebViewAdsPos", {320.0f, 300.0f, int32_t{0}});  // placed again, same place
  EXPECT_EQ(sim().revision(), rev);
  call("setWebViewAdsPos", {320.0f, 310.0f, int32_t{0}});
  // Moved up by 10, the lower edge goes with the centre: 310 - 80 = 230.
  EXPECT_EQ(panel("webviewad:0")->rect.origin.y, 230.0f);
  EXPECT_TRUE(sim().handleTap({320, 310}));   // a tap on the slot does not reach the game
  EXPECT_FALSE(sim().handleTap({320, 800}));  // elsewhere it does
  call("hideWebViewAds", {int32_t{0}});
  EXPECT_EQ(panel("webviewad:0"), nullptr);

  // Nonsense from the caller gives no panel of nonsense size, and nothing breaks.
  call("setWebViewAdsPos", {std::numeric_limits<float>::quiet_NaN(), 1e30f, int32_t{2}});
  // Slot 2 exists, so what is tested is the values: not a number and a huge position, a negative
  // width and an endless height.
  call("setWebViewAdsSize", {-50.0f, std::numeric_limits<float>::infinity(), int32_t{2}});
  call("showWebViewAds", {int32_t{2}});
  EXPECT_EQ(panel("webviewad:2"), nullptr);
  call("setWebViewAdsSize", {std::string("wide"), true, int32_t{-1}});  // wrong types: defaults
  // A negative count leaves no slots. Even slot 0, which had a good size and place above, then
  // shows nothing.
  call("initWebViewAds", {int32_t{-5}, false});
  call("showWebViewAds", {int32_t{0}});
  EXPECT_EQ(panel("webviewad:0"), nullptr);
}

// These three panels cover the whole visible area, so a tap anywhere closes them, here near the
// corner at 5,5.
TEST_F(SimulatedPlatformTest, InterstitialsDialogsAndTheWebViewCloseOnATap) {
  struct Case {
    const char* method;
    ke::BridgeArgs args;
    const char* id;
  } cases[] = {
      {"showNendInterstitial", {}, "interstitial"},
      {"showPlayHaven", {std::string("t"), std::string("s"), std::string("kestruneads")}, "interstitial"},
      {"showPreLoadedUrl", {}, "webview"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    call(c.method, c.args);
    const platform::Panel* p = panel(c.id);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->modal);
    EXPECT_EQ(p->rect, ke::Rect(0, 0, 640, 1136));
    EXPECT_FALSE(p->title.empty());
    // The tap that closes the panel is taken; the same tap once more, with the panel gone, goes
    // through to the game.
    EXPECT_TRUE(sim().handleTap({5, 5}));
    EXPECT_EQ(panel(c.id), nullptr);
    EXPECT_FALSE(sim().handleTap({5, 5}));
  }
  call("showPreLoadedUrl");
  EXPECT_TRUE(callBool("isWebViewVisible"));
  // The web view can also be closed by the game itself, without a tap.
  call("hideWebView");
  EXPECT_FALSE(callBool("isWebViewVisible"));
}

// Title, message and link come from outside, with any length and any characters. They have to be
// cut and cleaned of control characters before layout, or a text of 250000 bytes would be laid out
// in full.
TEST_F(SimulatedPlatformTest, ADialogAdsTextsAreCutBeforeTheyAreLaidOut) {
  kst::LogCapture logs;
  // The hex escape ends at the bracket, which is no hex digit, so this is the escape character
  // followed by "[2J". On the panel the escape character becomes a blank, while the line break
  // stays.
  std::string message = "勇者\nline two\x1b[2J";
  while (message.size() < 250000) message += "改名";
  call("showDialogAds", {std::string(5000, 'T'), message, std::string("cancel"), std::string("install"),
                         std::string("apps.example/\nINJECTED")});
  const platform::Panel* p = panel("dialog");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->detail.rfind("勇者\nline two [2J改名", 0), 0u) << "lines kept, escapes gone";
  // The kept characters take up to 3 bytes each in UTF-8, and the dots add 3: 903 bytes at most.
  // The title is plain ASCII, hence 300 + 3 = 303.
  EXPECT_LE(p->detail.size(), 300u * 3 + 3) << "300 characters at most";
  EXPECT_EQ(p->detail.substr(p->detail.size() - 3), "...");
  EXPECT_LE(p->title.size(), 303u);
  // The panel keeps line breaks but the log does not: message and link both contain one, and each
  // log entry must still be a single line.
  for (const std::string& line : logs.lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

TEST_F(SimulatedPlatformTest, TheExitDialogAsksAndOnlyYesQuits) {
  int quits = 0;
  // Counts instead of quitting, which shows both that "no" never calls the handler and that "yes"
  // calls it once.
  sim().setQuitHandler([&quits] { ++quits; });
  // Works out the tap point from the panel as it is now, so it has to be given a freshly fetched
  // one. An index past the buttons throws from at().
  auto buttonCentre = [](const platform::Panel& p, size_t i) {
    const ke::Rect r = p.buttonRect(p.buttons.at(i));
    return ke::Vec2(r.midX(), r.midY());
  };

  call("showAidSDKDialog");
  const platform::Panel* exit = panel("exit");
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(exit->modal);
  EXPECT_EQ(exit->title, "ゲームを終了しますか？");
  EXPECT_EQ(exit->detail, "進行状況は保存されています。");
  ASSERT_EQ(exit->buttons.size(), 2u);
  EXPECT_EQ(exit->buttons[0].label, "はい");
  EXPECT_EQ(exit->buttons[1].label, "いいえ");
  // A tap beside the buttons is taken but answers nothing.
  EXPECT_TRUE(sim().handleTap({5, 5}));
  // Fetched again after the tap: the list behind the earlier pointer is a copy and would still
  // show the dialog.
  ASSERT_NE(panel("exit"), nullptr);
  EXPECT_TRUE(sim().handleTap(buttonCentre(*panel("exit"), 1)));  // "no"
  EXPECT_EQ(panel("exit"), nullptr);
  EXPECT_EQ(quits, 0);

  // The back key answers "no" as well.
  call("showAidSDKDialog");
  EXPECT_TRUE(sim().handleBackKey());
  EXPECT_EQ(panel("exit"), nullptr);
  EXPECT_EQ(quits, 0);

  // The buttons follow a panel placed again with the visible area.
  call("showAidSDKDialog");
  // The area shrinks from 1136 to 960 in height while the dialog is open, so the button's centre
  // is asked for only after this call.
  sim().setVisibleArea({0, 0}, {640, 960});
  EXPECT_TRUE(sim().handleTap(buttonCentre(*panel("exit"), 0)));  // "yes"
  EXPECT_EQ(panel("exit"), nullptr);
  EXPECT_EQ(quits, 1);
}

// The player reads the quit question in the game's language, with what quitting keeps; no text
// of the developers' (the SDK's name, "simulated") is on it. A Japanese device asks in Japanese
// whatever the edition; any other in the edition's language.
TEST_F(SimulatedPlatformTest, TheExitDialogSpeaksTheGamesLanguage) {
  struct Case {
    const char* language;
    TextEdition edition;
    const char* title;
    const char* detail;
    const char* yes;
    const char* no;
  } cases[] = {
      {"ja", TextEdition::Zh, "ゲームを終了しますか？", "進行状況は保存されています。", "はい", "いいえ"},
      {"ja", TextEdition::En, "ゲームを終了しますか？", "進行状況は保存されています。", "はい", "いいえ"},
      {"en", TextEdition::Zh, "要退出游戏吗？", "游戏进度已保存。", "退出", "取消"},
      {"en", TextEdition::En, "Quit the game?", "Your progress is saved.", "Quit", "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + editionName(c.edition));
    // The edition is a setting of the whole process, while the language sits in the options; that
    // is why each case sets the one and registers a platform again for the other.
    setTextEdition(c.edition);
    platform::SimulatedPlatformOptions o;
    o.device = platform::DeviceFacts::fromMachine(false, c.language);
    o.dataDir = dir_.path();
    platform::registerSimulatedPlatform(o);
    call("showAidSDKDialog");
    const platform::Panel* exit = panel("exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->title, c.title);
    EXPECT_EQ(exit->detail, c.detail);
    // Checked before the labels, because indexing an empty button list would be undefined.
    ASSERT_EQ(exit->buttons.size(), 2u);
    EXPECT_EQ(exit->buttons[0].label, c.yes);
    EXPECT_EQ(exit->buttons[1].label, c.no);
    for (const std::string& text : {exit->title, exit->detail}) {
      EXPECT_EQ(text.find("simulated"), std::string::npos) << text;
      EXPECT_EQ(text.find("SDK"), std::string::npos) << text;
    }
  }
}

TEST_F(SimulatedPlatformTest, NotificationsGoToAJsonLinesFileAndTheLog) {
  kst::LogCapture logs;
  // Times come from the game's clock, which a headless run moves on its own.
  setWallClock([] { return int64_t{1'900'000'000}; });
  // Puts the clock back from a destructor, so it also happens when a failing ASSERT leaves the
  // test early.
  struct ClockBack {
    ~ClockBack() { setWallClock(nullptr); }
  } clockBack;
  const std::string message = "勇者「快点改名吧。」";
  call("scheduleNotification",
       {message, std::string("DAILY_2100"), int32_t{1290}, int32_t{0}, true, int32_t{1440}});
  auto scheduled = call("isNotificationScheduled", {std::string("DAILY_2100")});
  ASSERT_TRUE(scheduled.has_value());
  EXPECT_TRUE(std::get<bool>(*scheduled));
  // The keys come back as the text of a JSON array, not as a list.
  EXPECT_EQ(callText("getScheduledNotifications"), "[\"DAILY_2100\"]");
  call("cancelAllNotifications");
  EXPECT_TRUE(sim().scheduledNotificationKeys().empty());

  // The file holds one JSON object per line and is only added to: cancelling writes a second entry
  // and leaves the first in place.
  std::ifstream in(dir_.file("notifications.jsonl"));
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "schedule");
  EXPECT_EQ(lines[0]["key"], "DAILY_2100");
  EXPECT_EQ(lines[0]["message"], message);
  EXPECT_EQ(lines[0]["delayMinutes"], 1290);
  EXPECT_EQ(lines[0]["repeat"], true);
  EXPECT_EQ(lines[0]["intervalMinutes"], 1440);
  EXPECT_EQ(lines[0]["at"], 1'900'000'000);
  EXPECT_EQ(lines[1]["event"], "cancelAll");
  EXPECT_TRUE(logs.contains("DAILY_2100 scheduled in 1290 minutes"));
  EXPECT_TRUE(logs.contains("all notifications cancelled"));
}

// The fixture sets no opener, so a link can only end up in the log.
TEST_F(SimulatedPlatformTest, LinksAreLoggedNeverRunAndCredentialsStayOutOfTheLog) {
  kst::LogCapture logs;
  // This file would appear if a shell ever ran the link below, which carries a touch command after
  // a semicolon and another in backquotes on a second line.
  const std::string marker = dir_.file("ran");
  call("openUrl", {"http://x.invalid/a;touch " + marker + "\n`touch " + marker + "`", false});
  call("showPlayHaven", {std::string("0123456789abcdef0123456789TOKEN0"),
                         std::string("fedcba9876543210fedcba98SECRET0"), std::string("kestruneads")});
  call("initNendInterstitial", {std::string("APIKEY0123456789abcdef"), std::string("SPOT42")});
  call("setGameShareInfo", {std::string("Kestrune"), std::string("cleared"),
                            std::string("http://share.invalid"), std::string("shot.png")});
  call("showGameShareTwitter");
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_TRUE(logs.contains("openUrl http://x.invalid/a;touch"));
  EXPECT_TRUE(logs.contains("share to Twitter: \"Kestrune\" \"cleared\" http://share.invalid"));
  // The share counts as done for the game although it was only logged.
  EXPECT_TRUE(callBool("isGameShared"));
  // TOKEN0 and SECRET0 are the tails of their values and APIKEY is the head of its own, so a value
  // printed in part is caught too when that part is in it.
  for (const auto& l : logs.lines()) {
    EXPECT_EQ(l.find("TOKEN0"), std::string::npos) << l;
    EXPECT_EQ(l.find("SECRET0"), std::string::npos) << l;
    EXPECT_EQ(l.find("APIKEY"), std::string::npos) << l;
    EXPECT_EQ(l.find('\n'), std::string::npos) << l;
  }
}

TEST_F(SimulatedPlatformTest, ASharePostsNothingAndShowsItsTextLinkAndPicture) {
  kst::LogCapture logs;
  // Only the path is used; no picture is ever written there, and the panel must name it all the
  // same.
  const std::string picture = dir_.file("captureScene1.png");
  call("setGameShareInfo", {std::string("Kestrune"), std::string("通关团地之塔，成功改名了！\n勇者改名"),
                            std::string("http://share.invalid/r/kestrune/a/"), picture});
  call("showGameShareTwitter");
  const platform::Panel* p = panel("share");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->modal);
  EXPECT_NE(p->title.find("Twitter"), std::string::npos);
  EXPECT_NE(p->detail.find("通关团地之塔，成功改名了！\n勇者改名"), std::string::npos) << "lines kept";
  EXPECT_NE(p->detail.find("http://share.invalid/r/kestrune/a/"), std::string::npos);
  EXPECT_NE(p->detail.find(picture), std::string::npos);
  // Both opposite corners are checked, which puts the whole panel inside the visible area.
  const ke::Rect screen = sim().visibleArea();
  EXPECT_TRUE(screen.containsPoint(p->rect.origin));
  EXPECT_TRUE(screen.containsPoint(p->rect.origin + ke::Vec2(p->rect.size.width, p->rect.size.height)));
  EXPECT_TRUE(logs.contains(picture));
  // A tap closes it, and the game does not see that tap.
  EXPECT_TRUE(sim().handleTap(p->rect.origin + ke::Vec2(10, 10)));
  EXPECT_EQ(panel("share"), nullptr);
}

// With services given in the options, the simulator asks the platform first and keeps its own
// panel for when that fails. The recorder writes down each call, so order and arguments are
// checked together at the end.
TEST_F(SimulatedPlatformTest, APlatformsOwnSharingAndRemindersTakeOverFromTheSimulation) {
  std::vector<std::string> calls;
  bool shareTaken = true;
  platform::SimulatedPlatformOptions o;
  o.dataDir = dir_.path();
  // The return value decides what the player sees: true means the platform took the share and no
  // panel appears, false brings the simulated panel.
  o.services.share = [&](const platform::ShareContent& c, const std::string& where) {
    calls.push_back("share " + where + " " + c.title + "|" + c.description + "|" + c.url + "|" + c.image);
    return shareTaken;
  };
  o.services.scheduleReminder = [&](const std::string& key, const std::string& message, int delay,
                                    bool repeat, int interval) {
    calls.push_back("schedule " + key + " " + message + " " + std::to_string(delay) +
                    (repeat ? " every " : " once ") + std::to_string(interval));
  };
  // The brackets make an empty key visible, since cancelling all reminders arrives here as one
  // call with an empty key.
  o.services.cancelReminder = [&](const std::string& key) { calls.push_back("cancel [" + key + "]"); };
  platform::registerSimulatedPlatform(o);
  // This is a new registration, so the visible area is set for it again.
  sim().setVisibleArea({0, 0}, {640, 1136});

  call("setGameShareInfo", {std::string("Kestrune"), std::string("cleared"),
                            std::string("http://share.invalid"), dir_.file("captureScene1.png")});
  call("showGameShareTwitter");
  EXPECT_EQ(panel("share"), nullptr) << "the platform shared it: no simulated panel";
  EXPECT_TRUE(callBool("isGameShared"));
  shareTaken = false;  // the platform could not share: the player still sees what would be sent
  call("showGameShareTwitter");
  EXPECT_NE(panel("share"), nullptr);

  call("scheduleNotification", {std::string("帮勇者改名吧。"), std::string("DAILY_2100"), int32_t{61},
                                int32_t{0}, true, int32_t{1440}});
  call("cancelNotification", {std::string("DAILY_2100")});
  call("cancelAllNotifications");
  // The share stands here twice because the platform was asked both times, also when it refused.
  // The reminder's fourth argument, 0, is not handed on.
  const std::vector<std::string> expected = {
      "share Twitter Kestrune|cleared|http://share.invalid|" + dir_.file("captureScene1.png"),
      "share Twitter Kestrune|cleared|http://share.invalid|" + dir_.file("captureScene1.png"),
      "schedule DAILY_2100 帮勇者改名吧。 61 every 1440",
      "cancel [DAILY_2100]",
      "cancel []",
  };
  EXPECT_EQ(calls, expected);
  // The simulation's own record goes on beside the platform's.
  std::ifstream in(dir_.file("notifications.jsonl"));
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) ++lines;
  // One line each for the schedule, the single cancel and the cancel of all.
  EXPECT_EQ(lines, 3);
}

// Keeps the result codes in the order they come in, so a test can check the sequence and not just
// the last one.
struct RecordingListener : ke::AdsListener {
  std::vector<int> codes;
  void onAdsResult(int code, const std::string&) override { codes.push_back(code); }
  void onPlayerGetPoints(ke::AdsPlugin*, int) override {}
};

TEST_F(SimulatedPlatformTest, BannerPluginsDrawAtTheAskedPositionAndReportResults) {
  auto& reg = ke::context().ads();
  EXPECT_EQ(reg.load("AdsNoSuchNetwork"), nullptr);
  ke::AdsPlugin* admob = reg.load("AdsAdmob");
  ke::AdsPlugin* adstir = reg.load("AdsAdstir");
  ASSERT_NE(admob, nullptr);
  ASSERT_NE(adstir, nullptr);
  EXPECT_EQ(reg.load("AdsAdmob"), admob);  // one instance per name
  RecordingListener listener;
  // Only this plugin gets the listener, so showing the other banner adds nothing to the codes.
  admob->setListener(&listener);
  admob->configDeveloperInfo({{"AdmobID", "pub-0000"}});
  admob->showAds({{"AdmobType", "1"}, {"AdmobSizeEnum", "1"}}, ke::AdsPosition::Top);
  adstir->showAds({{"AdstirType", "1"}}, ke::adsPositionFromInt(5));
  ASSERT_NE(panel("banner:AdsAdmob"), nullptr);
  // Banners are 100 high and as wide as the area. At the top that gives y = 1136 - 100 = 1036, at
  // the bottom y = 0.
  EXPECT_EQ(panel("banner:AdsAdmob")->rect, ke::Rect(0, 1036, 640, 100));
  EXPECT_EQ(panel("banner:AdsAdstir")->rect, ke::Rect(0, 0, 640, 100));
  // One showAds reports twice, received first and then shown.
  EXPECT_EQ(listener.codes, (std::vector<int>{ke::kAdsReceived, ke::kAdsShown}));
  admob->hideAds({});
  EXPECT_EQ(panel("banner:AdsAdmob"), nullptr);
  EXPECT_EQ(listener.codes.back(), ke::kAdsDismissed);
  // A number that stands for no position falls back to the bottom.
  EXPECT_EQ(ke::adsPositionFromInt(42), ke::AdsPosition::Bottom);
}

}  // namespace
