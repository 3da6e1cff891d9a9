// The login and the ad pictures against the real service (tools/adservice), over TLS, trusting
// only a certificate authority made for the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "AdsFixture.h"
#include "TestAdService.h"
#include "engine/backend/ImageCodec.h"
#include "engine/backend/sdl2/SdlImageCodec.h"
#include "engine/base/Log.h"
#include "engine/widgets/MenuItem.h"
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

// The SDL codec, counting the pixels of downloaded pictures it decodes, and where: on the frame's
// thread or another.
class CountingCodec : public ke::ImageCodec {
 public:
  // A picture is counted when the inner codec succeeds and the path lies under the writable
  // folder, so the game's own resources leave both counters alone.
  bool read(const std::string& path, ke::Image& out) override {
    const bool ok = inner_.read(path, out);
    if (ok) note(out.width, out.height, downloaded(path));
    return ok;
  }
  bool readSize(const std::string& path, int& width, int& height) override {
    // The SDL codec decodes the whole picture to learn its size.
    const bool ok = inner_.readSize(path, width, height);
    if (ok) note(width, height, downloaded(path));
    return ok;
  }
  // Bytes in memory carry no path to judge by, so each successful decode counts as a download.
  bool decode(const uint8_t* data, size_t size, ke::Image& out) override {
    const bool ok = inner_.decode(data, size, out);
    if (ok) note(out.width, out.height, true);
    return ok;
  }
  bool write(const std::string& path, const ke::Image& image, int quality) override {
    return inner_.write(path, image, quality);
  }
  // Atomic because pictures may be decoded on an HTTP worker while the test reads the counters.
  // The first adds up over calls, the second keeps the largest single picture.
  std::atomic<long long> mainThreadPixels{0}, largestPicture{0};

 private:
  // Pictures in the writable folder came from the service; the game's own resources did not.
  bool downloaded(const std::string& path) const { return path.rfind(writable_, 0) == 0; }
  // Widening before the multiplication keeps the product of two large sides from overflowing int;
  // 4096 x 4096 gives 16777216 pixels.
  void note(int width, int height, bool download) {
    if (!download) return;
    const long long pixels = static_cast<long long>(width) * height;
    if (std::this_thread::get_id() == frameThread_) mainThreadPixels += pixels;
    // A lock-free maximum. When the exchange fails, seen is reloaded with the current value, so
    // the loop tries again or stops once another thread has stored something at least as large.
    long long seen = largestPicture.load();
    while (pixels > seen && !largestPicture.compare_exchange_weak(seen, pixels)) {
    }
  }
  ke::SdlImageCodec inner_;
  // The thread that constructs the codec counts as the frame's thread, so a test has to create it
  // on the thread that drains the main queue and ticks the manager.
  std::thread::id frameThread_ = std::this_thread::get_id();
  // Read once at construction; a codec made before a change of the writable folder would go on
  // comparing paths with the old one.
  std::string writable_ = ke::context().files().writableDir();
};

// An answer with a house ad and ten icon ads: pictures `house`.png and `icons`1.png ... 10.png.
std::string answerWithPictures(const std::string& house, const std::string& icons) {
  // The names go into the JSON unescaped, so they must hold no quotes or backslashes. With icons
  // "big", round 2 adds "IMG2_URL" ending in /pictures/big2.png, "URL_SCHEME2" and "LINK2_URL".
  // The {{BASE}} marks stay in the text as they do in kAnswer.
  std::string answer = R"({"HOUSEAD": {"URL_SCHEME": "kestrune-house://", "LINK_URL": "house.example", )";
  answer += R"("IMG_URL": "{{BASE}}/pictures/)";
  answer += house;
  answer += R"(.png", "FREQUENCY": 30}, "ICONAD": {)";
  for (int n = 1; n <= 10; ++n) {
    const std::string i = std::to_string(n);
    // The comma goes in front of each entry but the first, since JSON allows none after the last.
    if (n > 1) answer += ",";
    answer += "\"IMG";
    answer += i;
    answer += "_URL\": \"{{BASE}}/pictures/";
    answer += icons;
    answer += i;
    answer += ".png\", \"URL_SCHEME";
    answer += i;
    answer += "\": \"kestrune-i";
    answer += i;
    answer += "://\", \"LINK";
    answer += i;
    answer += "_URL\": \"icon.example\"";
  }
  answer += "}}";
  return answer;
}

