// The multi-line label (line splitting, bracket colouring, block layout) and the menu that lives
// inside scroll views (touches shared with what lies behind, the drag rule).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/SceneRunner.h"
#include "engine/base/Ref.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "widgets/CustomLabel.h"
#include "widgets/ScrollMenu.h"

namespace {

const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";

// A newline ends a line rather than separating two, so "one\n" gives one line and "\n" gives one
// empty line. Only text with no characters gives no lines.
TEST(CustomLabelText, SplitsLinesLikeTheLayoutNeeds) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\n\ntwo", {"one", "", "two"}},
      {"\n", {""}},
      {"\n\n", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(CustomLabel::splitLines(c.text), c.lines) << "text: " << c.text;
}

// The coloured indexes refer to the shown text, after the bracket pairs are taken out. In
// "a]b[c]d" the stray bracket stays and counts as letter 1, so c is letter 3 of "a]bcd".
TEST(CustomLabelText, BracketsCountCharactersNotBytes) {
  struct Case {
    std::string line, shown;
    std::vector<int> coloured;
  } cases[] = {
      // Five three-byte characters inside the brackets: letters 0-4 of the shown text.
      {"[勇者米＊共]打倒了魔王！", "勇者米＊共打倒了魔王！", {0, 1, 2, 3, 4}},
      {"获得了[生命戒指]！", "获得了生命戒指！", {3, 4, 5, 6}},
      // A closing bracket with no opening one is an ordinary character.
      {"a]b[c]d", "a]bcd", {3}},
      {"[a][b]", "ab", {0, 1}},
      {"no markup", "no markup", {}},
      // A truncated character at the end does not read past the text.
      {std::string("[x\xE5", 3), std::string("x\xE5", 2), {0, 1}},
  };
  for (const Case& c : cases) {
    const CustomLabel::Markup m = CustomLabel::parseBrackets(c.line);
    EXPECT_EQ(m.shown, c.shown) << c.line;
    EXPECT_EQ(m.secondaryLetters, c.coloured) << c.line;
  }
}

class CustomLabelTest : public ::testing::Test {
 protected:
  // The tests keep raw pointers from create() and never release them. The pool is drained after
  // each test, so a label pointer must not be used beyond its own test.
  void TearDown() override { ke::context().releasePool().drain(); }
};

TEST_F(CustomLabelTest, SecondaryColourPaintsTheBracketedLetters) {
  const ke::Color3B white = ke::Color3B::white(), green(109, 219, 31);
  auto* label = CustomLabel::create("[勇者米＊共]打倒了魔王！", kFont, 25, 5);
  ASSERT_NE(label, nullptr);
  label->setColor(white);
  // setColor() above takes no refresh flag; the true here applies both colours before the letters
  // are checked.
  label->setSecondaryColor(green, true);
  ASSERT_EQ(label->lines.size(), 1u);
  ke::Label* line = label->lines[0];
  EXPECT_EQ(line->string(), "勇者米＊共打倒了魔王！");
  // The five bracketed characters are letters 0 to 4 and the rest start at 5. Counting bytes
  // instead would put the boundary at 15.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(line->letterColor(i), green) << i;
  for (int i = 5; i < line->letterCount(); ++i) EXPECT_EQ(line->letterColor(i), white) << i;

  // A later refresh keeps the colouring although the brackets are gone from the line.
  label->refresh();
  // Letter 2 lies inside the coloured range, so losing the remembered indexes in a refresh would
  // turn it white.
  EXPECT_EQ(label->lines[0]->letterColor(2), green);
}

// Brackets are read as markup only once a secondary colour has been set; until then they are shown
// as ordinary letters.
TEST_F(CustomLabelTest, WithoutSecondaryColourBracketsStayAndAllIsMainColour) {
  auto* label = CustomLabel::create("[勇者米＊共]打倒了魔王！", kFont, 25, 5);
  label->setColor(ke::Color3B(10, 20, 30));
  label->refresh();
  ke::Label* line = label->lines[0];
  EXPECT_EQ(line->string(), "[勇者米＊共]打倒了魔王！");
  for (int i = 0; i < line->letterCount(); ++i) EXPECT_EQ(line->letterColor(i), ke::Color3B(10, 20, 30));
}

// Equal pointers show that the line labels were kept, and the displaced position shows that no
// layout ran either. Both checks are needed, since a layout could reuse the same labels.
TEST_F(CustomLabelTest, SameTextRebuildsNothingNewTextDoes) {
  auto* label = CustomLabel::create("alpha\nbeta", kFont, 20, 3);
  ASSERT_EQ(label->lines.size(), 2u);
  const std::vector<ke::Label*> before = label->lines;
  label->lines[0]->setPosition(123, 456);  // a re-layout would move it back
  label->setString("alpha\nbeta", true);
  EXPECT_EQ(label->lines, before);
  EXPECT_EQ(label->lines[0]->position(), ke::Vec2(123, 456));

  label->setString("gamma", true);
  ASSERT_EQ(label->lines.size(), 1u);
  // The child count shows that the surplus line left the node as well as the lines vector;
  // otherwise old text would still be drawn.
  EXPECT_EQ(label->childCount(), 1u);
  label->setString("alpha\nbeta", true);
  ASSERT_EQ(label->lines.size(), 2u);
  EXPECT_EQ(label->lines[0]->string(), "alpha");
  EXPECT_EQ(label->childCount(), 2u);
}

TEST_F(CustomLabelTest, EmptyTextHasNoLinesAndNoSize) {
  auto* label = CustomLabel::create("", kFont, 20, 3);
  label->refresh();
  EXPECT_TRUE(label->lines.empty());
  EXPECT_EQ(label->maxLineWidth, 0);
  EXPECT_EQ(label->totalHeight, 0);
  EXPECT_EQ(label->contentSize(), ke::Size());
}

TEST_F(CustomLabelTest, TwoLinesCentredOnTheAnchorWithTheGap) {
  auto* label = CustomLabel::create("short\na much longer line\n", kFont, 24, 4);
  // False puts off the layout, so the setAlignment() call with true lays the block out once with
  // both settings.
  label->setAnchorPoint({0.5f, 0.5f}, false);
  label->setAlignment(1, true);
  // The trailing newline makes no third line, so there is one gap and the height is h0 + h1 + 4.
  ASSERT_EQ(label->lines.size(), 2u);
  ke::Label* top = label->lines[0];
  ke::Label* bottom = label->lines[1];
  const float h0 = top->contentSize().height, h1 = bottom->contentSize().height;
  ASSERT_GT(h0, 0);
  EXPECT_FLOAT_EQ(label->totalHeight, h0 + h1 + 4);
  EXPECT_FLOAT_EQ(label->maxLineWidth, bottom->contentSize().width);
  // Centre alignment: both lines centred on the node's x.
  EXPECT_EQ(top->anchorPoint(), ke::Vec2(0.5f, 0));
  EXPECT_FLOAT_EQ(top->positionX(), 0);
  // Position 0 centres a line only together with an anchor x of 0.5.
  EXPECT_FLOAT_EQ(bottom->positionX(), 0);
  // The block is centred vertically, with exactly the spacing between the lines.
  EXPECT_FLOAT_EQ(bottom->positionY(), -label->totalHeight * 0.5f);
  // Lines are placed by their lower edge, with y growing upwards. If both were 30 high, the block
  // would be 64: bottom line at -32, top line at 2, and a gap of 2 - (-32 + 30) = 4.
  EXPECT_FLOAT_EQ(top->positionY() - (bottom->positionY() + h1), 4);
  EXPECT_FLOAT_EQ(top->positionY() + h0, label->totalHeight * 0.5f);
}

// Alignment 2 is right and 0 is left. The block's anchor decides where its edges fall: with anchor
// x 0 it spans 0 to w, with anchor x 1 it spans -w to 0.
TEST_F(CustomLabelTest, LeftAndRightAlignmentPutEdgesOnTheBlock) {
  auto* label = CustomLabel::create("ab\nabcdef", kFont, 24, 0);
  label->setAnchorPoint({0, 0}, false);
  label->setAlignment(2, true);
  const float w = label->maxLineWidth;
  for (ke::Label* line : label->lines) {
    EXPECT_EQ(line->anchorPoint(), ke::Vec2(1, 0));
    EXPECT_FLOAT_EQ(line->positionX(), w);  // right edges on the block's right edge
  }
  label->setAnchorPoint({1, 0}, false);
  label->setAlignment(0, true);
  for (ke::Label* line : label->lines) EXPECT_FLOAT_EQ(line->positionX(), -w);
  // An unknown alignment is kept and moves nothing further.
  label->setAlignment(7, true);
  EXPECT_EQ(label->alignment, 7);
  // The anchor (0, 0) is left over from the left alignment set before.
  EXPECT_EQ(label->lines[0]->anchorPoint(), ke::Vec2(0, 0));
}

// --- ScrollMenu ---

class ScrollMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runner is shared by all tests in the process, so it is reset before a new scene is built
    // as well as afterwards.
    runner().reset();
    scene = ke::Scene::create();
    behind = ke::Node::create();
    scene->addChild(behind, 0);
    auto* listener = ke::TouchListener::create();
    listener->onBegan = [this](const ke::Touch&) {
      ++behindBegan;
      // Returning true takes the touch, so its end is counted too.
      return true;
    };
    listener->onEnded = [this](const ke::Touch&) { ++behindEnded; };
    behind->addTouchListener(listener);

