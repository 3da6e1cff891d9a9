/*
 * Drives AdvertisementManager through its static helpers for slot choice, picture checks and link
 * addresses, and through a live manager that is ticked frame by frame. The live tests configure
 * ads with setters, hand finished downloads straight to the completion handlers, tick against a
 * retained layer, then read back the recorded plug-in events, bridge calls, stored settings and
 * menu state. Two clocks are in play: tick time drives banner and icon turns, while the fixture's
 * wall clock, moved by hand, drives house and dialog ad frequencies. A setter must come before the
 * download or tick that depends on it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>

#include "AdsFixture.h"
#include "engine/services/HttpClient.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "persistence/SaveKeys.h"
#include "services/AdvertisementManager.h"

namespace {

using adtest::AdsFixture;
using adtest::pluginEvents;
using Slots = std::array<int, AdvertisementManager::kBannerSlots>;
using Filled = std::array<bool, AdvertisementManager::kBannerSlots>;

// Slots not listed stay false through the value initialisation. The indexes are not checked, so
// each must be from 0 to kBannerSlots - 1.
Filled filledSlots(std::initializer_list<int> slots) {
  Filled f{};
  for (int s : slots) f[static_cast<size_t>(s)] = true;
  return f;
}

// The draw is passed in, so each expected slot is exact and no random source is involved. It is
// measured against the running sum of the positive weights of filled slots: with 30 and 70, draws
// 0 to 29 give slot 0 and 30 to 99 give slot 1. When that sum is not positive the result is -1.
TEST(BannerChoice, DrawsLandOnTheirWeightsAmongFilledSlots) {
  struct Case {
    const char* what;
    Slots ratios;
    Filled filled;
    long draw;
    int slot;
  };
  // Weight lists shorter than the slot count leave the remaining weights at zero. In the case {50,
  // 0, 50} with slots 0 and 2 filled, draw 50 is just past slot 0's share of 0 to 49, so it lands
  // on slot 2.
  const Case cases[] = {
      {"first weight", {30, 70}, filledSlots({0, 1}), 0, 0},
      {"last draw of the first weight", {30, 70}, filledSlots({0, 1}), 29, 0},
      {"first draw of the second weight", {30, 70}, filledSlots({0, 1}), 30, 1},
      {"last draw", {30, 70}, filledSlots({0, 1}), 99, 1},
      {"an empty slot's weight does not count", {50, 0, 50}, filledSlots({0, 2}), 50, 2},
      {"a weight of an empty slot is skipped", {0, 80, 20}, filledSlots({2}), 0, 2},
      {"a negative weight counts as none", {-40, 10}, filledSlots({0, 1}), 0, 1},
      {"a zero weight is never chosen", {0, 0, 0, 5}, filledSlots({0, 1, 2, 3}), 4, 3},
      {"all weights zero: nothing", {0, 0}, filledSlots({0, 1}), 0, -1},
      {"negative total: nothing", {-10, -5}, filledSlots({0, 1}), 0, -1},
      {"no slot filled: nothing", {10, 10}, filledSlots({}), 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AdvertisementManager::chooseBannerSlot(c.ratios, c.filled, c.draw), c.slot) << c.what;
}

// A link without ".png" gets "-hd.png" appended, while one that already contains it is left as it
// is, even when a query follows the extension.
TEST(AdPictures, AddressesAndHeaderBounds) {
  EXPECT_EQ(AdvertisementManager::pictureAddress("https://h/pic"), "https://h/pic-hd.png");
  EXPECT_EQ(AdvertisementManager::pictureAddress("https://h/pic.png"), "https://h/pic.png");
  EXPECT_EQ(AdvertisementManager::pictureAddress("https://h/a.png?size=2"), "https://h/a.png?size=2");

  // The eight signature bytes of a PNG, then the start of its first chunk: a big-endian length of
  // 13 and the type IHDR. Width and height come next, and the lambda below adds them.
  std::vector<uint8_t> header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  auto png = [&](uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = header;
    // PNG stores numbers with the high byte first, so 520 (0x208) is pushed as 0, 0, 2, 8.
    for (uint32_t v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
    // The rest of the header, its checksum included, is left as zeros. That the 520 by 700 picture
    // still passes shows that this check reads only the start of the data and does not decode it,
    // which is the job of checkPicture.
    b.resize(40, 0);
    return b;
  };
  const int house = AdvertisementManager::kMaxHousePictureSide,
            icon = AdvertisementManager::kMaxIconPictureSide;
  EXPECT_TRUE(AdvertisementManager::isAcceptablePng(png(520, 700), house));
  EXPECT_FALSE(AdvertisementManager::isAcceptablePng(png(520, 700), icon)) << "an icon is small";
  EXPECT_FALSE(AdvertisementManager::isAcceptablePng(png(4096, 4096), house)) << "more than a slot shows";
  EXPECT_FALSE(AdvertisementManager::isAcceptablePng(png(0, 10), house)) << "empty picture";
  EXPECT_FALSE(AdvertisementManager::isAcceptablePng(png(100000, 10), house)) << "absurd width";
  std::vector<uint8_t> html(60, ' ');
  std::string page = "<html>not a picture</html>";
  std::copy(page.begin(), page.end(), html.begin());
  EXPECT_FALSE(AdvertisementManager::isAcceptablePng(html, house));
  // Only the signature is given here, so there are no dimensions to read and the check has to
  // refuse on length.
  EXPECT_FALSE(AdvertisementManager::isAcceptablePng({header.begin(), header.begin() + 8}, house))
      << "cut short";
  // The 10 by 10 dimensions are acceptable on their own, so the one byte above kMaxPictureBytes is
  // the sole reason for refusal.
  std::vector<uint8_t> huge = png(10, 10);
  huge.resize(AdvertisementManager::kMaxPictureBytes + 1);
  EXPECT_FALSE(AdvertisementManager::isAcceptablePng(huge, house)) << "over the size cap";
}

class AdPictureCheck : public AdsFixture {};

// Each damaged sample starts from the same good PNG and keeps a valid header, so the header check
// alone would let it through and only a full decode can refuse it.
TEST_F(AdPictureCheck, OnlyAPictureThatDecodesWholeWithinItsSlotIsTaken) {
  const std::vector<uint8_t> good = pngBytes(50, 40);
  // 33 bytes are the 8 of the signature plus the 25 of the IHDR chunk: 4 for length, 4 for type,
  // 13 of data and 4 of checksum.
  std::vector<uint8_t> fake(good.begin(), good.begin() + 33);  // signature and header only
  const std::string page = "<html><body>Sorry, the picture moved.</body></html>";
  fake.insert(fake.end(), page.begin(), page.end());
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> garbled = good;
  // After the 33 header bytes, 4 of length and 4 of type put the next chunk's data at offset 41.
  // The last 12 bytes are the closing IEND chunk and stay intact, so the file keeps its structure
  // and only its content is broken. This relies on the pixel chunk directly following the header.
  for (size_t i = 41; i < garbled.size() - 12; ++i) garbled[i] ^= 0x5a;  // the pixels' chunk
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int maxSide;
    const char* refusal;  // "" when taken
  } cases[] = {
      {"a small picture", good, 256, ""},
      {"header plus a web page", fake, 256, "does not decode whole"},
      {"cut in half", cut, 256, "does not decode whole"},
      {"garbled pixels", garbled, 256, "does not decode whole"},
      {"wider than the slot", pngBytes(300, 20), 256, "more than 256 pixels a side"},
      {"a web page", {page.begin(), page.end()}, 256, "no PNG picture"},
  };
  for (const Case& c : cases) {
    ke::Image out;
    const std::string why =
        AdvertisementManager::checkPicture(c.bytes, c.maxSide, ke::context().pictures(), out);
    // An empty refusal marks the accepted case, where the returned reason is empty and the output
    // holds the decoded 50 by 40 picture. In the other cases the reason need only contain the
    // given text, and the output image must stay empty so that a caller cannot use a partial
    // decode.
    if (*c.refusal == '\0') {
      EXPECT_EQ(why, "") << c.what;
      EXPECT_EQ(out.width, 50) << c.what;
      EXPECT_EQ(out.height, 40) << c.what;
    } else {
      EXPECT_NE(why.find(c.refusal), std::string::npos) << c.what << ": " << why;
      EXPECT_TRUE(out.empty()) << c.what;
    }
  }
}

class AdManager : public AdsFixture {
 protected:
  // The base set-up runs first so that the manager is built against the fresh store, plug-ins and
  // bridge. The layer is reference counted, and the retain here is paired with the release in
  // TearDown.
  void SetUp() override {
    AdsFixture::SetUp();
    manager = std::make_unique<AdvertisementManager>();
    layer = ke::Layer::create();
    layer->retain();
  }
  void TearDown() override {
    // The manager goes first, while the layer its menus may hang on and the plug-ins it loaded
    // still exist. The base tear-down then resets the plug-ins and drains the release pool.
    manager.reset();
    layer->release();
    AdsFixture::TearDown();
  }
  // Game frames of 1/60 s for `seconds`.
  void play(float seconds) {
    // Rounding keeps a product that falls just below a whole number from losing a frame, so 0.9 s
    // is 54 frames. Only game time advances here; the wall clock stays where the test put it.
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.0f)); i < n; ++i)
      manager->tick(1.0f / 60.0f, layer);
  }
  // A picture download as the HTTP client would deliver it.
  static ke::HttpResponse download(const std::string& tag, std::vector<uint8_t> body, bool ok = true) {
    // The tag is how a completion handler knows what arrived: the slot index as text for an icon,
    // "HOUSEADS" for the house picture. A failed response still carries its body, so a test can
    // tell whether the handler looks at the success flag or the bytes.
    ke::HttpResponse r;
    r.tag = tag;
    r.succeeded = ok;
    r.statusCode = ok ? 200 : 404;
    r.error = ok ? "" : "HTTP status 404";
    r.body = std::move(body);
    return r;
  }
  void giveIcon(int index) {
    manager->onHttpRequestIconAdsCompleted(download(std::to_string(index), pngBytes(50, 50)));
  }

  std::unique_ptr<AdvertisementManager> manager;
  ke::Layer* layer = nullptr;
};

// With weights 1 and 0 each choice must fall on slot 0, which makes the event list exact.
TEST_F(AdManager, BannersShowAtOnceAndAreChosenAgainEvery30Seconds) {
  manager->setAdmob("pub-1", 1);
  manager->setAdstir("MEDIA-00000001", "1", 0);
  EXPECT_EQ(plugin("AdsAdmob")->developerInfo.at("AdmobID"), "pub-1");
  EXPECT_EQ(plugin("AdsAdstir")->developerInfo.at("AdstirFrameNo"), "1");
  manager->setCanShowBannerAds(true);

  manager->tick(1.0f / 60.0f, layer);
  EXPECT_EQ(manager->getCurrentBanner(), 0) << "the only positive weight";
  EXPECT_EQ(pluginEvents(), (std::vector<std::string>{"show AdsAdmob bottom"}));
  EXPECT_EQ(plugin("AdsAdmob")->shownWith.at("AdmobSizeEnum"), "1");

  // Together with the first tick this comes to about 29.52 s, just short of the interval; the
  // further second below carries it past 30.
  play(29.5f);
  EXPECT_EQ(pluginEvents().size(), 1u) << "nothing before 30 s";
  play(1.0f);
  // The same slot again: hidden and shown once more.
  EXPECT_EQ(pluginEvents(),
            (std::vector<std::string>{"show AdsAdmob bottom", "hide AdsAdmob", "show AdsAdmob bottom"}));

  manager->setBannerGravity(1);
  EXPECT_EQ(pluginEvents().back(), "show AdsAdmob top");

  // Off hides the banner; on again chooses at the next tick.
  manager->setCanShowBannerAds(false);
  EXPECT_EQ(pluginEvents().back(), "hide AdsAdmob");
  EXPECT_EQ(manager->getCurrentBanner(), -1);
  play(1.0f);
  EXPECT_EQ(pluginEvents().back(), "hide AdsAdmob");
  manager->setCanShowBannerAds(true);
  manager->tick(1.0f / 60.0f, layer);
  EXPECT_EQ(pluginEvents().back(), "show AdsAdmob top");
}

// Each tick is a whole 30 s interval, so each of the 400 rounds makes one new choice. For a share
// of 0.75 the standard deviation over 400 draws is about 0.022, so the tolerance of 0.07 is a
// little over three of them, and the fixture's seed makes the outcome repeatable.
TEST_F(AdManager, WeightsShareTheBannerTimeWithAFixedSeed) {
  manager->setAdmob("pub-1", 25);
  manager->setAdstir("MEDIA-00000001", "1", 75);
  manager->setCanShowBannerAds(true);
  std::array<int, 3> shown{};
  for (int round = 0; round < 400; ++round) {
    manager->tick(30.0f, layer);
    // This has to be an assertion that stops the test: a banner of -1, cast to an index, would
    // write outside the array on the next line.
    ASSERT_GE(manager->getCurrentBanner(), 0);
    ++shown[static_cast<size_t>(manager->getCurrentBanner())];
  }
  EXPECT_EQ(shown[1], 0) << "slot 1 is empty";
  EXPECT_NEAR(shown[2] / 400.0, 0.75, 0.07);
  EXPECT_NEAR(shown[0] / 400.0, 0.25, 0.07);
}

TEST_F(AdManager, NoBannerWithoutAPositiveWeightNorWithoutItsPlugin) {
  manager->setAdmob("pub-1", 0);
  manager->setAdmediation("key-2", -20);  // the same network, a negative weight
  manager->setCanShowBannerAds(true);
  // Long enough to cover the first choice and two more intervals, so a later round cannot bring up
  // a banner either.
  play(65.0f);
  EXPECT_TRUE(pluginEvents().empty());
  EXPECT_EQ(manager->getCurrentBanner(), -1);

  // A slot fills once: the second set-up keeps the first identifiers and weight.
  manager->setAdmob("pub-other", 90);
  EXPECT_EQ(manager->getBannerRatio(0), 0);

  manager.reset();              // it holds the plug-ins it loaded
  ke::context().ads().reset();  // no networks at all
  AdvertisementManager bare;
  bare.setAdstir("MEDIA-00000001", "1", 100);
  // The weight of 100 does not help, because a slot counts as filled only when its network's
  // plug-in could be loaded.
  EXPECT_FALSE(bare.hasBannerAds());
}

// Tick time adds up to about 30.52 s before the turn and 31.52 s after it, on either side of the
// 31 s limit. The next 31 s bring the second turn, which wraps from slot 2 to slot 0.
TEST_F(AdManager, IconAdsTakeTurnsEvery31SecondsOnTheLayer) {
  manager->setIconPos(ke::Vec2(100, 600));
  manager->setcanShowIconAds(true);
  giveIcon(0);
  giveIcon(2);                                                                  // a gap at 1
  manager->onHttpRequestIconAdsCompleted(download("1", {'G', 'I', 'F', '8'}));  // not a PNG: no button
  ASSERT_TRUE(manager->hasIconAds());
  EXPECT_EQ(manager->getIconAdsItem(1), nullptr);
  EXPECT_FALSE(std::filesystem::exists(AdvertisementManager::iconAdsFile(1)));
  // The scale is derived from the picture's width: a 50 pixel icon gets a scale of 2 to reach 100.
  EXPECT_NEAR(manager->getIconAdsItem(0)->scaleX() * 50.0f, 100.0f, 0.01f) << "100 pixels wide";

  manager->tick(1.0f / 60.0f, layer);
  ASSERT_EQ(manager->getIconAdsMenu()->parent(), layer);
  EXPECT_EQ(manager->getIconAdsMenu()->localZOrder(), 10000);
  EXPECT_EQ(manager->getCurrentIconAd(), 0);
  EXPECT_TRUE(manager->getIconAdsItem(0)->isVisible());
  play(30.5f);
  EXPECT_EQ(manager->getCurrentIconAd(), 0);
  play(1.0f);
  EXPECT_EQ(manager->getCurrentIconAd(), 2) << "the gap is passed over";
  EXPECT_FALSE(manager->getIconAdsItem(0)->isVisible());
  EXPECT_TRUE(manager->getIconAdsItem(2)->isVisible());
  play(31.0f);
  EXPECT_EQ(manager->getCurrentIconAd(), 0) << "after the last comes the first";

  // Off takes the menu away; on again brings it back a second later.
  manager->setcanShowIconAds(false);
  EXPECT_EQ(manager->getIconAdsMenu()->parent(), nullptr);
  manager->setcanShowIconAds(true);
  play(0.9f);
  EXPECT_EQ(manager->getIconAdsMenu()->parent(), nullptr);
  play(0.2f);
  EXPECT_EQ(manager->getIconAdsMenu()->parent(), layer);
}

TEST_F(AdManager, IconClickOpensItsOwnLinkAsAWebAddress) {
  manager->setIconAds(0, "http://127.0.0.1:1/a", "apps.example/one");
  manager->setIconAds(1, "http://127.0.0.1:1/b", "apps.example/two");
  giveIcon(0);
  giveIcon(1);
  manager->iconAdsClicked(manager->getIconAdsItem(1));
  const ke::BridgeCall* open = lastCall("openUrl");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->args, (ke::BridgeArgs{std::string("http://apps.example/two"), false}));
}

TEST(AdLinks, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* link;
    const char* opened;  // "" when not opened
  } cases[] = {
      {"apps.example/one", "http://apps.example/one"},
      {"apps.example:8080/one?a=b", "http://apps.example:8080/one?a=b"},
      {"https://apps.example/one", "https://apps.example/one"},
      {"HTTP://apps.example", "HTTP://apps.example"},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"intent://scan/#Intent;scheme=zxing;end", ""},
      {"market:details?id=x", ""},
      {"apps.example:/x", ""},
      {"http:///nohost", ""},
      {"https://", ""},
      {"//apps.example", ""},
      {"apps.example/a b", ""},
      {"apps.example/\nINJECTED", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AdvertisementManager::adLinkAddress(c.link), c.opened) << c.link;
  EXPECT_EQ(AdvertisementManager::adLinkAddress(std::string(3000, 'a')), "") << "overlong";
}

// Both pictures are good and both items get built, so the link is what stops the click. The
// refusal therefore happens when the ad is opened, not when it is set up.
TEST_F(AdManager, AnAdWhoseLinkNamesAnotherSchemeOpensNothing) {
  manager->setIconAds(0, "http://127.0.0.1:1/a", "javascript:alert(document.cookie)");
  giveIcon(0);
  manager->iconAdsClicked(manager->getIconAdsItem(0));
  manager->setHouseAds("http://127.0.0.1:1/house.png", "file:///etc/passwd", 60);
  manager->onHttpRequestHouseAdsCompleted(download("HOUSEADS", pngBytes(26, 39)));
  ASSERT_NE(manager->getHouseAdsItem(), nullptr);
  manager->houseAdsClicked(manager->getHouseAdsItem());
  EXPECT_EQ(countCalls("openUrl"), 0u);
}

// The frequency is in minutes of wall-clock time: after the first showing, 59 minutes are too few
// and the 60th makes the ad due again.
TEST_F(AdManager, HouseAdComesAtItsFrequencyOverEverythingAndCloses) {
  ke::SettingsStore& store = ke::context().store();
  manager->setAdmob("pub-1", 1);
  manager->setCanShowBannerAds(true);
  manager->tick(1.0f / 60.0f, layer);
  manager->setHouseAds("http://127.0.0.1:1/house", "apps.example/house", 60);
  // The default passed is the opposite of the expected value, so the check passes only if the flag
  // was really stored. The same is done with false after the download.
  EXPECT_FALSE(store.getBool(HOUSE_ADS_DOWNLOAD_FLAG, true));
  EXPECT_EQ(store.getString(HOUSE_ADS_IMAGE_LINK), "http://127.0.0.1:1/house");
  manager->onHttpRequestHouseAdsCompleted(download("HOUSEADS", pngBytes(260, 390)));
  EXPECT_TRUE(store.getBool(HOUSE_ADS_DOWNLOAD_FLAG, false));
  ASSERT_NE(manager->getHouseAdsItem(), nullptr);
  EXPECT_NEAR(manager->getHouseAdsItem()->scaleX(), 2.0f, 1e-4f) << "520 pixels wide";
  EXPECT_FALSE(manager->getHouseAdsMenu()->isVisible()) << "built hidden";

  play(1.0f);
  EXPECT_EQ(manager->getHouseAdsMenu()->parent(), nullptr) << "house ads are off";
  manager->setCanShowHouseAds(true);
  manager->tick(1.0f / 60.0f, layer);
  ASSERT_EQ(manager->getHouseAdsMenu()->parent(), layer);
  EXPECT_EQ(manager->getHouseAdsMenu()->localZOrder(), 10001);
  EXPECT_TRUE(manager->getHouseAdsMenu()->isVisible());
  EXPECT_EQ(pluginEvents().back(), "hide AdsAdmob") << "the banner gives way";
  EXPECT_EQ(store.getInt64(HOUSE_ADS_LAST_TIME), now_);
  // This outlasts the 30 s banner interval, so a banner choice that ignored the open house ad
  // would show up in the events.
  play(40.0f);
  EXPECT_EQ(pluginEvents().back(), "hide AdsAdmob") << "no banner while the house ad is up";

  // The close handler is called with a null sender, so it must not depend on which item was
  // pressed.
  manager->houseAdsCloseClicked(nullptr);
  EXPECT_FALSE(manager->getHouseAdsMenu()->isVisible());
  manager->tick(1.0f / 60.0f, layer);
  EXPECT_EQ(pluginEvents().back(), "show AdsAdmob bottom");
  now_ += 59 * 60;
  play(1.0f);
  EXPECT_FALSE(manager->getHouseAdsMenu()->isVisible()) << "an hour has not passed";
  now_ += 60;
  manager->tick(1.0f / 60.0f, layer);
  EXPECT_TRUE(manager->getHouseAdsMenu()->isVisible());
  manager->houseAdsClicked(manager->getHouseAdsItem());
  EXPECT_FALSE(manager->getHouseAdsMenu()->isVisible());
  EXPECT_EQ(lastCall("openUrl")->args, (ke::BridgeArgs{std::string("http://apps.example/house"), false}));
}

// The saved file and the downloaded flag are separate: a bad download leaves the old bytes in
// place but the flag stays false, so the old picture is not shown under the new ad's link.
TEST_F(AdManager, AFailedOrForeignHouseDownloadKeepsTheGoodPicture) {
  manager->setHouseAds("http://127.0.0.1:1/house.png", "apps.example/house", 60);
  const std::vector<uint8_t> good = pngBytes(10, 10);
  manager->onHttpRequestHouseAdsCompleted(download("HOUSEADS", good));
  ASSERT_TRUE(ke::context().store().getBool(HOUSE_ADS_DOWNLOAD_FLAG, false));

  // A new house ad whose download fails or brings no PNG.
  for (bool ok : {false, true}) {
    // A new manager each time stands for a new run of the game, sharing the store and the picture
    // file with the earlier one. The first round fails with status 404, the second succeeds but
    // brings a web page.
    AdvertisementManager next;
    next.setHouseAds("http://127.0.0.1:1/other.png", "apps.example/other", 30);
    EXPECT_FALSE(ke::context().store().getBool(HOUSE_ADS_DOWNLOAD_FLAG, true));
    std::string page = "<html>error</html>";
    next.onHttpRequestHouseAdsCompleted(download("HOUSEADS", {page.begin(), page.end()}, ok));
    EXPECT_EQ(ke::context().files().readAll(AdvertisementManager::houseAdsFile()), good);
    EXPECT_FALSE(ke::context().store().getBool(HOUSE_ADS_DOWNLOAD_FLAG, true));
    EXPECT_EQ(next.getHouseAdsItem(), nullptr);
    EXPECT_TRUE(next.isHouseAdsDownloading()) << "no second download in this run";
  }
}

// A frequency of 1 means 60 s of wall-clock time: 59 s after the first dialog nothing appears, and
// one second more brings the second.
TEST_F(AdManager, DialogAdAtItsFrequencyAndNeverAtZero) {
  manager->setDialogAds("apps.example/dialog", "Try our other game", 0);
  manager->setCanShowDialogAds(true);
  play(2.0f);
  EXPECT_EQ(countCalls("showDialogAds"), 0u) << "frequency 0 is off";

  // Unlike a banner slot, the dialog ad takes the new settings when it is set up again, and with
  // no earlier showing stored it is due at the next tick.
  manager->setDialogAds("apps.example/dialog", "Try our other game", 1);
  manager->tick(1.0f / 60.0f, layer);
  ASSERT_EQ(countCalls("showDialogAds"), 1u);
  // Title, message, the two button labels, the link (keys stand for texts without a table).
  const ke::BridgeArgs& args = lastCall("showDialogAds")->args;
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(std::get<std::string>(args[1]), "Try our other game");
  EXPECT_EQ(std::get<std::string>(args[4]), "apps.example/dialog");
  EXPECT_EQ(ke::context().store().getInt64(DIALOG_ADS_LAST_TIME), now_);
  now_ += 59;
  play(1.0f);
  EXPECT_EQ(countCalls("showDialogAds"), 1u);
  now_ += 1;
  manager->tick(1.0f / 60.0f, layer);
  EXPECT_EQ(countCalls("showDialogAds"), 2u);
  manager->setCanShowDialogAds(false);
  // An hour is far beyond the one-minute frequency, so the switch alone holds the dialog back.
  now_ += 3600;
  play(1.0f);
  EXPECT_EQ(countCalls("showDialogAds"), 2u);
}

TEST_F(AdManager, WebViewIconsAndForwardersReachThePlatform) {
  manager->setWebViewIconsGravity(0);
  manager->setCanShowWebViewIconAds(true);
  manager->setCanShowWebViewIconAds(false);
  manager->showFluctIcon(1, 2);  // only with a dialog ad announced
  manager->setHasDialogAds(true);
  manager->showFluctIcon(1, 2);
  // The complete list of recorded calls is compared, not just the expected names, so a Fluct call
  // reaching the bridge before or after the dialog ad is announced would fail the test.
  std::vector<std::string> names;
  for (const auto& c : calls()) names.push_back(c.method);
  EXPECT_EQ(names, (std::vector<std::string>{"initWebViewIcon", "setWebViewGravity", "showWebViewIcon",
                                             "hideWebViewIcon"}))
      << "the Fluct calls do nothing on this platform";
}

}  // namespace