// Plays launches of the ad code against a local service. A test calls startService, which also
// points the game's settings at the service, then launch, which builds a new manager and login and
// waits for the login to end; calling launch again plays a restart over the same stored data.
// Pictures may still be on their way when launch returns, so tests wait for the items they need.
class AdService : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    std::string why;
    // A skip here leaves SetUp at once and the test body does not run, but TearDown still does,
    // with the three pointers null.
    if (!TestAdService::available(why)) GTEST_SKIP() << why;
    // The one scheme taken as installed. In kAnswer it marks the first house ad, the first dialog
    // ad and icon 4, which the game is expected to pass over.
    installed_ = {"kestrune-installed://"};
    ke::setLogSink([this](const std::string& line) {
      // Lines can come from threads other than the test's, so each access to gameLog_ takes this
      // mutex.
      std::lock_guard<std::mutex> lock(logMutex_);
      gameLog_.push_back(line);
    });
  }
  // The login holds a plain pointer to the manager and therefore goes first. The sink captures
  // this fixture and has to be gone before the fixture is destroyed.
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
    // The answer asks for /pictures/house without an extension, and the game turns that into
    // house-hd.png, hence the name here.
    s.pictures = {{"house-hd.png", pngBytes(130, 200)},
                  {"one.png", icon},
                  {"icon1.png", icon},
                  {"icon3.png", icon},
                  {"icon4.png", icon}};
    return s;
  }
  // The service is stored before it is started, so a test can still print its log when this
  // returns false. It is also built before the assignment destroys an older one; tests that swap
  // services therefore reset the old one first.
  bool startService(ServiceSetup setup) {
    service = std::make_unique<TestAdService>(dir_.string(), std::move(setup));
    if (!service->start()) return false;
    pointGameAt(service->base());
    return true;
  }
  // Sets all four service settings each time, so a test that wants another authority or password
  // has to change it after startService, or its change is overwritten.
  void pointGameAt(const std::string& address, const std::string& password = "pw-12345") {
    auto& config = ke::context().config();
    config.setOverride("service.host", address);
    config.setOverride("service.ca_file", TestAdService::caFile());
    config.setOverride("service.user", "admin");
    config.setOverride("service.password", password);
  }
  // A launch: a new manager and login, the request sent, played until it is over.
  bool launch() {
    // The old login points at the old manager, which the next line destroys, so it has to go
    // before that.
    login.reset();
    manager = std::make_unique<AdvertisementManager>();
    login = std::make_unique<ApplicationLogin>(manager.get());
    login->login();
    // True means the login ended within 20 seconds, not that it succeeded; isLoginAnswered tells
    // the two apart.
    return waitUntil([this] { return !login->isLoginRunning(); }, 20.0);
  }
  // The log is not emptied between launches, so a fragment from an earlier launch in the same test
  // matches as well.
  bool gameLogged(const std::string& fragment) {
    std::lock_guard<std::mutex> lock(logMutex_);
    for (const auto& l : gameLog_)
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }
  // The caller must have stored device id 5 beforehand: finding it again shows that a failed login
  // left the stored id alone. It also expects no house picture on disk, so it suits tests in which
  // none was downloaded earlier.
  void expectUnconfigured(const char* what) {
    EXPECT_FALSE(login->isLoginAnswered()) << what;
    EXPECT_FALSE(manager->hasBannerAds()) << what;
    EXPECT_EQ(manager->getHouseAdsLink(), "") << what;
    EXPECT_EQ(manager->getIconAdsCount(), 0) << what;
    EXPECT_FALSE(manager->getHasDialogAds()) << what;
    EXPECT_EQ(ke::context().store().getInt(DEVICE_ID_KEY), 5) << what;
    EXPECT_FALSE(std::filesystem::exists(AdvertisementManager::houseAdsFile())) << what;
  }

  // Members are destroyed in reverse order, so the login goes before the manager it points to here
  // too, as in TearDown.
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
  // The same service object starts again and is expected to recognise device 1, so what it knows
  // about devices has to outlast stop().
  ASSERT_TRUE(service->start());
  // The address is read again because a restarted service may listen elsewhere.
  pointGameAt(service->base());
  ASSERT_TRUE(launch());
  EXPECT_EQ(service->countLog("id sent: device 1 (known)"), 1) << service->log();
  EXPECT_EQ(ke::context().store().getInt(DEVICE_ID_KEY), 1);
  // Nothing of the credentials reaches the service's log.
  EXPECT_EQ(service->log().find("pw-12345"), std::string::npos);
  // "Basic" opens the value of an HTTP basic authorization header, so finding it would mean the
  // header had been logged even though the password is encoded there.
  EXPECT_EQ(service->log().find("Basic"), std::string::npos);
}