    item = ke::MenuItem::create([this](ke::MenuItem*) { ++activations; });
    item->setContentSize({100, 60});
    item->setPosition(200, 300);
    menu = ScrollMenu::create({item});
    ASSERT_NE(menu, nullptr);
    menu->setPosition(0, 0);
    scene->addChild(menu, 10);
    runner().runFirstScene(scene);
    // One frame runs with the scene in place before a test queues its first touch.
    runner().frame(1.0f / 60);
  }
  void TearDown() override { runner().reset(); }

  static ke::SceneRunner& runner() { return ke::context().runner(); }
  void touch(ke::TouchPhase phase, ke::Vec2 p) {
    // A queued touch is delivered by the next frame, so each phase gets a frame of its own and its
    // effects can be checked on return.
    runner().queueTouchAtDesign(phase, p);
    runner().frame(1.0f / 60);
  }
  // A touch that starts on the item, moves by `drag` along x, comes back and is lifted.
  void dragAndReturn(float drag) {
    // A drag of 10 from x 190 reaches 200, the point the tap test hits. The finger therefore stays
    // on the item, and only the distance can cancel the activation.
    const ke::Vec2 start(190, 300);
    touch(ke::TouchPhase::Began, start);
    touch(ke::TouchPhase::Moved, start + ke::Vec2(drag, 0));
    // Back at the start the net movement is zero, so the menu has to remember that the limit was
    // reached.
    touch(ke::TouchPhase::Moved, start);
    touch(ke::TouchPhase::Ended, start);
  }

  ke::Scene* scene = nullptr;
  ke::Node* behind = nullptr;
  ke::MenuItem* item = nullptr;
  ScrollMenu* menu = nullptr;
  // The test framework builds a new fixture for each test, so these counts start at zero every
  // time.
  int activations = 0, behindBegan = 0, behindEnded = 0;
};

