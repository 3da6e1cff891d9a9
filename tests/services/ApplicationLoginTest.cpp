#include <gtest/gtest.h>

#include <cstring>

#include "AdsFixture.h"
#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/services/Config.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Json.h"
#include "persistence/SaveKeys.h"
#include "services/AdvertisementManager.h"
#include "services/ApplicationLogin.h"
#include "services/GameConfig.h"

namespace {

using adtest::AdsFixture;

TEST(LoginRequest, FormValuesAreEncodedAndTheBodyIsCappedWhole) {
  EXPECT_EQ(ApplicationLogin::buildBody("com.pellvane.kestrune", "1.0", "Linux 6.1", "ja", "Pixel 7", 0),
            "pn=com.pellvane.kestrune&pv=1.0&ov=Linux%206.1&lang=ja&model=Pixel%207&json=1");
  EXPECT_EQ(ApplicationLogin::buildBody("p", "v", "o", "en", "m", 42),
            "pn=p&pv=v&ov=o&lang=en&model=m&json=1&id=42");
  // A model name cannot add or change fields.
  EXPECT_EQ(ApplicationLogin::buildBody("p", "v", "o", "en", "a&id=7&json=0", 0),
            "pn=p&pv=v&ov=o&lang=en&model=a%26id%3D7%26json%3D0&json=1");
  EXPECT_EQ(ApplicationLogin::formEncode("漢"), "%E6%BC%A2");
  // At the cap it is sent; one character more and nothing is sent, rather than half a field.
  const std::string fixed = "pn=p&pv=v&ov=o&lang=en&model=&json=1";
  const std::string fits(ApplicationLogin::kMaxBodyLength - fixed.size(), 'm');
  ASSERT_TRUE(ApplicationLogin::buildBody("p", "v", "o", "en", fits, 0).has_value());
  EXPECT_EQ(ApplicationLogin::buildBody("p", "v", "o", "en", fits, 0)->size(),
            ApplicationLogin::kMaxBodyLength);
  EXPECT_FALSE(ApplicationLogin::buildBody("p", "v", "o", "en", fits + "m", 0).has_value());
}

TEST(LoginRequest, ServiceAddressCarriesItsSchemeAndDefaultsToHttps) {
  const std::string path = ApplicationLogin::kPath;
  struct Case {
    const char* configured;
    const char* url;  // null: refused
  };
  const Case cases[] = {
      {"ads.kestrune.example", "https://ads.kestrune.example"},
      {"https://ads.kestrune.example:8443/", "https://ads.kestrune.example:8443"},
      {"HTTPS://ads.kestrune.example", "https://ads.kestrune.example"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://localhost:8080", "http://localhost:8080"},
      {"http://[::1]:8080", "http://[::1]:8080"},
      {"http://ads.kestrune.example", nullptr},  // credentials in the clear
      {"http://127.0.0.1.evil.example", nullptr},
      {"ftp://ads.kestrune.example", nullptr},
      {"file:///etc/passwd", nullptr},
      {"https://user@ads.kestrune.example", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto url = ApplicationLogin::requestUrl(c.configured);
    if (c.url)
      EXPECT_EQ(url, std::string(c.url) + path) << c.configured;
    else
      EXPECT_FALSE(url.has_value()) << c.configured;
  }
}

TEST(LoginAnswer, FrequencyAndRatioTakeIntegersOrDigitTexts) {
  struct Case {
    const char* json;
    std::optional<int> value;
  };
  const Case cases[] = {
      {R"({"N":30})", 30},       {R"({"N":"30"})", 30},  {R"({"N":"-5"})", -5}, {R"({"N":0})", 0},
      {R"({"N":"thirty"})", {}}, {R"({"N":"30m"})", {}}, {R"({"N":""})", {}},   {R"({"N":3.5})", {}},
      {R"({"N":true})", {}},     {R"({"N":null})", {}},  {R"({})", {}},         {R"({"N":99999999999})", {}},
  };
  for (const Case& c : cases) {
    auto doc = ke::JsonDocument::parse(c.json);
    ASSERT_TRUE(doc.has_value()) << c.json;
    EXPECT_EQ(ApplicationLogin::numberMember(doc->root(), "N"), c.value) << c.json;
  }
}

class LoginAnswers : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    manager = std::make_unique<AdvertisementManager>();
    login = std::make_unique<ApplicationLogin>(manager.get());
  }
  void TearDown() override {
    login.reset();
    manager.reset();
    AdsFixture::TearDown();
  }
  void answer(const std::string& json, long status = 200) {
    ke::HttpResponse r;
    r.tag = ApplicationLogin::kTag;
    r.statusCode = status;
    r.succeeded = status >= 200 && status < 300;
    if (!r.succeeded) r.error = "HTTP status " + std::to_string(status);
    r.body.assign(json.begin(), json.end());
    login->onHttpRequestCompleted(&r);
  }
  std::unique_ptr<AdvertisementManager> manager;
  std::unique_ptr<ApplicationLogin> login;
};

TEST_F(LoginAnswers, CandidatesAreTriedInOrderPastInstalledApps) {
  installed_ = {"kestrune-one://", "kestrune-icon2://"};
  answer(R"({
    "USERID": 42,
    "HOUSEAD":  {"URL_SCHEME": "kestrune-one://", "LINK_URL": "one.example", "IMG_URL": "http://127.0.0.1:1/h1.png", "FREQUENCY": 10},
    "HOUSEAD2": {"URL_SCHEME": "kestrune-two://", "LINK_URL": "two.example", "IMG_URL": "http://127.0.0.1:1/h2.png", "FREQUENCY": "30"},
    "HOUSEAD3": {"URL_SCHEME": "kestrune-three://", "LINK_URL": "three.example", "IMG_URL": "http://127.0.0.1:1/h3.png", "FREQUENCY": 5},
    "ICONAD": {"IMG1_URL": "http://127.0.0.1:1/i1", "URL_SCHEME1": "kestrune-icon1://", "LINK1_URL": "icon1.example",
               "IMG2_URL": "http://127.0.0.1:1/i2", "URL_SCHEME2": "kestrune-icon2://", "LINK2_URL": "icon2.example",
               "IMG4_URL": "http://127.0.0.1:1/i4", "URL_SCHEME4": "kestrune-icon4://", "LINK4_URL": "icon4.example",
               "IMG5_URL": "", "URL_SCHEME5": "x://", "LINK5_URL": "icon5.example"},
    "DIALOGAD2": {"URL_SCHEME": "kestrune-d2://", "TEXT": "Play our other game", "LINK_URL": "d2.example", "FREQUENCY": "50"},
    "AD": {"ADMEDIATION": {"KEY": "mediation-key", "RATIO": "50"}, "ADMOB": {"PUBLISHERID": "pub-1", "RATIO": 20}}
  })");
  EXPECT_TRUE(login->isLoginAnswered());
  EXPECT_EQ(ke::context().store().getInt(DEVICE_ID_KEY), 42);
  EXPECT_EQ(manager->getHouseAdsLink(), "two.example") << "the first advertises an installed app";
  EXPECT_EQ(manager->getHouseAdsFrequency(), 30);
  // Icons 1 and 4 fill slots 0 and 1: 2 is installed, 3 is missing, 5 has no picture.
  EXPECT_EQ(manager->getIconAdsCount(), 2);
  EXPECT_EQ(manager->getIconAdsLink(0), "icon1.example");
  EXPECT_EQ(manager->getIconAdsLink(1), "icon4.example");
  EXPECT_EQ(manager->getIconAdsLink(2), "");
  // DIALOGAD2 alone configures the dialog but does not turn interstitials on.
  EXPECT_EQ(manager->getDialogAdsText(), "Play our other game");
  EXPECT_EQ(manager->getDialogAdsFrequency(), 50);
  EXPECT_FALSE(manager->getHasDialogAds());
  EXPECT_EQ(manager->getBannerRatio(1), 50);
  EXPECT_EQ(manager->getBannerRatio(0), 20);
  EXPECT_EQ(plugin("AdsAdmob")->developerInfo.at("AdmobID"), "pub-1") << "slot 0 set up after slot 1";