TEST_F(AdService, TheAnswerConfiguresEveryKindAndThePicturesArrive) {
  ASSERT_TRUE(startService(setupWithPictures())) << service->log();
  ASSERT_TRUE(launch());
  ASSERT_TRUE(login->isLoginAnswered());
  // The first candidate advertises an installed app, so the second one is used, and its frequency
  // arrives as the text "30" but is read as a number.
  EXPECT_EQ(manager->getHouseAdsLink(), "house.example/app");
  EXPECT_EQ(manager->getHouseAdsFrequency(), 30);
  // Icons 1, 3 and 4 are in the answer and 4 is dropped as installed. The other two close up, so
  // slot 0 holds icon 1 and slot 1 holds icon 3.
  EXPECT_EQ(manager->getIconAdsCount(), 2);
  EXPECT_EQ(manager->getIconAdsLink(0), "icon1.example");
  EXPECT_EQ(manager->getIconAdsLink(1), "icon3.example");
  EXPECT_EQ(manager->getDialogAdsText(), "Climb another tower");
  EXPECT_EQ(manager->getDialogAdsFrequency(), 50);
  EXPECT_TRUE(manager->getHasDialogAds()) << "DIALOGAD was there";
  // Index 1 is the ADMEDIATION share, sent as the text "50"; index 0 is the ADMOB share, sent as
  // the number 20.
  EXPECT_EQ(manager->getBannerRatio(1), 50);
  EXPECT_EQ(manager->getBannerRatio(0), 20);

  ASSERT_TRUE(waitUntil([this] { return manager->getHouseAdsItem() && manager->getIconAdsItem(1); }))
      << service->log();
  EXPECT_EQ(manager->getIconAdsItem(2), nullptr);
  // The service writes its line once the answer is out.
  EXPECT_TRUE(waitUntil([this] { return service->countLog("GET /pictures/house-hd.png -> 200") == 1; }, 5.0))
      << "no .png: -hd.png appended";
  EXPECT_EQ(service->countLog("GET /pictures/icon4.png"), 0) << "an installed app's icon is not fetched";
  // The fallback is false, so true can only come from a stored flag.
  EXPECT_TRUE(ke::context().store().getBool(HOUSE_ADS_DOWNLOAD_FLAG, false));
}

TEST_F(AdService, TheHouseAdIsNotDownloadedAgainAfterARestart) {
  ASSERT_TRUE(startService(setupWithPictures())) << service->log();
  ASSERT_TRUE(launch());
  ASSERT_TRUE(waitUntil([this] { return manager->getHouseAdsItem() != nullptr; }));
  ASSERT_TRUE(launch());
  // Checked straight after the login, without waiting for a download.
  EXPECT_NE(manager->getHouseAdsItem(), nullptr) << "built from the stored picture";
  // The result is ignored on purpose: the wait just gives the icons time to arrive, and the
  // request counts below decide.
  waitUntil([this] { return manager->getIconAdsItem(1) != nullptr; });
  EXPECT_TRUE(waitUntil([this] { return service->countLog("GET /pictures/icon1.png") == 2; }, 5.0))
      << "icons are fetched at each start";
  EXPECT_EQ(service->countLog("GET /pictures/house-hd.png"), 1) << service->log();
}

