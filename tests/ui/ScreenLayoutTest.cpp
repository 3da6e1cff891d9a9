// What the main screen shows does not hide itself: windows drawn whole over the bars they
// overlap, an empty list that says it is empty, and ads that keep off each other and the tutorial.
#include "AdsDemo.h"
#include "MainScreenFixture.h"
#include "battle/Floor.h"
#include "battle/Tower.h"
#include "engine/backend/Image.h"
#include "engine/base/Files.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HttpClient.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "services/AdvertisementManager.h"
#include "ui/InventoryWindow.h"

namespace {

// A node's box on the screen.
ke::Rect onScreen(const ke::Node* node) {
  const ke::Size s = node->contentSize();
  const ke::Vec2 low = node->convertToWorldSpace({0, 0}),
                 high = node->convertToWorldSpace({s.width, s.height});
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

TEST_F(MainScreenTest, TheInventoryIsDrawnOverTheBarsItOverlapsAndSaysWhenItIsEmpty) {
  open();
  tap(centreOf(screen->header()->inventoryButton()));
  ASSERT_TRUE(screen->inventoryWindow()->isVisible());
  const ke::Node* frame = findNode(screen->inventoryWindow(), "inventoryBackground");
  const ke::Node* plate = findNode(screen->header(), "heroPlate");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(plate, nullptr);
  // The frame reaches over the footer's buttons and under the hero plate, so it is drawn after
  // both bars, whole.
  ASSERT_TRUE(onScreen(frame).intersects(onScreen(screen->footer()->partyButton())));
  EXPECT_GT(screen->inventoryWindow()->localZOrder(), screen->footer()->localZOrder());
  EXPECT_GT(screen->inventoryWindow()->localZOrder(), screen->header()->localZOrder());

  auto* empty = dynamic_cast<ke::Label*>(findNode(screen->inventoryWindow(), "inventoryEmptyLabel"));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isVisible()) << "no item yet: the list says so";
  EXPECT_EQ(empty->string(), "还没有道具");
  EXPECT_TRUE(onScreen(frame).containsPoint(centreOf(empty)));
  game().itemLv[3] = 1;  // a treasure found while the list is open
  step();
  EXPECT_FALSE(empty->isVisible());
}

// The web-view slot below the tower is drawn by the platform over the whole screen: while the
// house ad is up it goes, as it does for the game's own windows, or it would take the taps meant
// for the ad's buttons.
// The game's ad manager, as the start-up makes it, for the screen opened after it.
class WithAds : public MainScreenTest {
 protected:
  void SetUp() override {
    MainScreenTest::SetUp();
    game().adManager = ads;
  }
  void TearDown() override {
    game().adManager = nullptr;
    MainScreenTest::TearDown();
    delete ads;
  }
  // A finished download of a plain grey picture of the given size, as the ad service answers.
  ke::HttpResponse pictureAnswer(const std::string& tag, int width, int height) {
    ke::Image picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
    const std::string file = dataDir + "/" + tag + ".png";
    ke::HttpResponse answer;
    answer.tag = tag;
    answer.succeeded = true;
    answer.statusCode = 200;
    if (ke::writeImageFile(file, picture))
      answer.body = ke::context().files().readAll(file).value_or(std::vector<uint8_t>{});
    return answer;
  }
  AdvertisementManager* ads = new AdvertisementManager();
};

TEST_F(WithAds, TheSlotBelowTheTowerMakesWayForTheHouseAd) {
  open();
  ASSERT_NE(panel("webviewad:0"), nullptr) << "below the tower's foot on an empty screen";
  const ke::HttpResponse answer = pictureAnswer("HOUSEADS", 260, 350);
  ASSERT_FALSE(answer.body.empty());
  ads->setHouseAds("http://127.0.0.1:1/house", "house.example", 1);  // at most once a minute
  ads->onHttpRequestHouseAdsCompleted(answer);
  ads->setCanShowHouseAds(true);
  step(2);
  ASSERT_TRUE(ads->houseAdsShowing());
  EXPECT_EQ(panel("webviewad:0"), nullptr) << "the slot covers the house ad's buttons";
  ads->houseAdsCloseClicked(nullptr);
  step();
  EXPECT_NE(panel("webviewad:0"), nullptr) << "back once the house ad is closed";
}

// The icon ad hangs over the tower's left wall, where every floor shows its number: it keeps to the
// right of the numbers, so no floor's number is hidden under it, however the tower is scrolled.
TEST_F(WithAds, TheIconAdKeepsClearOfTheFloorNumbers) {
  open();
  ads->setIconPos(AdvertisementManager::gameIconPos());
  const ke::HttpResponse answer = pictureAnswer("0", 100, 100);
  ASSERT_FALSE(answer.body.empty());
  ads->onHttpRequestIconAdsCompleted(answer);
  ads->setcanShowIconAds(true);
  step(120);  // the screen shows the icon ad at its next turn
  const ke::MenuItem* icon = ads->getIconAdsItem(0);
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(icon->isVisible());
  const ke::Rect iconBox = onScreen(icon);
  ASSERT_FALSE(tower->floors.empty());
  int numbers = 0;
  for (const Floor* floor : tower->floors)
    for (const ke::Node* child : floor->children())
      if (dynamic_cast<const ke::AtlasLabel*>(child)) {
        ++numbers;
        const ke::Rect digit = onScreen(child);
        EXPECT_LE(digit.origin.x + digit.size.width, iconBox.origin.x) << "a floor number under the icon ad";
      }
  EXPECT_GT(numbers, 0);
}

// The window's ad demo switches the dialog and house ads on only once the tutorial is done, and
// counts their 8 and 20 seconds from then.
TEST_F(WithAds, TheAdDemoHoldsItsDialogAndHouseAdsUntilTheTutorialIsDone) {
  open();
  ads->setCanShowDialogAds(false);
  ads->setCanShowHouseAds(false);
  game().tuFinished = false;
  platform::AdsDemo demo;
  for (int second = 0; second < 60; ++second) demo.update(1.0f);
  EXPECT_TRUE(ads->getCanShowIconAds());
  EXPECT_FALSE(ads->getCanShowDialogAds()) << "a dialog ad over the tutorial";
  EXPECT_FALSE(ads->getCanShowHouseAds()) << "a house ad over the tutorial";
  game().tuFinished = true;
  demo.update(7.0f);
  EXPECT_FALSE(ads->getCanShowDialogAds());
  demo.update(1.5f);
  EXPECT_TRUE(ads->getCanShowDialogAds());
  EXPECT_FALSE(ads->getCanShowHouseAds());
  demo.update(12.0f);
  EXPECT_TRUE(ads->getCanShowHouseAds());
}

}  // namespace
