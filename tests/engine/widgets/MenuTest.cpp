/*
 * Drives a menu of picture items with simulated touches and checks which taps run an item's
 * callback, what the item shows meanwhile and what passes through to a listener behind. The
 * fixture builds one scene with the listener at the back and the menu in front, and two counters
 * record who was reached: `activated` for the item, `behindBegan` for the listener. A tap is a
 * began call followed by an ended call at design coordinates, and its result is read from the
 * counters straight afterwards. Tests that move or add nodes run a frame before touching them
 * again.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ScrollView.h"

namespace {

using ke::Vec2;
using widgets_test::WidgetTest;

// A scene with a listener behind everything (what a screen's own listener is) and a menu at (0, 0)
// holding one 80 x 40 item centred on (100, 100).
class MenuTest : public WidgetTest {
 protected:
  // The listener's layer sits at order 0 and the menu at 10, so the menu is asked first. The
  // listener accepts whatever reaches it, which makes `behindBegan` a count of the touches the
  // menu let through.
  void SetUp() override {
    WidgetTest::SetUp();
    useNullRenderer();
    scene = startScene();
    auto* back = ke::Layer::create();
    scene->addChild(back, 0);
    behind = ke::TouchListener::create();
    behind->onBegan = [this](const ke::Touch&) {
      ++behindBegan;
      return true;
    };
    back->addTouchListener(behind);

    std::string off = solidPicture("btn_off.png", 80, 40, {200, 0, 0, 255});
    std::string on = solidPicture("btn_on.png", 80, 40, {0, 200, 0, 255});
    std::string dis = solidPicture("btn_dis.png", 80, 40, {90, 90, 90, 255});
    item = ke::ImageMenuItem::create(off, on, dis, [this](ke::MenuItem*) { ++activated; });
    item->setPosition(100, 100);
    menu = ke::Menu::create({item});
    menu->setPosition(0, 0);
    scene->addChild(menu, 10);
    frames(1);
  }

  // Raw pointers that hold no reference. A test that takes the menu out of the scene and still
  // needs it must hold a RefPtr of its own meanwhile.
  ke::Scene* scene = nullptr;
  ke::Menu* menu = nullptr;
  ke::ImageMenuItem* item = nullptr;
  ke::TouchListener* behind = nullptr;
  int activated = 0;
  int behindBegan = 0;
};

const Vec2 kOn{100, 100};
// The item covers x 60 to 140 and y 80 to 120, so this point is one unit inside its top right
// corner.
const Vec2 kOnEdge{139, 119};
const Vec2 kOff{300, 300};

TEST_F(MenuTest, FadingOrTintingTheMenuReachesTheItemPictures) {
  ke::NullRenderer* r = useNullRenderer();
  menu->setOpacity(128);
  menu->setColor({255, 0, 0});
  item->setOpacity(128);  // the item's own fade multiplies with the menu's
  frames(1);
  std::vector<ke::NullRenderer::DrawRecord> quads;
  for (const auto& rec : r->records()) {
    if (rec.texture.find("btn_off.png") != std::string::npos) quads.push_back(rec);
  }
  ASSERT_EQ(quads.size(), 1u);
  // Two fades of 128 multiply: 255 * (128/255) * (128/255) is about 64. A menu fade that stopped
  // at the item would leave 128.
  EXPECT_NEAR(quads[0].color.a, 64, 1);
  EXPECT_EQ(quads[0].color.r, 255);
  EXPECT_EQ(quads[0].color.g, 0);
  EXPECT_EQ(quads[0].color.b, 0);
}

// The cases run on one menu without a rebuild. The checks for no selection and no tracking after
// each case also guarantee that the next one starts from rest.
TEST_F(MenuTest, ActivatesOnlyWhenReleasedOverTheItem) {
  struct Step {
    char phase;  // b m e c
    Vec2 at;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int want;
  } cases[] = {
      {"tap", {{'b', kOn}, {'e', kOn}}, 1},
      {"tap on the edge", {{'b', kOnEdge}, {'e', kOnEdge}}, 1},
      {"released outside", {{'b', kOn}, {'m', kOff}, {'e', kOff}}, 0},
      {"released outside without a move", {{'b', kOn}, {'e', kOff}}, 0},
      {"out and back in", {{'b', kOn}, {'m', kOff}, {'m', kOn}, {'e', kOn}}, 1},
      {"cancelled over the item", {{'b', kOn}, {'c', kOn}}, 0},
      {"began outside, ends on it", {{'b', kOff}, {'m', kOn}, {'e', kOn}}, 0},
  };
  for (const auto& c : cases) {
    activated = 0;
    for (const auto& s : c.steps) {
      switch (s.phase) {
        case 'b':
          began(s.at);
          break;
        case 'm':
          moved(s.at);
          break;
        case 'e':
          ended(s.at);
          break;
        case 'c':
          cancelled(s.at);
          break;
      }
    }
    EXPECT_EQ(activated, c.want) << c.what;
    EXPECT_FALSE(item->isSelected()) << c.what;
    EXPECT_FALSE(menu->isTracking()) << c.what;
  }
}

TEST_F(MenuTest, SelectedPictureShowsWhileTheFingerIsOnTheItem) {
  began(kOn);
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(item->selectedImage()->isVisible());
  // The pictures swap by visibility, so exactly one of the two may show at a time.
  EXPECT_FALSE(item->normalImage()->isVisible());
  moved(kOff);
  EXPECT_FALSE(item->isSelected());
  EXPECT_TRUE(item->normalImage()->isVisible());
  ended(kOff);
}

TEST_F(MenuTest, SwallowsWhatItClaimsAndLetsTheRestThrough) {
  began(kOn);
  ended(kOn);
  EXPECT_EQ(behindBegan, 0);
  began(kOff);
  ended(kOff);
  EXPECT_EQ(behindBegan, 1);

  menu->setSwallowTouches(false);
  began(kOn);
  ended(kOn);
  // With swallowing off the same tap counts twice: the item fires and the listener behind hears it
  // too, which takes both counters to 2.
  EXPECT_EQ(behindBegan, 2);
  EXPECT_EQ(activated, 2);
}

TEST_F(MenuTest, DisabledMenuOrItemOrHiddenItemActivatesNothing) {
  menu->setEnabled(false);
  began(kOn);
  ended(kOn);
  EXPECT_EQ(activated, 0);
  EXPECT_EQ(behindBegan, 1);  // and the touch goes on to what lies behind
  menu->setEnabled(true);

  item->setEnabled(false);
  EXPECT_TRUE(item->disabledImage()->isVisible());
  began(kOn);
  ended(kOn);
  EXPECT_EQ(activated, 0);
  item->setEnabled(true);

  item->setVisible(false);
  began(kOn);
  ended(kOn);
  EXPECT_EQ(activated, 0);
  item->setVisible(true);

  began(kOn);
  ended(kOn);
  // A count of 1 here shows that the three refused taps left nothing pending and that switching
  // back on restores the item.
  EXPECT_EQ(activated, 1);
}

// The menu is enabled again by the time the finger lifts, so a check made at release alone would
// fire the item. The touch has to be dropped at the moment of disabling.
TEST_F(MenuTest, DisablingDuringATouchDropsIt) {
  began(kOn);
  menu->setEnabled(false);
  menu->setEnabled(true);
  ended(kOn);
  EXPECT_EQ(activated, 0);
  EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, CallbackMayRemoveItsOwnMenu) {
  item->setCallback([this](ke::MenuItem* sender) {
    ++activated;
    // Compare the sender before the removal, because taking the menu out may release the item with
    // it.
    EXPECT_EQ(sender, item);
    menu->removeFromParent();
  });
  began(kOn);
  ended(kOn);
  // The frames let the removal settle; the next tap then has to find no menu, so the count stays
  // at 1.
  frames(2);
  EXPECT_EQ(activated, 1);
  began(kOn);
  ended(kOn);
  EXPECT_EQ(activated, 1);
}

TEST_F(MenuTest, MenuTakenOutWithCleanUpWorksWhenAddedAgain) {
  // Without this reference the removal could free the menu before it is added back.
  ke::RefPtr<ke::Menu> keep(menu);
  menu->removeFromParent(true);
  frames(1);
  scene->addChild(menu, 10);
  frames(1);
  began(kOn);
  ended(kOn);
  EXPECT_EQ(activated, 1);
}

TEST_F(MenuTest, FrontMostItemWins) {
  int second = 0;
  std::string pic = solidPicture("other.png", 80, 40, {0, 0, 200, 255});
  auto* over = ke::ImageMenuItem::create(pic, pic, [&second](ke::MenuItem*) { ++second; });
  over->setPosition(120, 100);  // overlaps the right half of the first item
  menu->addItem(over, 5);
  // x 130 lies in both items: the first spans 60 to 140, the second 80 to 160. The higher order,
  // 5, decides.
  began({130, 100});
  ended({130, 100});
  EXPECT_EQ(second, 1);
  EXPECT_EQ(activated, 0);
}

TEST_F(MenuTest, MissingPicturesGiveAnEmptyItemThatNeverFires) {
  auto* ghost =
      ke::ImageMenuItem::create("nope_off.png", "nope_on.png", [this](ke::MenuItem*) { ++activated; });
  ASSERT_NE(ghost, nullptr);
  // With no picture the size is zero, so there is no area for a touch to land in, even at the
  // item's own position.
  EXPECT_EQ(ghost->contentSize(), ke::Size(0, 0));
  ghost->setPosition(300, 300);
  menu->addItem(ghost);
  began({300, 300});
  ended({300, 300});
  EXPECT_EQ(activated, 0);
}

TEST_F(MenuTest, ItemScrolledOutOfItsViewTakesNoTouch) {
  // A second menu inside a 200-high view at the bottom of the screen; its item at y 300 in the
  // content lies above the view until the list scrolls down.
  auto* view = ke::ScrollView::create(ke::Size(640, 200));
  view->setContentSize(ke::Size(640, 600));
  scene->addChild(view, 20);
  std::string pic = solidPicture("row.png", 80, 40, {0, 0, 200, 255});
  int rows = 0;
  auto* row = ke::ImageMenuItem::create(pic, pic, [&rows](ke::MenuItem*) { ++rows; });
  row->setPosition(500, 300);
  auto* inner = ke::Menu::create({row});
  inner->setPosition(0, 0);
  view->container()->addChild(inner);
  frames(1);
  // The row spans y 280 to 320 while the view ends at 200. The touch is on the item but outside
  // the clip, so it must not count.
  began({500, 300});
  ended({500, 300});
  EXPECT_EQ(rows, 0);
  view->setContentOffset({0, -200});  // the item now shows at y 100
  frames(1);
  began({500, 100});
  ended({500, 100});
  EXPECT_EQ(rows, 1);
}

}  // namespace