TEST_F(AdService, AWrongPasswordGetsNoConfiguration) {
  ke::context().store().setInt(DEVICE_ID_KEY, 5);
  ASSERT_TRUE(startService(setupWithPictures()));
  // Comes after startService, which has just set the password the service accepts.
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
  // The certificate is rejected during the TLS handshake, before any HTTP request is sent, so the
  // service has no POST to log.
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
    // Set again in each round, because expectUnconfigured compares against 5 and a round must not
    // depend on the one before.
    ke::context().store().setInt(DEVICE_ID_KEY, 5);
    ServiceSetup setup = setupWithPictures();
    setup.fault = c.fault;
    ASSERT_TRUE(startService(setup)) << c.fault;
    ASSERT_TRUE(launch()) << c.fault;
    expectUnconfigured(c.fault);
    EXPECT_TRUE(gameLogged(c.logged)) << c.fault;
    // Each fault gets a new service with an empty folder, so nothing kept by the previous round
    // can influence the next.
    service.reset();
    std::filesystem::remove_all(dir_ / "service");
  }
  // Nothing listening at all.
  ke::context().store().setInt(DEVICE_ID_KEY, 5);
  // Nothing is expected to listen on this loopback port, so the connection fails before TLS or a
  // login can begin.
  pointGameAt("https://127.0.0.1:1");
  ASSERT_TRUE(launch());
  expectUnconfigured("refused");
}

TEST_F(AdService, AStalledServiceNeverHoldsTheGameUp) {
  ke::context().store().setInt(DEVICE_ID_KEY, 5);
  ServiceSetup setup = setupWithPictures();
  setup.fault = "stall";
  ASSERT_TRUE(startService(setup));
  // The steps of launch() are repeated by hand because launch() would wait for the login to end,
  // and here the frames during the wait are what is measured.
  manager = std::make_unique<AdvertisementManager>();
  login = std::make_unique<ApplicationLogin>(manager.get());
  login->login();
  ke::Layer* layer = ke::Layer::create();
  // A second of frames: they go on while the answer is held back.
  auto start = std::chrono::steady_clock::now();
  int frames = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
    // Drain runs the work other threads handed to the main thread, then tick advances the ads,
    // much as a frame of the game would.
    ke::context().mainThread().drain();
    manager->tick(1.0f / 60.0f, layer);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // With 5 ms of sleep a loop, one second allows at most about 200 frames. Twenty leaves room for
  // a slow machine, while a call that blocked on the answer would stay far below it.
  EXPECT_GT(frames, 20);
  // Shows that the answer really was held back for the whole second; otherwise the frame count
  // would prove nothing.
  EXPECT_TRUE(login->isLoginRunning());
  service->stop();  // the connection drops
  ASSERT_TRUE(waitUntil([this] { return !login->isLoginRunning(); }, 20.0));
  expectUnconfigured("stalled");
}

