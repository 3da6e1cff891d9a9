/*
 * Steps a scene runner frame by frame and checks how it fits a design area to a view, swaps
 * scenes, delivers touches and orders the work inside a frame. The fixture supplies the runner, a
 * log capture and a null renderer whose records hold the quads of the latest frame. Tests hand
 * scenes to the runner, advance it with frames(n), then compare counters, records or a journal
 * written by traced scenes. Expected counts rest on 60 frames to the second, so a 0.5 second fade
 * ends on its 30th frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "engine/action/Actions.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

using ke::FitPolicy;
using ke::Size;

class SceneRunnerTest : public EngineTest {
 protected:
  // Outlives the scenes: they still write into it when the fixture tears the runner down.
  std::vector<std::string> journal_;
};

// The fixed side of the 640 by 960 design sets the scale and the other side follows from it. With
// FixedWidth a 1080 by 1920 view gives 1080 / 640 = 1.6875 and a visible height of 1920 / 1.6875 =
// 1137.78. With FixedHeight a 1536 by 2048 view gives 2048 / 960 = 2.1333 and a visible width of
// 720.
TEST_F(SceneRunnerTest, FitPoliciesGiveTheVisibleSize) {
  struct Case {
    Size view;
    FitPolicy policy;
    Size visible;
    float scale;
  };
  const Case cases[] = {
      {{640, 960}, FitPolicy::FixedWidth, {640, 960}, 1},
      {{1080, 1920}, FitPolicy::FixedWidth, {640, 1137.7778f}, 1.6875f},  // 9:16 phone
      {{720, 1280}, FitPolicy::FixedWidth, {640, 1137.7778f}, 1.125f},
      {{1536, 2048}, FitPolicy::FixedHeight, {720, 960}, 2.1333333f},  // 3:4 tablet
      {{800, 1280}, FitPolicy::FixedHeight, {600, 960}, 1.3333333f},
  };
  for (const auto& c : cases) {
    runner().setViewSize(c.view);
    runner().setDesignResolution({640, 960}, c.policy);
    EXPECT_NEAR(runner().visibleSize().width, c.visible.width, 1e-2f);
    EXPECT_NEAR(runner().visibleSize().height, c.visible.height, 1e-2f);
    EXPECT_NEAR(runner().viewScale(), c.scale, 1e-4f);
    EXPECT_EQ(runner().visibleOrigin(), ke::Vec2(0, 0));
    // View y runs down while design y runs up, so the view's top right corner (width, 0) lands on
    // the largest design x and y. Converting it back must return the same view point.
    ke::Vec2 corner = runner().viewToDesign({c.view.width, 0});
    EXPECT_NEAR(corner.x, c.visible.width, 1e-2f);
    EXPECT_NEAR(corner.y, c.visible.height, 1e-2f);
    ke::Vec2 back = runner().designToView(corner);
    EXPECT_NEAR(back.x, c.view.width, 1e-2f);
    EXPECT_NEAR(back.y, 0, 1e-2f);
  }
  // A layer made afterwards covers the visible area.
  EXPECT_NEAR(ke::Layer::create()->contentSize().width, 600, 1e-3f);
}

// A rejected size leaves the earlier one in force, and each of the two bad calls logs one line.
TEST_F(SceneRunnerTest, NonsenseSizesAreIgnored) {
  auto& lines = captureLog();
  runner().setViewSize({0, 100});
  runner().setDesignResolution({-5, 960}, FitPolicy::FixedWidth);
  EXPECT_EQ(runner().visibleSize(), Size(640, 960));
  EXPECT_EQ(lines.size(), 2u);
}

// Writes its lifecycle into a shared journal, with the frame it happened in.
struct TracedScene : ke::Scene {
  // The destructor writes through destroyed, so the flag must outlive the scene. Scenes still held
  // by the runner when a test returns are made without one.
  static TracedScene* make(std::vector<std::string>* j, std::string n, bool* destroyed = nullptr) {
    auto* s = ke::createNode<TracedScene>();
    s->journal = j;
    s->tagName = std::move(n);
    s->destroyed = destroyed;
    return s;
  }
  ~TracedScene() override {
    if (destroyed) *destroyed = true;
  }
  void note(const std::string& e) {
    // Entries read like "A:enter@0": tag, event, then the runner's frame count at that moment.
    journal->push_back(tagName + ":" + e + "@" + std::to_string(ke::context().runner().frameCount()));
  }
  void onEnter() override {
    // The base class goes first in these overrides, so an entry is written once its handling is
    // done.
    Scene::onEnter();
    note("enter");
  }
  void onEnterTransitionFinished() override {
    Scene::onEnterTransitionFinished();
    note("finished");
  }
  void onExitTransitionStarted() override {
    Scene::onExitTransitionStarted();
    note("exit-start");
  }
  void onExit() override {
    Scene::onExit();
    note("exit");
  }
  std::vector<std::string>* journal = nullptr;
  std::string tagName;
  bool* destroyed = nullptr;
};

TEST_F(SceneRunnerTest, ReplaceThroughAFadeNotifiesInOrderAndDestroysTheOldScene) {
  auto& j = journal_;
  bool oldGone = false;
  runner().runFirstScene(TracedScene::make(&j, "A", &oldGone));
  frames(1);
  auto* b = TracedScene::make(&j, "B");
  int bTicks = 0;
  b->schedule("tick", [&](float) { ++bTicks; });
  runner().replaceScene(b, 0.5f);
  EXPECT_TRUE(runner().inTransition());
  // One frame short of the fade's 30, so the old scene must still be alive. The fade began at
  // count 1, which puts its end at 31 in the journal.
  frames(29);
  EXPECT_FALSE(oldGone);
  EXPECT_EQ(bTicks, 29);  // the new scene runs from the start of its fade
  frames(1);
  EXPECT_TRUE(oldGone);
  EXPECT_FALSE(runner().inTransition());
  EXPECT_EQ(runner().runningScene(), b);
  EXPECT_EQ(j, (std::vector<std::string>{"A:enter@0", "A:finished@0", "A:exit-start@1", "B:enter@1",
                                         "A:exit@31", "B:finished@31"}));
}

TEST_F(SceneRunnerTest, FadeDrawsTheOldSceneDarkeningThenTheNewOneAppearing) {
  std::string pic = writePicture("p.png", 4, 4);
  auto* a = ke::Scene::create();
  auto* spriteA = ke::Sprite::create(pic);
  a->addChild(spriteA);
  runner().runFirstScene(a);
  auto* b = ke::Scene::create();
  b->addChild(ke::Sprite::create(pic));
  b->addChild(ke::Sprite::create(pic));
  runner().replaceScene(b, 1.0f, {0, 0, 0});
  // The veil is darkest at the middle of the fade. At 15 of 60 frames it is halfway there, about
  // 128 of 255, and at 45 it is halfway back.
  frames(15);  // a quarter: the old scene under a half-dark veil
  auto records = nullRenderer().records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].texture, pic);
  EXPECT_EQ(records[1].texture, "");
  EXPECT_NEAR(records[1].color.a, 128, 2);
  frames(30);  // three quarters: the new scene (two sprites) under a half-dark veil
  records = nullRenderer().records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_NEAR(records[2].color.a, 128, 2);
  frames(15);
  EXPECT_EQ(nullRenderer().records().size(), 2u);  // no veil
}

TEST_F(SceneRunnerTest, AReplaceAskedForDuringAFadeWaitsForIt) {
  auto& j = journal_;
  runner().runFirstScene(TracedScene::make(&j, "A"));
  auto* b = TracedScene::make(&j, "B");
  auto* c = TracedScene::make(&j, "C");
  runner().replaceScene(b, 0.1f);
  runner().replaceScene(c, 0.1f);
  frames(6);
  EXPECT_EQ(runner().runningScene(), b);
  // The waiting request starts in the same frame that ends B's fade, so C is already incoming
  // here.
  EXPECT_EQ(runner().incomingScene(), c);
  frames(6);
  EXPECT_EQ(runner().runningScene(), c);
  EXPECT_FALSE(runner().inTransition());
  // B entered once and left once; C entered only after B's own fade had ended.
  EXPECT_EQ(
      std::count_if(j.begin(), j.end(), [](const std::string& e) { return e.rfind("B:enter", 0) == 0; }), 1);
  auto bFinished =
      std::find_if(j.begin(), j.end(), [](const std::string& e) { return e.rfind("B:finished", 0) == 0; });
  auto cEnter =
      std::find_if(j.begin(), j.end(), [](const std::string& e) { return e.rfind("C:enter", 0) == 0; });
  EXPECT_LT(bFinished, cEnter);
}

TEST_F(SceneRunnerTest, ImmediateReplaceAndTouchesDuringAFade) {
  auto& j = journal_;
  bool aGone = false;
  runner().runFirstScene(TracedScene::make(&j, "A", &aGone));
  runner().replaceScene(TracedScene::make(&j, "B"), 0);
  // A zero duration swaps the scenes inside the call. No frame has emptied the pool yet, so
  // without this drain A would still be alive.
  ke::context().releasePool().drain();  // the creator's autoreleased reference
  EXPECT_TRUE(aGone);
  EXPECT_EQ(j.back(), "B:finished@0");

  int began = 0;
  auto* c = ke::Scene::create();
  auto* l = ke::TouchListener::create();
  l->onBegan = [&](const ke::Touch&) { return ++began > 0; };
  c->addTouchListener(l);
  runner().replaceScene(c, 0.5f);
  runner().queueTouchAtDesign(ke::TouchPhase::Began, {5, 5});
  runner().queueTouchAtDesign(ke::TouchPhase::Ended, {5, 5});
  // Touches queued during a fade are dropped, not kept for later: after the fade one new touch
  // brings the count to exactly 1.
  frames(1);
  EXPECT_EQ(began, 0);
  frames(30);
  runner().queueTouchAtDesign(ke::TouchPhase::Began, {5, 5});
  frames(1);
  EXPECT_EQ(began, 1);
}

TEST_F(SceneRunnerTest, AReplaceAskedForWhileAChangeIsUnderWayWaitsForIt) {
  auto& j = journal_;
  // A leaving scene that asks for yet another scene on its way out.
  struct Leaver : TracedScene {
    ke::Scene* next = nullptr;
    void onExit() override {
      TracedScene::onExit();
      // This runs while the change from A to B is still in progress. The request is held until B
      // has entered and finished, then carried out before the outer replaceScene returns, so no
      // frame is needed.
      if (next) ke::context().runner().replaceScene(next, 0);
      next = nullptr;
    }
  };
  auto* a = ke::createNode<Leaver>();
  a->journal = &j;
  a->tagName = "A";
  auto* x = TracedScene::make(&j, "X");
  a->next = x;
  runner().runFirstScene(a);
  runner().replaceScene(TracedScene::make(&j, "B"), 0);
  EXPECT_EQ(runner().runningScene(), x);
  // Each scene entered and left once, one at a time: A, then B, then X.
  EXPECT_EQ(j, (std::vector<std::string>{"A:enter@0", "A:finished@0", "A:exit-start@0", "A:exit@0",
                                         "B:enter@0", "B:finished@0", "B:exit-start@0", "B:exit@0",
                                         "X:enter@0", "X:finished@0"}));
}

TEST_F(SceneRunnerTest, OneFrameRunsQueueInputActionsUpdatesDrawAndPoolInThatOrder) {
  std::vector<std::string> order;
  ke::Scene* scene = startScene();
  struct Probe : ke::Node {
    std::vector<std::string>* order = nullptr;
    void update(float) override { order->push_back("update"); }
    void draw(ke::Renderer&, const ke::Affine&, const ke::DrawTint&) override { order->push_back("draw"); }
  };
  auto* probe = ke::createNode<Probe>();
  probe->order = &order;
  probe->setContentSize({640, 960});
  scene->addChild(probe);
  probe->scheduleUpdate();
  // An instant action repeated forever runs once a frame instead of looping without end, hence a
  // single "action" below.
  probe->runAction(ke::RepeatForever::create(ke::CallFunc::create([&] { order.push_back("action"); })));
  auto* l = ke::TouchListener::create();
  l->onBegan = [&](const ke::Touch&) {
    order.push_back("input");
    return true;
  };
  probe->addTouchListener(l);
  ke::context().mainThread().post([&] { order.push_back("queue"); });
  runner().queueTouchAtDesign(ke::TouchPhase::Began, {1, 1});
  ke::Node::create();  // autoreleased: gone after the frame
  EXPECT_GT(ke::context().releasePool().pending(), 0u);
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"queue", "input", "action", "update", "draw"}));
  EXPECT_EQ(ke::context().releasePool().pending(), 0u);
}

TEST_F(SceneRunnerTest, UpdatesRunInScheduleOrderAndStopWhenTheAnimationStops) {
  std::vector<int> order;
  ke::Scene* scene = startScene();
  ke::Node* a = ke::Node::create();
  ke::Node* b = ke::Node::create();
  scene->addChild(a);
  scene->addChild(b);
  // Scheduling b before a, against their order as children, shows that the schedule order decides.
  b->schedule("b", [&](float) { order.push_back(2); });
  a->schedule("a", [&](float) { order.push_back(1); });
  b->schedule("b2", [&](float) { order.push_back(3); });
  int once = 0;
  a->scheduleOnce(
      "once", [&](float) { ++once; }, 0.5f);
  frames(1);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
  // Reusing a key swaps the callback but keeps its place, so 4 comes where 2 was.
  b->schedule("b", [&](float) { order.push_back(4); });  // replaced in place
  order.clear();
  frames(1);
  EXPECT_EQ(order, (std::vector<int>{4, 1, 3}));
  // 1 + 1 + 28 = 30 frames make up the 0.5 second delay. The 60 after that show it does not
  // repeat.
  frames(28);
  EXPECT_EQ(once, 1);
  frames(60);
  EXPECT_EQ(once, 1);

  runner().stopAnimation();
  order.clear();
  frames(5);
  EXPECT_TRUE(order.empty());
  runner().startAnimation();
  a->unschedule("a");
  frames(1);
  EXPECT_EQ(order, (std::vector<int>{4, 3}));
}

TEST_F(SceneRunnerTest, IntervalCallbacksGetTheTimeSinceTheirLastCall) {
  ke::Scene* scene = startScene();
  std::vector<float> got;
  scene->schedule(
      "every", [&](float dt) { got.push_back(dt); }, 0.25f, 2);
  frames(60);
  ASSERT_EQ(got.size(), 3u);  // first call and two repeats
  // Each call gets the 15 frames or so since the last one, not a single frame's 1/60. The
  // tolerance is a little over one frame, because calls can only fall on frame boundaries.
  for (float dt : got) EXPECT_NEAR(dt, 0.25f, 0.02f);
  EXPECT_FALSE(scene->isScheduled("every"));
}

TEST_F(SceneRunnerTest, UnschedulingOtherNodesFromInsideAnUpdateIsSafe) {
  ke::Scene* scene = startScene();
  // The extra reference keeps the node alive after its removal, since the killer callback uses it
  // again in the next two frames.
  ke::RefPtr<ke::Node> victim(ke::Node::create());
  scene->addChild(victim);
  int victimCalls = 0;
  scene->schedule("killer", [&](float) { victim->removeFromParent(true); });  // later: no parent, no-op
  // Scheduled after the killer, so it is still due in the frame that removes its node. Zero calls
  // means the removal takes effect within that same pass.
  victim->schedule("victim", [&](float) { ++victimCalls; });
  frames(3);
  EXPECT_EQ(victimCalls, 0);
}

}  // namespace
