/*
 * Drives a ScrollView with simulated touches and fixed frames, and reads its offset, its scrolling
 * state and the calls to its delegate. The fixture puts a vertical list over a background touch
 * listener, and most tests drag the finger, let it rest or lift it at speed, and then run frames
 * until the movement ends. Resting before the lift takes the speed away, so those tests can expect
 * exact offsets, while a lift straight after a move starts a glide. The last test uses the
 * software renderer and checks clipping in the pixels.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"

namespace {

using ke::ScrollView;
using ke::Size;
using ke::Vec2;
using widgets_test::WidgetTest;

struct CountingDelegate : ke::ScrollViewDelegate {
  int scrolled = 0;
  Vec2 last;
  // The offset is read inside the call, so `last` shows what the view reports at the moment it
  // notifies.
  void scrollViewDidScroll(ScrollView* view) override {
    ++scrolled;
    last = view->contentOffset();
  }
};

// A vertical list: a 640 x 400 view at (0, 100) over 1400 points of content; offset 0 shows the
// bottom, -1000 the top. A listener behind it stands for the screen's own.
class ScrollViewTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    useNullRenderer();
    scene = startScene();
    auto* back = ke::Layer::create();
    scene->addChild(back, 0);
    behind = ke::TouchListener::create();
    behind->onBegan = [this](const ke::Touch&) {
      ++behindBegan;
      // Accepting the touch makes this listener receive its moves and its end too, which the tests
      // count to see that the view in front swallows nothing.
      return true;
    };
    behind->onMoved = [this](const ke::Touch&) { ++behindMoved; };
    behind->onEnded = [this](const ke::Touch&) { ++behindEnded; };
    back->addTouchListener(behind);

    view = ScrollView::create(Size(640, 400));
    // The anchor does not shift the view: its left edge stays at x 0. The nested strip test relies
    // on that, touching screen x 200 for a strip that starts at x 100 of the content.
    view->setAnchorPoint({0.5f, 0});
    view->setPosition(0, 100);
    view->setDirection(ke::ScrollDirection::Vertical);
    // Gives the scroll range: the lowest offset is 400 - 1400 = -1000, the highest 0. Bouncing is
    // not set here, so tests that go past an end without setting it rely on the view's default.
    view->setContentSize(Size(640, 1400));
    view->setContentOffset({0, 0});
    view->setDelegate(&delegate);
    scene->addChild(view, 1);
    frames(1);
    // Drops whatever the set-up reported, so that tests count only their own scrolling.
    delegate.scrolled = 0;
  }

  // Drags the finger from `from` by `step` per frame for `n` frames, without lifting it.
  Vec2 drag(Vec2 from, Vec2 step, int n) {
    // One move per frame makes `step` the finger's speed as well: 10 points per step is 600 a
    // second. The returned point is where the finger stands, to be passed to ended().
    began(from);
    Vec2 p = from;
    for (int i = 0; i < n; ++i) {
      p += step;
      moved(p);
      frames(1);
    }
    return p;
  }
  // Four seconds at 60 frames a second, enough for the glides and bounces here to finish.
  void settle() { frames(240); }

  ke::Scene* scene = nullptr;
  ScrollView* view = nullptr;
  ke::TouchListener* behind = nullptr;
  CountingDelegate delegate;
  int behindBegan = 0, behindMoved = 0, behindEnded = 0;
};

TEST_F(ScrollViewTest, DragFollowsTheFingerAlongItsDirectionOnly) {
  // Twenty steps of -10 give the offset -200; the 140 points sideways are ignored, and each move
  // notifies the delegate once.
  Vec2 p = drag({320, 300}, {7, -10}, 20);
  EXPECT_FLOAT_EQ(view->contentOffset().y, -200);
  EXPECT_FLOAT_EQ(view->contentOffset().x, 0);
  EXPECT_EQ(view->container()->position(), view->contentOffset());
  EXPECT_TRUE(view->isDragging());
  EXPECT_EQ(delegate.scrolled, 20);
  frames(10);  // rest the finger: no glide afterwards
  ended(p);
  frames(60);
  EXPECT_FLOAT_EQ(view->contentOffset().y, -200);
}

TEST_F(ScrollViewTest, FollowsWithoutSwallowing) {
  Vec2 p = drag({320, 300}, {0, -10}, 3);
  ended(p);
  EXPECT_EQ(behindBegan, 1);
  EXPECT_EQ(behindMoved, 3);
  EXPECT_EQ(behindEnded, 1);
  EXPECT_FLOAT_EQ(view->contentOffset().y, -30);
}

TEST_F(ScrollViewTest, TouchOutsideTheViewOrWithTouchOffDoesNotScroll) {
  // The view covers y 100 to 500, so a touch at y 50 misses it. The listener behind gets this
  // touch and the one made with touch off, hence two begins at the end.
  Vec2 p = drag({320, 50}, {0, -10}, 5);  // below the view
  ended(p);
  EXPECT_FLOAT_EQ(view->contentOffset().y, 0);
  view->setTouchEnabled(false);
  p = drag({320, 300}, {0, -10}, 5);
  ended(p);
  EXPECT_FLOAT_EQ(view->contentOffset().y, 0);
  EXPECT_EQ(behindBegan, 2);
}

TEST_F(ScrollViewTest, TurningTouchOffMidDragStopsFollowing) {
  drag({320, 300}, {0, -10}, 5);
  // The offset is -50 here. The finger's jump from y 250 to 100 would take it to -200 if the view
  // still followed, and the lift must not start a glide either.
  view->setTouchEnabled(false);
  moved({320, 100});
  frames(1);
  ended({320, 100});
  settle();
  EXPECT_FLOAT_EQ(view->contentOffset().y, -50);
  EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, PastTheEndBouncesBackOrStops) {
  for (bool bounce : {true, false}) {
    view->setBounceable(bounce);
    // Both passes share one view, so each starts again from the bottom end.
    view->setContentOffset({0, 0});
    Vec2 p = drag({320, 150}, {0, 10}, 20);  // pulls the bottom end up by 200
    float pulled = view->contentOffset().y;
    // The finger rests, so the return after the lift comes from the spring alone and not from
    // leftover speed.
    frames(10);
    ended(p);
    if (bounce) {
      EXPECT_FLOAT_EQ(pulled, 100);  // half the finger past the end
      frames(2);
      EXPECT_GT(view->contentOffset().y, 0);
      EXPECT_TRUE(view->isScrolling());
    } else {
      EXPECT_FLOAT_EQ(pulled, 0);
    }
    settle();
    EXPECT_FLOAT_EQ(view->contentOffset().y, 0) << bounce;
    EXPECT_FALSE(view->isScrolling());
  }
}

TEST_F(ScrollViewTest, FlingKeepsGlidingAndStopsInsideTheContent) {
  view->setContentOffset({0, -500});
  // Eight steps of 15 move the offset from -500 to -380, and the finger lifts while still moving
  // at 900 points a second.
  Vec2 p = drag({320, 200}, {0, 15}, 8);
  float atRelease = view->contentOffset().y;
  ended(p);
  frames(1);
  EXPECT_TRUE(view->isScrolling());
  settle();
  float rest = view->contentOffset().y;
  EXPECT_GT(rest, atRelease + 50);  // glided on upwards
  EXPECT_LE(rest, 0);
  EXPECT_FALSE(view->isScrolling());
  // The glide reports to the delegate as well, up to the final offset.
  EXPECT_FLOAT_EQ(delegate.last.y, rest);
}

TEST_F(ScrollViewTest, HardFlingStopsAtTheEndAfterBouncing) {
  view->setContentOffset({0, -700});
  // Leaves 100 points to the end at a speed of 2400 a second, so the glide must overshoot -1000
  // before it comes back to rest exactly there.
  Vec2 p = drag({320, 400}, {0, -40}, 5);
  EXPECT_FLOAT_EQ(view->contentOffset().y, -900);
  ended(p);
  float lowest = 0;
  for (int i = 0; i < 240; ++i) {
    frames(1);
    lowest = std::min(lowest, view->contentOffset().y);
  }
  EXPECT_LT(lowest, -1000);
  EXPECT_FLOAT_EQ(view->contentOffset().y, -1000);
}

TEST_F(ScrollViewTest, OffsetInDurationMovesEvenlyUnderFixedSteps) {
  view->animateContentOffset({0, -600}, 1.0f);
  // Half of the 60 frames in one second, so half of the way: -300. The delegate hears of each
  // step, 60 in all, and of nothing once the target is reached.
  frames(30);
  EXPECT_NEAR(view->contentOffset().y, -300, 1);
  EXPECT_TRUE(view->isScrolling());
  frames(30);
  EXPECT_FLOAT_EQ(view->contentOffset().y, -600);
  EXPECT_EQ(delegate.scrolled, 60);
  frames(10);
  EXPECT_EQ(delegate.scrolled, 60);
  EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, AnimatedOffsetTakesAShortMomentAndPlainOffsetIsAtOnce) {
  view->setContentOffset({0, -400}, true);
  EXPECT_FLOAT_EQ(view->contentOffset().y, 0);
  // The cast drops a part of a frame, so one more frame makes sure the whole duration has passed.
  frames(static_cast<int>(ScrollView::kAnimatedOffsetDuration / kDt) + 1);
  EXPECT_FLOAT_EQ(view->contentOffset().y, -400);
  view->setContentOffset({0, -100});
  EXPECT_FLOAT_EQ(view->contentOffset().y, -100);
  EXPECT_FLOAT_EQ(delegate.last.y, -100);
}

TEST_F(ScrollViewTest, CodeMayPutTheOffsetPastTheEndsWhenBouncing) {
  // Story scenes move the view beyond its content on purpose; nothing pulls it back.
  view->animateContentOffset({0, -1200}, 0.5f);
  settle();
  EXPECT_FLOAT_EQ(view->contentOffset().y, -1200);
  // Without bouncing the same request is clamped to the end of the range.
  view->setBounceable(false);
  view->setContentOffset({0, -1200});
  EXPECT_FLOAT_EQ(view->contentOffset().y, -1000);
}

TEST_F(ScrollViewTest, FingerStopsAnAnimation) {
  view->animateContentOffset({0, -600}, 1.0f);
  frames(30);
  began({320, 300});
  // Had the animation gone on under the resting finger, these 30 frames would have brought it to
  // -600.
  frames(30);
  ended({320, 300});
  EXPECT_NEAR(view->contentOffset().y, -300, 1);
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewRestsAtItsTop) {
  view->setContentSize(Size(640, 300));
  // The lowest offset is 400 - 300 = 100, which puts the top of the content at the top of the
  // view. The drag pulls it below that, and it must return.
  EXPECT_FLOAT_EQ(view->minContentOffset().y, 100);
  Vec2 p = drag({320, 300}, {0, -10}, 10);
  frames(10);
  ended(p);
  settle();
  EXPECT_FLOAT_EQ(view->contentOffset().y, 100);
}

TEST_F(ScrollViewTest, ContentSizeChangeKeepsTheOffset) {
  view->setContentOffset({0, -380});
  // The range grows to 400 - 1590 = -1190. The offset -380 is inside both ranges, so there is no
  // reason to move it.
  view->setContentSize(Size(640, 1590));
  EXPECT_FLOAT_EQ(view->contentOffset().y, -380);
  EXPECT_EQ(view->contentSize(), Size(640, 1590));
  EXPECT_EQ(view->container()->contentSize(), Size(640, 1590));
}

TEST_F(ScrollViewTest, NestedViewsEachFollowTheirOwnAxis) {
  // A horizontal strip inside the vertical list's content, shown at first in the list's view.
  auto* strip = ScrollView::create(Size(300, 100));
  strip->setDirection(ke::ScrollDirection::Horizontal);
  strip->setContentSize(Size(900, 100));
  strip->setPosition(100, 150);  // in the list's content: y 150-250, on screen y 250-350
  view->container()->addChild(strip);
  frames(1);
  // One finger drives both views: ten steps of (-10, -5) give the strip -100 in x and the list -50
  // in y. The strip sinks with the list, but the finger stays on it.
  Vec2 p = drag({200, 300}, {-10, -5}, 10);
  frames(10);  // the finger rests before it lifts: no glide
  ended(p);
  EXPECT_FLOAT_EQ(strip->contentOffset().x, -100);
  EXPECT_FLOAT_EQ(view->contentOffset().y, -50);
  EXPECT_EQ(behindBegan, 1);

  // Scrolled out of the list's view, the strip no longer takes touches there.
  view->setContentOffset({0, -200});  // strip now at y 50-150 on screen, view starts at 100
  frames(1);
  float stripBefore = strip->contentOffset().x;
  p = drag({200, 120}, {-10, 0}, 5);  // inside the strip and the list
  frames(10);
  ended(p);
  EXPECT_FLOAT_EQ(strip->contentOffset().x, stripBefore - 50);
  stripBefore = strip->contentOffset().x;
  p = drag({200, 70}, {-10, 0}, 5);  // inside the strip, below the list's view
  frames(10);
  ended(p);
  EXPECT_FLOAT_EQ(strip->contentOffset().x, stripBefore);
}

TEST_F(ScrollViewTest, ViewTakenOutWithCleanUpScrollsWhenAddedAgain) {
  // The parent gives up its reference on removal, so this one keeps the view alive until it is
  // added again.
  ke::RefPtr<ScrollView> keep(view);
  view->removeFromParent(true);
  frames(1);
  scene->addChild(view, 1);
  view->animateContentOffset({0, -100}, 0.5f);
  frames(40);
  EXPECT_FLOAT_EQ(view->contentOffset().y, -100);
  Vec2 p = drag({320, 300}, {0, -10}, 3);
  ended(p);
  // The three moves reach -130 before any glide. A view that no longer got touches would stay at
  // -100, so this shows that touch works again as well as the frame updates behind the animation.
  EXPECT_LT(view->contentOffset().y, -125);
}

TEST_F(ScrollViewTest, ForwardedTouchesDriveItDirectly) {
  // Screens may hand a touch to the view themselves.
  ke::Touch t(0, {320, 300}, {320, 660});
  ASSERT_TRUE(view->onTouchBegan(t));
  t.moveTo({320, 280}, {320, 680});
  view->onTouchMoved(t);
  view->onTouchEnded(t);
  EXPECT_FLOAT_EQ(view->contentOffset().y, -20);
}

// Clipping, seen in pixels: a red content twice the view's height, in a view on black.
TEST_F(WidgetTest, ScrollViewClipsItsContentToTheView) {
  ASSERT_TRUE(useSoftwareRenderer(320, 480));
  ke::Scene* scene = startScene();
  auto* view = ScrollView::create(Size(200, 100));
  view->setPosition(60, 200);
  std::string red = solidPicture("red.png", 200, 400, {255, 0, 0, 255});
  auto* content = ke::Sprite::create(red);
  content->setAnchorPoint({0, 0});
  auto* holder = ke::Node::create();
  // The view's content size is not set here; the holder brings its own. The offset -150 lies
  // inside the range from 100 - 400 = -300 to 0.
  holder->setContentSize(Size(200, 400));
  holder->addChild(content);
  view->setContainer(holder);
  view->setContentOffset({0, -150});  // the content spans y 50-450 on screen
  scene->addChild(view);
  frames(1);
  ASSERT_TRUE(capture());
  // The view covers x 60 to 260 and y 200 to 300. The first two points are inside it, the second
  // right at its corner. The next two are on the red content but above and below the view, so only
  // clipping makes them black. The last is left of both.
  EXPECT_TRUE(widgets_test::near(at(160, 250), 255, 0, 0)) << widgets_test::show(at(160, 250));
  EXPECT_TRUE(widgets_test::near(at(61, 201), 255, 0, 0)) << widgets_test::show(at(61, 201));
  EXPECT_TRUE(widgets_test::near(at(160, 320), 0, 0, 0)) << widgets_test::show(at(160, 320));
  EXPECT_TRUE(widgets_test::near(at(160, 120), 0, 0, 0)) << widgets_test::show(at(160, 120));
  EXPECT_TRUE(widgets_test::near(at(40, 250), 0, 0, 0)) << widgets_test::show(at(40, 250));

  // The same through a screenshot file: the saved picture holds the clipped view.
  std::string png = (dir_ / "clip.png").string();
  ASSERT_TRUE(runner().saveScreenshot(png));
  ke::Image img;
  ASSERT_TRUE(ke::readImageFile(png, img));
  ASSERT_EQ(img.width, 320);
  auto px = [&img](int x, int designY) {
    // Picture rows run from the top while design y runs from the bottom. In a 480 high picture, y
    // 250 is row 480 - 1 - 250 = 229, and each pixel takes four bytes.
    const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - designY) * img.width + x) * 4];
    return widgets_test::Rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(widgets_test::near(px(160, 250), 255, 0, 0)) << widgets_test::show(px(160, 250));
  EXPECT_TRUE(widgets_test::near(px(160, 320), 0, 0, 0)) << widgets_test::show(px(160, 320));
  EXPECT_TRUE(widgets_test::near(px(160, 120), 0, 0, 0)) << widgets_test::show(px(160, 120));
}

}  // namespace