TEST_F(AdService, PicturesThatAreNoPngAreNotStored) {
  ServiceSetup setup = setupWithPictures();
  const std::string page = "<html><body>Sorry, the picture moved.</body></html>";
  // The page is served under the picture's own name, so the request itself succeeds and the
  // content alone gives it away.
  setup.pictures["house-hd.png"] = std::vector<uint8_t>(page.begin(), page.end());
  setup.pictures["icon3.png"] = std::vector<uint8_t>(page.begin(), page.end());
  ASSERT_TRUE(startService(setup));
  ASSERT_TRUE(launch());
  ASSERT_TRUE(waitUntil([this] { return manager->getIconAdsItem(0) != nullptr; }));
  // Waits until icon 3 has been served and no request is in flight, so the absences checked below
  // are final and not just early.
  waitUntil([this] {
    return service->countLog("GET /pictures/icon3.png") && ke::context().http().inFlight() == 0;
  });
  EXPECT_EQ(manager->getIconAdsItem(1), nullptr);
  EXPECT_FALSE(std::filesystem::exists(AdvertisementManager::iconAdsFile(1)));
  EXPECT_EQ(manager->getHouseAdsItem(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(AdvertisementManager::houseAdsFile()));
  // The fallback is true, so false shows that the flag was written and is not simply missing.
  EXPECT_FALSE(ke::context().store().getBool(HOUSE_ADS_DOWNLOAD_FLAG, true));
}

TEST_F(AdService, HugePicturesAreRefusedBeforeAnyPixelIsDecodedOnTheFrame) {
  // The context owns the codec after the install below; this plain pointer is kept to read the
  // counters and is valid as long as that codec stays installed.
  auto* codec = new CountingCodec;
  ke::context().install<ke::ImageCodec>(std::unique_ptr<ke::ImageCodec>(codec));
  // Eleven small files that each decode to 64 MB: a house ad and ten icons of 4096 x 4096.
  ServiceSetup setup;
  setup.answerJson = answerWithPictures("big", "big");
  const std::vector<uint8_t> big = pngBytes(4096, 4096);
  // One flat, highly compressible picture: at 4 bytes a pixel it would unpack to 67108864 bytes
  // from a file of under a megabyte.
  ASSERT_LT(big.size(), 1024u * 1024u) << "a bomb, not a big file";
  setup.pictures["big.png"] = big;
  for (int n = 1; n <= 10; ++n) setup.pictures["big" + std::to_string(n) + ".png"] = big;
  ASSERT_TRUE(startService(setup)) << service->log();
  // Cleared after the test pictures are made, so the zero expected below speaks for the downloads
  // alone.
  codec->largestPicture = 0;
  ASSERT_TRUE(launch());
  ASSERT_EQ(manager->getIconAdsCount(), 10);
  // The fragment matches big.png as well as big1.png to big10.png, which makes 1 + 10 requests.
  ASSERT_TRUE(waitUntil([this] { return service->countLog("GET /pictures/big") == 11; }));
  ASSERT_TRUE(waitUntil([] { return ke::context().http().inFlight() == 0; }));
  // Zero also rules out a size query through the codec, since readSize is counted like a full
  // decode. The dimensions have to be read from the file's header by other means.
  EXPECT_EQ(codec->largestPicture, 0) << "refused from the header alone";
  EXPECT_EQ(codec->mainThreadPixels, 0);
  EXPECT_EQ(manager->getHouseAdsItem(), nullptr);
  EXPECT_FALSE(manager->hasIconAds());
  EXPECT_FALSE(std::filesystem::exists(AdvertisementManager::houseAdsFile()));
  EXPECT_FALSE(std::filesystem::exists(AdvertisementManager::iconAdsFile(0)));
  EXPECT_TRUE(gameLogged("4096x4096 is more than"));
}

TEST_F(AdService, PicturesWithinTheirSlotsAreDecodedOffTheFrameAndHeldSmall) {
  auto* codec = new CountingCodec;
  ke::context().install<ke::ImageCodec>(std::unique_ptr<ke::ImageCodec>(codec));
  ServiceSetup setup;
  setup.answerJson = answerWithPictures("house", "icon");
  // One side sits exactly on the limit, here and for the icons below, so the test also shows that
  // the limit itself is still accepted.
  setup.pictures["house.png"] = pngBytes(AdvertisementManager::kMaxHousePictureSide, 700);
  for (int n = 1; n <= 10; ++n)
    setup.pictures["icon" + std::to_string(n) + ".png"] =
        pngBytes(AdvertisementManager::kMaxIconPictureSide, 200);
  ASSERT_TRUE(startService(setup)) << service->log();
  codec->mainThreadPixels = 0;
  ASSERT_TRUE(launch());
  // The downloads run side by side and end in any order.
  ASSERT_TRUE(waitUntil([this] {
    // All the slots are checked on each pass, because a later icon can be ready before an earlier
    // one.
    for (int i = 0; i < AdvertisementManager::kIconSlots; ++i)
      if (!manager->getIconAdsItem(i)) return false;
    return manager->getHouseAdsItem() != nullptr;
  })) << service->log();
  EXPECT_EQ(codec->mainThreadPixels, 0) << "every picture was decoded on the HTTP worker";
  // What the ads hold: the textures of the pictures, nothing more.
  long long held = 0;
  for (int i = 0; i < AdvertisementManager::kIconSlots; ++i) {
    // Textures are looked up by the path of the stored file, so a null here means the picture is
    // not held under that name.
    ke::Texture* t = ke::context().textures().find(AdvertisementManager::iconAdsFile(i));
    ASSERT_NE(t, nullptr) << i;
    held += 4LL * t->width() * t->height();
  }
  ke::Texture* house = ke::context().textures().find(AdvertisementManager::houseAdsFile());
  ASSERT_NE(house, nullptr);
  held += 4LL * house->width() * house->height();
  // The budget is 7340032 bytes, or 1835008 pixels at 4 bytes each, shared by the house ad and all
  // the icon slots.
  EXPECT_LE(held, 7LL * 1024 * 1024) << "a few megabytes for every ad picture together";
}

TEST_F(AdService, AFakePictureNeverReplacesAGoodOneOverTwoStarts) {
  ASSERT_TRUE(startService(setupWithPictures())) << service->log();
  ASSERT_TRUE(launch());
  ASSERT_TRUE(waitUntil([this] {
    return manager->getHouseAdsItem() && manager->getIconAdsItem(0) && manager->getIconAdsItem(1);
  }));
  // The bytes on disk after a good start, kept to compare with after each of the two bad ones.
  const auto goodHouse = ke::context().files().readAll(AdvertisementManager::houseAdsFile());
  const auto goodIcon = ke::context().files().readAll(AdvertisementManager::iconAdsFile(0));
  ASSERT_TRUE(goodHouse && goodIcon);
  service.reset();
  std::filesystem::remove_all(dir_ / "service");

  // The next service sends a new house ad and the same icons, all as a PNG header and a web page.
  std::vector<uint8_t> fake = pngBytes(130, 200);
  // A PNG begins with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. What is
  // left still announces 130 x 200, so a check of the header passes and only decoding the whole
  // picture reveals the web page behind it.
  fake.resize(33);
  const std::string page = "<html><body>Sorry, the picture moved.</body></html>";
  fake.insert(fake.end(), page.begin(), page.end());
  ServiceSetup setup = setupWithPictures();
  const std::string from = "{{BASE}}/pictures/house\"";
  // The new address makes this a different house ad; with the old one the stored picture would be
  // used and nothing fetched. The closing quote in the search text ties the match to the end of
  // the address.
  setup.answerJson.replace(setup.answerJson.find(from), from.size(), "{{BASE}}/pictures/moved\"");
  for (const char* name : {"moved-hd.png", "icon1.png", "icon3.png"}) setup.pictures[name] = fake;
  ASSERT_TRUE(startService(setup)) << service->log();
  // The second start shows that the refused pictures left nothing behind that a later launch would
  // take for a good one.
  for (int start = 0; start < 2; ++start) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(waitUntil([this] {
      return service->countLog("GET /pictures/icon3.png") >= 1 && ke::context().http().inFlight() == 0;
    }));
    EXPECT_EQ(ke::context().files().readAll(AdvertisementManager::houseAdsFile()), goodHouse) << start;
    EXPECT_EQ(ke::context().files().readAll(AdvertisementManager::iconAdsFile(0)), goodIcon) << start;
    // The old file stays but the flag is off, so the earlier ad's picture is not shown with the
    // new ad's link.
    EXPECT_FALSE(ke::context().store().getBool(HOUSE_ADS_DOWNLOAD_FLAG, true)) << start;
    EXPECT_EQ(manager->getHouseAdsItem(), nullptr) << start;
    EXPECT_EQ(manager->getIconAdsItem(0), nullptr) << start;
  }
  EXPECT_TRUE(gameLogged("does not decode whole"));
}