  // A second answer changes nothing.
  answer(
      R"({"USERID": 7, "DIALOGAD": {"URL_SCHEME": "z://", "TEXT": "other", "LINK_URL": "z.example", "FREQUENCY": 1}})");
  EXPECT_EQ(ke::context().store().getInt(DEVICE_ID_KEY), 42);
  EXPECT_FALSE(manager->getHasDialogAds());
  EXPECT_EQ(manager->getDialogAdsText(), "Play our other game");
}

TEST_F(LoginAnswers, DialogAdItselfTurnsInterstitialsOnEvenWhenItsAppIsInstalled) {
  installed_ = {"kestrune-d1://"};
  answer(
      R"({"DIALOGAD": {"URL_SCHEME": "kestrune-d1://", "TEXT": "one", "LINK_URL": "d1.example", "FREQUENCY": 1},
             "DIALOGAD3": {"URL_SCHEME": "kestrune-d3://", "TEXT": "three", "LINK_URL": "d3.example", "FREQUENCY": 1}})");
  EXPECT_TRUE(manager->getHasDialogAds());
  EXPECT_EQ(manager->getDialogAdsText(), "three");
}

TEST_F(LoginAnswers, ACandidateLackingAMemberOrOfTheWrongKindIsNotApplied) {
  const char* answers[] = {
      R"({"HOUSEAD": {"URL_SCHEME": "a://", "LINK_URL": "a.example", "FREQUENCY": 1}})",
      R"({"HOUSEAD": {"URL_SCHEME": "a://", "LINK_URL": 5, "IMG_URL": "http://127.0.0.1:1/a.png", "FREQUENCY": 1}})",
      R"({"HOUSEAD": {"URL_SCHEME": "a://", "LINK_URL": "a.example", "IMG_URL": "http://127.0.0.1:1/a.png", "FREQUENCY": "often"}})",
      R"({"HOUSEAD": {"LINK_URL": "a.example", "IMG_URL": "http://127.0.0.1:1/a.png", "FREQUENCY": 1}})",
      R"({"HOUSEAD": "not an object", "DIALOGAD": ["not", "an", "object"]})",
      R"({"DIALOGAD2": {"URL_SCHEME": "a://", "LINK_URL": "a.example", "FREQUENCY": 1}})",
      R"({"ICONAD": {"IMG1_URL": "http://127.0.0.1:1/i1", "URL_SCHEME1": "a://"}})",
      R"({"ICONAD": {"IMG1_URL": 17, "URL_SCHEME1": "a://", "LINK1_URL": "a.example"}})",
      R"({"AD": {"ADMOB": {"PUBLISHERID": "pub", "RATIO": "lots"}, "ADMEDIATION": {"RATIO": 5}}})",
      R"({"USERID": "42"})",
      R"({"USERID": -3})",
  };
  for (const char* json : answers) {
    AdvertisementManager fresh;
    ApplicationLogin once(&fresh);
    ke::HttpResponse r;
    r.statusCode = 200;
    r.succeeded = true;
    r.body.assign(json, json + std::strlen(json));
    once.onHttpRequestCompleted(&r);
    EXPECT_EQ(fresh.getHouseAdsLink(), "") << json;
    EXPECT_EQ(fresh.getDialogAdsLink(), "") << json;
    EXPECT_FALSE(fresh.getHasDialogAds()) << json;
    EXPECT_EQ(fresh.getIconAdsLink(0), "") << json;
    EXPECT_EQ(fresh.getIconAdsCount(), 0) << json;
    EXPECT_FALSE(fresh.hasBannerAds()) << json;
    EXPECT_EQ(ke::context().store().getInt(DEVICE_ID_KEY), 0) << json;
  }
}

