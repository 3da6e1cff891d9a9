// The login and the ad pictures against the real service (tools/adservice), over TLS, trusting
// only a certificate authority made for the test.
#include <gtest/gtest.h>

#include <mutex>

#include "AdsFixture.h"
#include "TestAdService.h"
#include "engine/base/Log.h"
#include "persistence/SaveKeys.h"
#include "services/AdvertisementManager.h"
#include "services/ApplicationLogin.h"

namespace {

using adtest::AdsFixture;
using adtest::ServiceSetup;
using adtest::TestAdService;

// Icons 1, 3 and 4 (2 is missing, 4 advertises an installed app); the first house and dialog
// candidates advertise installed apps; numbers partly as digit texts.
const char* kAnswer = R"({
  "HOUSEAD":  {"URL_SCHEME": "kestrune-installed://", "LINK_URL": "one.example", "IMG_URL": "{{BASE}}/pictures/one.png", "FREQUENCY": 10},
  "HOUSEAD2": {"URL_SCHEME": "kestrune-house://", "LINK_URL": "house.example/app", "IMG_URL": "{{BASE}}/pictures/house", "FREQUENCY": "30"},
  "ICONAD": {"IMG1_URL": "{{BASE}}/pictures/icon1.png", "URL_SCHEME1": "kestrune-i1://", "LINK1_URL": "icon1.example",
             "IMG3_URL": "{{BASE}}/pictures/icon3.png", "URL_SCHEME3": "kestrune-i3://", "LINK3_URL": "icon3.example",
             "IMG4_URL": "{{BASE}}/pictures/icon4.png", "URL_SCHEME4": "kestrune-installed://", "LINK4_URL": "icon4.example"},
  "DIALOGAD":  {"URL_SCHEME": "kestrune-installed://", "TEXT": "first", "LINK_URL": "d1.example", "FREQUENCY": 1},
  "DIALOGAD2": {"URL_SCHEME": "kestrune-dialog://", "TEXT": "Climb another tower", "LINK_URL": "d2.example", "FREQUENCY": "50"},
  "AD": {"ADMEDIATION": {"KEY": "mediation-key", "RATIO": "50"}, "ADMOB": {"PUBLISHERID": "pub-1", "RATIO": 20}}
})";

class AdService : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    std::string why;
    if (!TestAdService::available(why)) GTEST_SKIP() << why;
    installed_ = {"kestrune-installed://"};
    ke::setLogSink([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(logMutex_);
      gameLog_.push_back(line);
    });
  }
  void TearDown() override {
    login.reset();
    manager.reset();
    service.reset();
    ke::setLogSink(nullptr);
    AdsFixture::TearDown();
  }

  ServiceSetup setupWithPictures() {
    ServiceSetup s;
    s.answerJson = kAnswer;
    const std::vector<uint8_t> icon = pngBytes(40, 40);
    s.pictures = {{"house-hd.png", pngBytes(130, 200)},
                  {"one.png", icon},
                  {"icon1.png", icon},
                  {"icon3.png", icon},
                  {"icon4.png", icon}};
    return s;
  }
  bool startService(ServiceSetup setup) {
    service = std::make_unique<TestAdService>(dir_.string(), std::move(setup));
    if (!service->start()) return false;
    pointGameAt(service->base());
    return true;
  }
  void pointGameAt(const std::string& address, const std::string& password = "pw-12345") {
    auto& config = ke::context().config();
    config.setOverride("service.host", address);
    config.setOverride("service.ca_file", TestAdService::caFile());
    config.setOverride("service.user", "admin");
    config.setOverride("service.password", password);
  }
  // A launch: a new manager and login, the request sent, played until it is over.
  bool launch() {
    login.reset();
    manager = std::make_unique<AdvertisementManager>();
    login = std::make_unique<ApplicationLogin>(manager.get());
    login->login();
    return waitUntil([this] { return !login->isLoginRunning(); }, 20.0);
  }
  bool gameLogged(const std::string& fragment) {
    std::lock_guard<std::mutex> lock(logMutex_);
    for (const auto& l : gameLog_)
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }
  void expectUnconfigured(const char* what) {
    EXPECT_FALSE(login->isLoginAnswered()) << what;
    EXPECT_FALSE(manager->hasBannerAds()) << what;
    EXPECT_EQ(manager->getHouseAdsLink(), "") << what;
    EXPECT_EQ(manager->getIconAdsCount(), 0) << what;
    EXPECT_FALSE(manager->getHasDialogAds()) << what;
    EXPECT_EQ(ke::context().store().getInt(DEVICE_ID_KEY), 5) << what;
    EXPECT_FALSE(std::filesystem::exists(AdvertisementManager::houseAdsFile())) << what;
  }

  std::unique_ptr<TestAdService> service;
  std::unique_ptr<AdvertisementManager> manager;
  std::unique_ptr<ApplicationLogin> login;
  std::mutex logMutex_;
  std::vector<std::string> gameLog_;
};