TEST_F(AdService, ServiceTextsReachTheLogQuotedAndTheDialogCut) {
  ServiceSetup setup = setupWithPictures();
  // A message with a forged log line and terminal escapes, a link with a line break, and a
  // message as long as the answer cap allows.
  const std::string forged = R"(Climb\nINJECTED: response code: 200\u001b[2J\u001b]0;owned\u0007)";
  const std::string from = R"("TEXT": "Climb another tower", "LINK_URL": "d2.example")";
  const size_t at = setup.answerJson.find(from);
  ASSERT_NE(at, std::string::npos);
  setup.answerJson.replace(at, from.size(),
                           "\"TEXT\": \"" + forged + std::string(250000, 'x') +
                               R"(", "LINK_URL": "d2.example\r\nINJECTED: link")");
  ASSERT_TRUE(startService(setup)) << service->log();
  ASSERT_TRUE(launch());
  ASSERT_TRUE(login->isLoginAnswered());
  // Dialogs have to be allowed before the tick, as that single tick is what opens the one expected
  // below.
  manager->setCanShowDialogAds(true);
  manager->tick(1.0f / 60.0f, ke::Layer::create());
  ASSERT_EQ(countCalls("showDialogAds"), 1u);
  // Argument 1 of the recorded call is the message handed to the platform's dialog.
  const std::string message = std::get<std::string>(lastCall("showDialogAds")->args[1]);
  EXPECT_EQ(message.rfind("Climb\nINJECTED", 0), 0u) << "the dialog itself keeps the text's lines";
  EXPECT_LE(message.size(), AdvertisementManager::kMaxDialogTextChars + 3);

  // Held for the whole loop, since a line logged from another thread could otherwise move the
  // vector's contents while it is being read.
  std::lock_guard<std::mutex> lock(logMutex_);
  ASSERT_FALSE(gameLog_.empty());
  for (const std::string& line : gameLog_) {
    EXPECT_NE(line.rfind("INJECTED", 0), 0u) << line;
    // A line break, carriage return, escape or bell must not appear raw, or one service text could
    // pass for several log lines or steer a terminal.
    EXPECT_EQ(line.find_first_of("\n\r\x1b\x07"), std::string::npos) << line;
    EXPECT_LT(line.size(), 5000u) << "a long text is cut in the log too";
  }
}