TEST_F(ScrollMenuTest, TapActivatesAndTheTouchReachesWhatLiesBehind) {
  touch(ke::TouchPhase::Began, {200, 300});
  touch(ke::TouchPhase::Ended, {200, 300});
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(behindBegan, 1);
  EXPECT_EQ(behindEnded, 1);
}

TEST_F(ScrollMenuTest, DragJustBelowTenPointsStillActivates) {
  dragAndReturn(9.9f);
  EXPECT_FALSE(menu->moved);
  EXPECT_EQ(activations, 1);
}

// The limit is inclusive: 10.0 cancels, where 9.9 in the test above does not.
TEST_F(ScrollMenuTest, DragOfTenPointsCancelsEvenBackOnTheItem) {
  dragAndReturn(10.0f);
  EXPECT_TRUE(menu->moved);
  EXPECT_EQ(activations, 0);
  EXPECT_FALSE(item->isSelected());
  // The next touch starts afresh.
  touch(ke::TouchPhase::Began, {200, 300});
  // Checked before the touch ends, which shows that the flag is cleared when a touch begins.
  EXPECT_FALSE(menu->moved);
  touch(ke::TouchPhase::Ended, {200, 300});
  EXPECT_EQ(activations, 1);
}

TEST(ScrollMenuInScrollView, TheViewScrollsWhileTheMenuTracksTheSameTouch) {
  ke::SceneRunner& runner = ke::context().runner();
  runner.reset();
  int activations = 0;
  ke::Scene* scene = ke::Scene::create();
  ke::ScrollView* view = ke::ScrollView::create({640, 400});
  view->setDirection(ke::ScrollDirection::Vertical);
  view->setContentSize({640, 1200});
  view->setPosition(0, 100);
  scene->addChild(view);
  auto* item = ke::MenuItem::create([&](ke::MenuItem*) { ++activations; });
  item->setContentSize({200, 80});
  // The position is in the container's space. With the view at y 100 and a scroll offset of 0, the
  // item lies at y 300 in the scene, where the touch begins.
  item->setPosition(320, 200);
  ScrollMenu* menu = ScrollMenu::create({item});
  menu->setPosition(0, 0);
  view->container()->addChild(menu);
  runner.runFirstScene(scene);
  runner.frame(1.0f / 60);

  // The starting offset is measured, not assumed; the test needs only a change from it.
  const float before = view->contentOffset().y;
  auto send = [&](ke::TouchPhase phase, ke::Vec2 p) {
    runner.queueTouchAtDesign(phase, p);
    runner.frame(1.0f / 60);
  };
  send(ke::TouchPhase::Began, {320, 300});
  // Moves in steps of 10 from y 300 to 250, so the first step already reaches the menu's drag
  // limit.
  for (int i = 1; i <= 5; ++i) send(ke::TouchPhase::Moved, {320, 300 - 10.0f * i});
  EXPECT_NE(view->contentOffset().y, before);  // the view followed the finger
  EXPECT_TRUE(menu->moved);
  send(ke::TouchPhase::Ended, {320, 250});
  // The item scrolls along with the finger and may still be under it at the end, so the drag rule
  // has to stop the activation.
  EXPECT_EQ(activations, 0);
  // The item's callback refers to the local counter, so the scene is dropped before this function
  // returns.
  runner.reset();
}

}  // namespace