TEST_F(AdService, TheFirstStartSendsNoIdAndTheNextSendsTheIssuedOne) {
  ASSERT_TRUE(startService(setupWithPictures())) << service->log();
  ASSERT_TRUE(launch());
  EXPECT_EQ(service->countLog("id not sent: device 1 (new)"), 1) << service->log();
  EXPECT_EQ(ke::context().store().getInt(DEVICE_ID_KEY), 1);
  // The service restarts; the device keeps its identifier.
  service->stop();
  ASSERT_TRUE(service->start());
  pointGameAt(service->base());
  ASSERT_TRUE(launch());
  EXPECT_EQ(service->countLog("id sent: device 1 (known)"), 1) << service->log();
  EXPECT_EQ(ke::context().store().getInt(DEVICE_ID_KEY), 1);
  // Nothing of the credentials reaches the service's log.
  EXPECT_EQ(service->log().find("pw-12345"), std::string::npos);
  EXPECT_EQ(service->log().find("Basic"), std::string::npos);
}

TEST_F(AdService, TheAnswerConfiguresEveryKindAndThePicturesArrive) {
  ASSERT_TRUE(startService(setupWithPictures())) << service->log();
  ASSERT_TRUE(launch());
  ASSERT_TRUE(login->isLoginAnswered());
  EXPECT_EQ(manager->getHouseAdsLink(), "house.example/app");
  EXPECT_EQ(manager->getHouseAdsFrequency(), 30);
  EXPECT_EQ(manager->getIconAdsCount(), 2);
  EXPECT_EQ(manager->getIconAdsLink(0), "icon1.example");
  EXPECT_EQ(manager->getIconAdsLink(1), "icon3.example");
  EXPECT_EQ(manager->getDialogAdsText(), "Climb another tower");
  EXPECT_EQ(manager->getDialogAdsFrequency(), 50);
  EXPECT_TRUE(manager->getHasDialogAds()) << "DIALOGAD was there";
  EXPECT_EQ(manager->getBannerRatio(1), 50);
  EXPECT_EQ(manager->getBannerRatio(0), 20);

  ASSERT_TRUE(waitUntil([this] { return manager->getHouseAdsItem() && manager->getIconAdsItem(1); }))
      << service->log();
  EXPECT_EQ(manager->getIconAdsItem(2), nullptr);
  // The service writes its line once the answer is out.
  EXPECT_TRUE(waitUntil([this] { return service->countLog("GET /pictures/house-hd.png -> 200") == 1; }, 5.0))
      << "no .png: -hd.png appended";
  EXPECT_EQ(service->countLog("GET /pictures/icon4.png"), 0) << "an installed app's icon is not fetched";
  EXPECT_TRUE(ke::context().store().getBool(HOUSE_ADS_DOWNLOAD_FLAG, false));
}

TEST_F(AdService, TheHouseAdIsNotDownloadedAgainAfterARestart) {
  ASSERT_TRUE(startService(setupWithPictures())) << service->log();
  ASSERT_TRUE(launch());
  ASSERT_TRUE(waitUntil([this] { return manager->getHouseAdsItem() != nullptr; }));
  ASSERT_TRUE(launch());
  EXPECT_NE(manager->getHouseAdsItem(), nullptr) << "built from the stored picture";
  waitUntil([this] { return manager->getIconAdsItem(1) != nullptr; });
  EXPECT_TRUE(waitUntil([this] { return service->countLog("GET /pictures/icon1.png") == 2; }, 5.0))
      << "icons are fetched at each start";
  EXPECT_EQ(service->countLog("GET /pictures/house-hd.png"), 1) << service->log();
}