TEST_F(LoginAnswers, FailedOrUnreadableAnswersConfigureNothing) {
  ke::context().store().setInt(DEVICE_ID_KEY, 5);
  const std::string good = R"({"USERID": 9, "AD": {"ADMOB": {"PUBLISHERID": "pub", "RATIO": 1}}})";
  answer(good, 500);
  answer(good.substr(0, good.size() / 2));
  answer("[1, 2, 3]");
  login->onHttpRequestCompleted(nullptr);
  EXPECT_FALSE(manager->hasBannerAds());
  EXPECT_FALSE(login->isLoginAnswered());
  EXPECT_FALSE(login->isLoginRunning());
  EXPECT_EQ(ke::context().store().getInt(DEVICE_ID_KEY), 5);
}

// A service that cannot be reached is logged as such; where it is configured to be is not logged.
TEST_F(LoginAnswers, AnUnreachableServiceIsLoggedWithoutItsAddress) {
  const std::string port = std::to_string(kst::LocalHttpServer::closedPort());
  ke::context().config().setOverride(GameConfig::SERVICE_HOST, "http://127.0.0.1:" + port);
  kst::LogCapture logs;
  login->login();
  ASSERT_TRUE(login->isLoginRunning());
  for (int i = 0; i < 5000 && login->isLoginRunning(); ++i) {
    ke::context().mainThread().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ke::context().config().clearOverrides();
  ASSERT_FALSE(login->isLoginRunning());
  EXPECT_TRUE(logs.contains("ApplicationLogin: the service could not be reached"));
  for (const std::string& line : logs.lines()) {
    EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
    EXPECT_EQ(line.find(port), std::string::npos) << line;
  }
}

TEST_F(LoginAnswers, ATooLongRequestIsNotSent) {
  BridgeMethods::answer(ke::context().bridge(), "getModelName",
                        [](const ke::BridgeArgs&) { return ke::BridgeValue{std::string(1100, 'M')}; });
  const size_t before = ke::context().http().inFlight();
  login->login();
  EXPECT_FALSE(login->isLoginRunning());
  EXPECT_EQ(ke::context().http().inFlight(), before);
}

}  // namespace