TEST_F(AdService, ARelativeDataFolderStillShowsTheDownloadedPictures) {
  // As "--out ." or "--data-dir rel" give it: relative to where the game was started.
  struct Back {
    std::filesystem::path to = std::filesystem::current_path();
    // A destructor puts the working directory back even when an ASSERT leaves the test early; the
    // tests that follow share the same process.
    ~Back() { std::filesystem::current_path(to); }
  } back;
  std::filesystem::current_path(dir_);
  // From here the stored paths are relative to dir_, so the picture is expected at
  // dir_/writable/houseads.png, which is checked below by its full path.
  ke::context().files().setWritableDir("writable");
  ASSERT_TRUE(startService(setupWithPictures())) << service->log();
  ASSERT_TRUE(launch());
  EXPECT_TRUE(waitUntil([this] { return manager->getHouseAdsItem() && manager->getIconAdsItem(1); }))
      << service->log();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "writable" / "houseads.png"));
  // The next start builds the house ad from the stored picture.
  ke::context().textures().clear();
  // With the texture cache emptied, the house ad has to be loaded from the file through its
  // relative path, and the request count of 1 shows it was not fetched again.
  ASSERT_TRUE(launch());
  EXPECT_NE(manager->getHouseAdsItem(), nullptr);
  EXPECT_EQ(service->countLog("GET /pictures/house-hd.png"), 1);
}

}  // namespace