TEST_F(AdService, AWrongPasswordGetsNoConfiguration) {
  ke::context().store().setInt(DEVICE_ID_KEY, 5);
  ASSERT_TRUE(startService(setupWithPictures()));
  pointGameAt(service->base(), "pw-wrong!");
  ASSERT_TRUE(launch());
  expectUnconfigured("wrong password");
  EXPECT_TRUE(gameLogged("response code: 401"));
  EXPECT_TRUE(gameLogged("response failed"));
  EXPECT_EQ(service->countLog("login refused"), 1);
}

TEST_F(AdService, OnlyTheConfiguredAuthorityIsTrusted) {
  ke::context().store().setInt(DEVICE_ID_KEY, 5);
  ASSERT_TRUE(startService(setupWithPictures()));
  ke::context().config().setOverride("service.ca_file", "");  // the system's store knows no test CA
  ASSERT_TRUE(launch());
  expectUnconfigured("untrusted certificate");
  EXPECT_EQ(service->countLog("POST /tarno"), 0) << "no request got through";
}

TEST_F(AdService, MisbehavingServicesLeaveTheGameUnconfigured) {
  struct Case {
    const char* fault;
    const char* logged;
  };
  const Case cases[] = {
      {"500", "response code: 500"},
      {"broken-json", "no JSON object"},
      {"huge-json", "body larger than"},
  };
  for (const Case& c : cases) {
    ke::context().store().setInt(DEVICE_ID_KEY, 5);
    ServiceSetup setup = setupWithPictures();
    setup.fault = c.fault;
    ASSERT_TRUE(startService(setup)) << c.fault;
    ASSERT_TRUE(launch()) << c.fault;
    expectUnconfigured(c.fault);
    EXPECT_TRUE(gameLogged(c.logged)) << c.fault;
    service.reset();
    std::filesystem::remove_all(dir_ / "service");
  }
  // Nothing listening at all.
  ke::context().store().setInt(DEVICE_ID_KEY, 5);
  pointGameAt("https://127.0.0.1:1");
  ASSERT_TRUE(launch());
  expectUnconfigured("refused");
}

TEST_F(AdService, AStalledServiceNeverHoldsTheGameUp) {
  ke::context().store().setInt(DEVICE_ID_KEY, 5);
  ServiceSetup setup = setupWithPictures();
  setup.fault = "stall";
  ASSERT_TRUE(startService(setup));
  manager = std::make_unique<AdvertisementManager>();
  login = std::make_unique<ApplicationLogin>(manager.get());
  login->login();
  ke::Layer* layer = ke::Layer::create();
  // A second of frames: they go on while the answer is held back.
  auto start = std::chrono::steady_clock::now();
  int frames = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
    ke::context().mainThread().drain();
    manager->tick(1.0f / 60.0f, layer);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(frames, 20);
  EXPECT_TRUE(login->isLoginRunning());
  service->stop();  // the connection drops
  ASSERT_TRUE(waitUntil([this] { return !login->isLoginRunning(); }, 20.0));
  expectUnconfigured("stalled");
}

TEST_F(AdService, PicturesThatAreNoPngAreNotStored) {
  ServiceSetup setup = setupWithPictures();
  const std::string page = "<html><body>Sorry, the picture moved.</body></html>";
  setup.pictures["house-hd.png"] = std::vector<uint8_t>(page.begin(), page.end());
  setup.pictures["icon3.png"] = std::vector<uint8_t>(page.begin(), page.end());
  ASSERT_TRUE(startService(setup));
  ASSERT_TRUE(launch());
  ASSERT_TRUE(waitUntil([this] { return manager->getIconAdsItem(0) != nullptr; }));
  waitUntil([this] {
    return service->countLog("GET /pictures/icon3.png") && ke::context().http().inFlight() == 0;
  });
  EXPECT_EQ(manager->getIconAdsItem(1), nullptr);
  EXPECT_FALSE(std::filesystem::exists(AdvertisementManager::iconAdsFile(1)));
  EXPECT_EQ(manager->getHouseAdsItem(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(AdvertisementManager::houseAdsFile()));
  EXPECT_FALSE(ke::context().store().getBool(HOUSE_ADS_DOWNLOAD_FLAG, true));
}

}  // namespace
