// The sleep-coin window on the main screen: offline earnings shown on return, collected with OK,
// closing whatever else was open; and the movie-ad dialog's hand-back of input around it and the
// end of a tower.
#include <string>

#include "MainScreenFixture.h"
#include "Shots.h"
#include "base/ShortScale.h"
#include "base/TextEdition.h"
#include "core/Util.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/ScrollView.h"
#include "ui/InventoryWindow.h"
#include "ui/MovieAdsDialog.h"
#include "ui/SleepCoinWindow.h"
#include "ui/StatusNode.h"

namespace {

class SleepCoinTest : public MainScreenTest {
 protected:
  void SetUp() override {
    MainScreenTest::SetUp();
    shots::useRenderer();
  }
  ke::MenuItem* okButton() {
    return static_cast<ke::MenuItem*>(findNode(screen->sleepCoinWindow(), "sleepCoinOkButton"));
  }
};

TEST_F(SleepCoinTest, EarningsArrivingWithThePartyPanelOpenSnapItShutAndOkCollectsThem) {
  game().currCoin = TrillionNumber(100);
  game().towerTotalCoin = TrillionNumber(100);
  open();
  stepSeconds(1.0f);
  EXPECT_FALSE(screen->sleepCoinWindow()->isShown()) << "nothing to collect, no window";
  tap(centreOf(screen->footer()->partyButton()));
  stepSeconds(0.35f);
  ASSERT_EQ(screen->footer()->partyNode()->position(), ke::Vec2(0, 0));

  game().sleepCoin = TrillionNumber("123456789");  // a return from the background
  step();
  EXPECT_TRUE(screen->sleepCoinWindow()->isShown());
  EXPECT_EQ(screen->footer()->partyNode()->positionY(), GameScene::kPanelClosedY);
  EXPECT_FALSE(screen->footer()->partyNode()->isVisible());
  EXPECT_TRUE(screen->footer()->partyMenu()->isVisible()) << "the footer buttons are back";
  EXPECT_FALSE(screen->footer()->closeButton()->isVisible());
  EXPECT_EQ(screen->sleepCoinWindow()->digits(0)->string(), "1");
  EXPECT_EQ(screen->sleepCoinWindow()->digits(1)->string(), "2345");
  EXPECT_TRUE(screen->sleepCoinWindow()->unitPicture(1)->isVisible());
  shots::shot("sleep_coin_window");
  // The caption follows the coin mark, 5 apart.
  EXPECT_NEAR(screen->sleepCoinWindow()->gainPicture()->positionX(),
              screen->sleepCoinWindow()->gPicture()->positionX() +
                  screen->sleepCoinWindow()->gPicture()->contentSize().width + 5,
              0.01f);

  // The rest of the screen is off while the window is up.
  tap(centreOf(screen->footer()->partyButton()));
  tap(floorCentre(1));
  EXPECT_FALSE(screen->footer()->partyNode()->isVisible());
  EXPECT_TRUE(tower->heroes.empty());

  tap(centreOf(okButton()));
  EXPECT_FALSE(screen->sleepCoinWindow()->isShown());
  EXPECT_EQ(game().currCoin, TrillionNumber(123456889));
  EXPECT_EQ(game().towerTotalCoin, TrillionNumber(123456889));
  EXPECT_EQ(game().allRdTotalCoin, TrillionNumber(123456789));
  EXPECT_EQ(game().currRdTotalCoin, TrillionNumber(123456789));
  EXPECT_TRUE(game().sleepCoin.isZero());
  // A second OK adds nothing.
  screen->getSleepCoinBtnCallback(okButton());
  EXPECT_EQ(game().currCoin, TrillionNumber(123456889));
  // Input is back.
  tap(floorCentre(1));
  EXPECT_EQ(tower->heroes.size(), 1u);
}

// A start with coins earned while away: the main screen fades in from the scene before it, the
// window opens during the fade, and the fade's end must not turn the screen's input on under it.
TEST_F(SleepCoinTest, OnAStartNothingUnderTheWindowReactsUntilOk) {
  game().sleepCoin = TrillionNumber(5000);
  ke::SceneRunner& runner = ke::context().runner();
  runner.runFirstScene(ke::Scene::create());
  step();
  ke::Scene* scene = GameScene::scene();
  ASSERT_NE(scene, nullptr);
  screen = static_cast<GameScene*>(scene->children().front());
  tower = screen->tower;
  runner.replaceScene(scene, 0.3f);
  stepSeconds(1.0f);
  ASSERT_TRUE(screen->isTransitionFinished());
  ASSERT_TRUE(screen->sleepCoinWindow()->isShown());

  const float offset = screen->towerScrollView->contentOffset().y;
  tap(floorCentre(1));
  drag({320, 300}, {320, 700});
  tap(centreOf(screen->header()->inventoryButton()));
  tap(centreOf(screen->footer()->partyButton()));
  stepSeconds(0.5f);
  EXPECT_TRUE(tower->heroes.empty()) << "a tap on floor 1 summoned a hero under the window";
  EXPECT_FLOAT_EQ(screen->towerScrollView->contentOffset().y, offset) << "the tower scrolled under it";
  EXPECT_FALSE(screen->inventoryWindow()->isVisible());
  EXPECT_EQ(screen->footer()->partyNode()->positionY(), GameScene::kPanelClosedY);

  tap(centreOf(okButton()));
  EXPECT_FALSE(screen->sleepCoinWindow()->isShown());
  EXPECT_EQ(game().currCoin, TrillionNumber(5000));
  tap(floorCentre(1));
  EXPECT_EQ(tower->heroes.size(), 1u) << "after OK the tower takes taps again";
}

TEST_F(SleepCoinTest, TheStatusPanelAndTheInventoryCloseForIt) {
  for (int i : {0, 2, 5, 9, 16, 23}) game().itemLv[i] = i + 1;
  open();
  tap(centreOf(screen->footer()->statusButton()));
  ASSERT_TRUE(screen->footer()->statusNode()->isVisible());
  game().sleepCoin = TrillionNumber(5000);
  step();
  EXPECT_TRUE(screen->sleepCoinWindow()->isShown());
  EXPECT_FALSE(screen->footer()->statusNode()->isVisible());
  EXPECT_FALSE(screen->footer()->statusOnSprite()->isVisible()) << "the status button does not stay pressed";
  tap(centreOf(okButton()));

  tap(centreOf(screen->header()->inventoryButton()));
  ASSERT_TRUE(screen->inventoryWindow()->isVisible());
  step();
  shots::shot("inventory_empty");
  game().sleepCoin = TrillionNumber(7);
  step();
  EXPECT_FALSE(screen->inventoryWindow()->isVisible());
  EXPECT_EQ(screen->sleepCoinWindow()->digits(0)->string(), "7");
  EXPECT_FALSE(screen->sleepCoinWindow()->unitPicture(0)->isVisible());
}

// What the window shows, read off its shown labels and unit pictures in order ("1M995K480"), after
// checking that each follows on from the one before it without overlapping.
std::string shownText(const SleepCoinWindow* window) {
  std::string text;
  float x = window->digits(0)->positionX();
  const float y = window->digits(0)->positionY();
  const std::string prefix = "UI/number/EN/number_shop_digit_";
  for (int k = 0; k < window->unitCount(); ++k) {
    if (window->digits(k)->isVisible()) {
      EXPECT_FLOAT_EQ(window->digits(k)->positionX(), x) << "digits " << k << " of " << text;
      EXPECT_FLOAT_EQ(window->digits(k)->positionY(), y);
      text += window->digits(k)->string();
      x += window->digits(k)->contentSize().width;
    }
    if (const ke::Sprite* unit = window->unitPicture(k); unit->isVisible()) {
      EXPECT_FLOAT_EQ(unit->positionX(), x) << "unit " << k << " of " << text;
      const std::string& path = unit->picturePath();
      if (path.rfind(prefix, 0) != 0 || path.size() != prefix.size() + 6) {
        ADD_FAILURE() << "unit picture " << path;
        continue;
      }
      text += short_scale::unitName(std::stoi(path.substr(prefix.size(), 2)) + 1);
      x += unit->contentSize().width;
    }
  }
  EXPECT_FLOAT_EQ(window->gPicture()->positionX(), x) << "the coin mark after " << text;
  return text;
}

// The Chinese window shows the two highest myriad units, every digit of a reward below 10^8; the
// English one shows the same digits in groups of three, however many groups that takes.
TEST_F(SleepCoinTest, TheEnglishWindowShowsEveryDigitTheChineseOneShows) {
  struct Case {
    const char* coins;
    const char* english;
  };
  const Case cases[] = {
      {"7", "7"},
      {"5000", "5K"},
      {"1995480", "1M995K480"},
      {"1000480", "1M480"},  // a zero group takes no room
      {"99999999", "99M999K999"},
      {"123456789", "123M456K"},  // 1億2345万: down to the group of its lowest digit
      {"123456789012", "123B456M789K"},
      {"1234567890123456", "1aa234T567B890M"},
  };
  setTextEdition(TextEdition::En);
  struct ChineseAfter {
    ~ChineseAfter() { setTextEdition(TextEdition::Zh); }
  } chineseAfter;
  open();
  for (const Case& c : cases) {
    game().sleepCoin = TrillionNumber(c.coins);
    step();
    ASSERT_TRUE(screen->sleepCoinWindow()->isShown()) << c.coins;
    EXPECT_EQ(shownText(screen->sleepCoinWindow()), c.english) << c.coins;
    if (std::string(c.coins) == "1995480") shots::shot("sleep_coin_window_en");
    tap(centreOf(okButton()));
    ASSERT_FALSE(screen->sleepCoinWindow()->isShown()) << c.coins;
  }
}

TEST_F(SleepCoinTest, NotDuringTheClearNorBeforeTheTowerIsReady) {
  open();
  game().towerReady = false;
  game().sleepCoin = TrillionNumber(10);
  step(3);
  EXPECT_FALSE(screen->sleepCoinWindow()->isShown());
  game().towerReady = true;
  game().towerCleared = true;
  step(3);
  EXPECT_FALSE(screen->sleepCoinWindow()->isShown());
}

TEST_F(SleepCoinTest, TheDialogHandsInputBackOnlyWhenNoOtherWindowIsUp) {
  open();
  MovieAdsDialog* dialog = screen->movieAdsDialog;
  dialog->show();
  step();
  shots::shot("movie_dialog_on_screen");
  EXPECT_FALSE(screen->touchListener->isEnabled());
  // Earnings come while the offer is open: OK leaves the screen off under the dialog.
  game().sleepCoin = TrillionNumber(10);
  step();
  ASSERT_TRUE(screen->sleepCoinWindow()->isShown());
  tap(centreOf(okButton()));
  EXPECT_FALSE(screen->touchListener->isEnabled());
  dialog->closeBtnCallback();
  EXPECT_TRUE(screen->touchListener->isEnabled());
  EXPECT_TRUE(screen->footer()->partyMenu()->isEnabled());

  // The tower is cleared while the dialog is up: it goes once and the input stays off.
  dialog->show();
  game().towerCleared = true;
  step(5);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(screen->touchListener->isEnabled() && screen->towerScrollView->isTouchEnabled())
      << "the cleared tower cannot be dragged";
  EXPECT_FALSE(screen->footer()->partyMenu()->isEnabled());
}

}  // namespace
