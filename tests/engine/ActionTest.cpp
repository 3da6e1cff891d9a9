#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestSupport.h"
#include "engine/action/Actions.h"
#include "engine/backend/Renderer.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Sprite.h"

namespace {

using ke::Vec2;

class ActionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = startScene();
    node_ = ke::Node::create();
    scene_->addChild(node_);
  }
  ke::Scene* scene_ = nullptr;
  ke::Node* node_ = nullptr;
};

TEST_F(ActionTest, DelayedCallFiresOnTheFrameItsTimeIsReachedUnderFixedSteps) {
  struct Case {
    float delay, dt;
    int frame;  // the frame (1-based) on which the call happens
  };
  const Case cases[] = {{1.0f, 1.0f / 60, 60}, {0.5f, 1.0f / 60, 30}, {3.0f, 1.0f / 60, 180},
                        {0.1f, 1.0f / 30, 3},  {0.25f, 0.1f, 3},      {0.0f, 1.0f / 60, 1}};
  for (const auto& c : cases) {
    int firedAt = 0, frame = 0;
    node_->runAction(
        ke::Sequence::create(ke::DelayTime::create(c.delay), ke::CallFunc::create([&] { firedAt = frame; })));
    while (firedAt == 0 && frame < 1000) {
      ++frame;
      runner().frame(c.dt);
    }
    EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay << " dt " << c.dt;
  }
}

TEST_F(ActionTest, TimeLeftOverAtTheEndOfOneActionGoesToTheNext) {
  node_->runAction(
      ke::Sequence::create(ke::MoveBy::create(0.5f, {100, 0}), ke::MoveBy::create(0.5f, {0, 100})));
  frames(2, 0.3f);  // 0.6 s: the first move is done and 0.1 s of the second has passed
  EXPECT_NEAR(node_->positionX(), 100, 1e-3f);
  EXPECT_NEAR(node_->positionY(), 20, 1e-3f);
  frames(2, 0.3f);
  EXPECT_NEAR(node_->positionY(), 100, 1e-3f);
  EXPECT_EQ(node_->runningActionCount(), 0u);
}

TEST_F(ActionTest, ABareMoveEndsOnItsLastStepAtItsEndPoint) {
  // Three float steps of 0.1 s add up a hair short of 0.3 s; the move must still be over.
  node_->setPosition({10, 20});
  node_->runAction(ke::MoveBy::create(0.3f, {90, -20}));
  frames(3, 0.1f);
  EXPECT_EQ(node_->runningActionCount(), 0u);
  EXPECT_FLOAT_EQ(node_->positionX(), 100);
  EXPECT_FLOAT_EQ(node_->positionY(), 0);
}

TEST_F(ActionTest, AMoveToEndsExactlyOnItsDestination) {
  struct Case {
    Vec2 from, to;
    float seconds;
  } cases[] = {{{0, -470}, {0, 0}, 0.3f}, {{90, 1253.5f}, {-230.25f, 1040}, 0.5f}, {{7, 7}, {7, 7}, 0.2f}};
  for (const auto& c : cases) {
    node_->setPosition(c.from);
    node_->runAction(ke::MoveTo::create(c.seconds, c.to));
    frames(60);
    EXPECT_EQ(node_->position(), c.to) << c.from.x << "," << c.from.y;
  }
  // A move beside it still adds its part.
  node_->setPosition({0, 0});
  node_->runAction(ke::MoveTo::create(0.5f, {100, 0}));
  node_->runAction(ke::MoveBy::create(0.5f, {0, 50}));
  frames(60);
  EXPECT_NEAR(node_->positionX(), 100, 1e-3f);
  EXPECT_NEAR(node_->positionY(), 50, 1e-3f);
}

TEST_F(ActionTest, OneLongStepRunsEveryActionOfASequenceInOrder) {
  std::vector<int> calls;
  node_->setVisible(false);
  node_->runAction(ke::Sequence::create(
      {ke::CallFunc::create([&] { calls.push_back(1); }), ke::Show::create(), ke::DelayTime::create(0.2f),
       ke::Place::create({5, 6}), ke::CallFunc::create([&] { calls.push_back(2); }),
       ke::MoveBy::create(0.3f, {10, 0}), ke::Hide::create(),
       ke::CallFunc::create([&] { calls.push_back(3); })}));
  runner().frame(5.0f);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(node_->position(), Vec2(15, 6));
  EXPECT_FALSE(node_->isVisible());
}

TEST_F(ActionTest, SpawnRepeatAndRepeatForever) {
  node_->runAction(ke::Spawn::create(ke::MoveBy::create(1.0f, {60, 0}), ke::FadeTo::create(0.5f, 0)));
  frames(30);
  EXPECT_NEAR(node_->positionX(), 30, 1e-3f);
  EXPECT_EQ(node_->opacity(), 0);
  frames(30);
  EXPECT_NEAR(node_->positionX(), 60, 1e-3f);
  EXPECT_EQ(node_->runningActionCount(), 0u);

  int count = 0;
  node_->runAction(ke::Repeat::create(
      ke::Sequence::create(ke::DelayTime::create(0.1f), ke::CallFunc::create([&] { ++count; })), 3));
  frames(60);
  EXPECT_EQ(count, 3);

  int forever = 0;
  ke::Action* loop = node_->runAction(ke::RepeatForever::create(
      ke::Sequence::create(ke::DelayTime::create(0.25f), ke::CallFunc::create([&] { ++forever; }))));
  runner().frame(1.0f);  // one long step runs the loop four times
  EXPECT_EQ(forever, 4);
  frames(60);
  EXPECT_EQ(forever, 8);
  node_->stopAction(loop);
  frames(60);
  EXPECT_EQ(forever, 8);
}

TEST_F(ActionTest, MovesAddUpWhenTwoRunAtOnce) {
  // A second message on a sliding bar moves on top of the first.
  node_->runAction(ke::MoveBy::create(0.4f, {0, -110}));
  frames(12);
  node_->runAction(ke::MoveBy::create(0.4f, {0, -110}));
  frames(60);
  EXPECT_NEAR(node_->positionY(), -220, 1e-3f);
}

TEST_F(ActionTest, ToActionsTakeTheirStartWhenTheyStart) {
  node_->setPosition(100, 0);
  node_->setOpacity(0);
  node_->runAction(ke::Sequence::create(ke::DelayTime::create(0.5f), ke::MoveTo::create(0.5f, {0, 0})));
  node_->runAction(ke::FadeIn::create(1.0f));
  frames(15);
  node_->setPosition(200, 0);  // moved by someone else before the MoveTo starts
  frames(30);
  EXPECT_NEAR(node_->positionX(), 100, 1.0f);  // half-way from 200 to 0
  frames(15);
  EXPECT_NEAR(node_->positionX(), 0, 1e-3f);
  EXPECT_EQ(node_->opacity(), 255);
}

TEST_F(ActionTest, EaseOutRunsAheadAndEndsExactly) {
  node_->runAction(ke::EaseOut::create(ke::MoveBy::create(1.0f, {100, 0}), 2.0f));
  frames(15);  // t = 0.25 -> 0.25^(1/2) = 0.5
  EXPECT_NEAR(node_->positionX(), 50, 1e-2f);
  frames(45);
  EXPECT_NEAR(node_->positionX(), 100, 1e-3f);
}

TEST_F(ActionTest, TintByAndItsReverseReturnToTheStartColour) {
  node_->setColor({100, 100, 100});
  auto* tint = ke::TintBy::create(0.5f, 100, -50, 200);
  node_->runAction(ke::Sequence::create(tint, tint->reverse()));
  frames(30);
  EXPECT_EQ(node_->color(), ke::Color3B(200, 50, 255));  // blue clamped
  frames(30);
  // The reverse subtracts the full delta from where it starts, clamping again.
  EXPECT_EQ(node_->color(), ke::Color3B(100, 100, 55));
}

TEST_F(ActionTest, CubicBezierByEndsAtItsOffsetAndPassesTheCurve) {
  node_->setPosition(10, 10);
  node_->runAction(ke::BezierBy::create(1.0f, {{0, 100}, {100, 100}, {100, 0}}));
  frames(30);  // t = 0.5: 3/8 (c1 + c2) + 1/8 end = (50, 75)
  EXPECT_NEAR(node_->positionX(), 60, 1e-2f);
  EXPECT_NEAR(node_->positionY(), 85, 1e-2f);
  frames(30);
  EXPECT_NEAR(node_->positionX(), 110, 1e-3f);
  EXPECT_NEAR(node_->positionY(), 10, 1e-3f);
}

TEST_F(ActionTest, ARetainedActionRunsAgainAfterItEnds) {
  ke::RefPtr<ke::FiniteTimeAction> jiggle(ke::Sequence::create(
      ke::MoveBy::create(0, {0, 5}), ke::DelayTime::create(0.1f), ke::MoveBy::create(0, {0, -5})));
  for (int run = 0; run < 3; ++run) {
    node_->runAction(jiggle.get());
    runner().frame(0.05f);
    EXPECT_NEAR(node_->positionY(), 5, 1e-4f) << "run " << run;
    runner().frame(0.06f);
    EXPECT_NEAR(node_->positionY(), 0, 1e-4f) << "run " << run;
    EXPECT_FALSE(jiggle->isRunning());
  }
  // Run on two nodes at once, the second gets a copy.
  ke::Node* other = ke::Node::create();
  scene_->addChild(other);
  ke::Action* first = node_->runAction(jiggle.get());
  ke::Action* second = other->runAction(jiggle.get());
  EXPECT_EQ(first, jiggle.get());
  EXPECT_NE(second, first);
  runner().frame(0.05f);
  EXPECT_NEAR(other->positionY(), 5, 1e-4f);
  EXPECT_NEAR(node_->positionY(), 5, 1e-4f);
}

TEST_F(ActionTest, StoppingFromInsideASequenceEndsItThere) {
  int after = 0;
  node_->runAction(ke::Sequence::create(
      ke::DelayTime::create(0.1f), ke::CallFunc::create([&] { node_->stopAllActions(); }),
      ke::CallFunc::create([&] { ++after; }), ke::MoveBy::create(0.1f, {10, 0})));
  frames(30);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(node_->positionX(), 0);
  EXPECT_EQ(node_->runningActionCount(), 0u);

  // A call that replaces the node's actions: the new one runs, the old sequence does not go on.
  node_->runAction(ke::Sequence::create(ke::CallFunc::create([&] {
                                          node_->stopAllActions();
                                          node_->runAction(ke::MoveBy::create(0.5f, {0, 30}));
                                        }),
                                        ke::MoveBy::create(0.5f, {30, 0})));
  frames(60);
  EXPECT_NEAR(node_->positionX(), 0, 1e-3f);
  EXPECT_NEAR(node_->positionY(), 30, 1e-3f);
}

TEST_F(ActionTest, StopByTagAndRemoveSelf) {
  auto* tagged = ke::MoveBy::create(1.0f, {100, 0});
  tagged->setTag(7);
  node_->runAction(tagged);
  node_->runAction(ke::MoveBy::create(1.0f, {0, 100}));
  EXPECT_EQ(node_->actionByTag(7), tagged);
  frames(30);
  node_->stopActionByTag(7);
  frames(30);
  EXPECT_NEAR(node_->positionX(), 50, 1e-3f);
  EXPECT_NEAR(node_->positionY(), 100, 1e-3f);

  node_->runAction(
      ke::Sequence::create(ke::DelayTime::create(0.1f), ke::RemoveSelf::create(),
                           ke::CallFunc::create([] { FAIL() << "ran after its node was cleaned up"; })));
  frames(10);
  EXPECT_EQ(scene_->childCount(), 0u);
}

TEST_F(ActionTest, AnimationShowsEachFrameForItsDelayAndCanLoop) {
  ke::Renderer& r = ke::currentRenderer();
  auto* anim = ke::FrameAnimation::create(0.2f);
  ke::RefPtr<ke::Texture> t[3] = {r.createTexture(10, 10, nullptr), r.createTexture(20, 10, nullptr),
                                  r.createTexture(30, 10, nullptr)};
  for (auto& tex : t) anim->addFrame(tex.get());
  auto* sprite = ke::Sprite::createWithTexture(r.createTexture(5, 5, nullptr));
  scene_->addChild(sprite);
  sprite->runAction(ke::RepeatForever::create(ke::PlayAnimation::create(anim)));
  std::vector<float> widths;
  for (int i = 0; i < 8; ++i) {
    runner().frame(0.1f);
    widths.push_back(sprite->contentSize().width);
  }
  EXPECT_EQ(widths, (std::vector<float>{10, 20, 20, 30, 30, 10, 10, 20}));

  // Played once with restore on, the sprite gets its picture back.
  auto* once = ke::Sprite::createWithTexture(r.createTexture(5, 5, nullptr));
  scene_->addChild(once);
  anim->setRestoreOriginalFrame(true);
  once->runAction(ke::PlayAnimation::create(anim));
  frames(3, 0.3f);
  EXPECT_EQ(once->contentSize().width, 5);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheRunningSceneWait) {
  ke::Node* loose = ke::Node::create();
  loose->retain();
  loose->runAction(ke::MoveBy::create(1.0f, {60, 0}));
  frames(30);
  EXPECT_EQ(loose->positionX(), 0);
  scene_->addChild(loose);
  frames(30);
  EXPECT_NEAR(loose->positionX(), 30, 1e-3f);
  loose->release();
}

// A null part is a mistake of the caller: a debug build stops there (see NodeTest), a release build
// skips it with a log line and plays the rest.
TEST_F(ActionTest, NullPartsAreSkippedInAReleaseBuild) {
  kst::ReleaseBuildChecks release;
  auto& lines = captureLog();
  EXPECT_EQ(node_->runAction(nullptr), nullptr);
  auto* seq =
      ke::Sequence::create(ke::MoveBy::create(0.1f, {1, 0}), static_cast<ke::FiniteTimeAction*>(nullptr));
  node_->runAction(seq);
  EXPECT_EQ(ke::RepeatForever::create(nullptr), nullptr);
  frames(10);
  EXPECT_NEAR(node_->positionX(), 1, 1e-4f);
  EXPECT_EQ(lines.size(), 3u);
}

}  // namespace

namespace {

// A node that notes its own destruction.
class Watched : public ke::Node {
 public:
  explicit Watched(int* destroyed) : destroyed_(destroyed) {}
  ~Watched() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

// Hundreds of actions on many nodes end on different frames (and the released entries are
// closed up): the rest keep stepping in the order they were run, lookups by node and tag stay
// right, and a removed node is let go once its last action has ended.
TEST_F(ActionTest, ManyActionsEndingOnDifferentFramesKeepOrderAndLetTheirNodesGo) {
  int destroyed = 0;
  std::vector<int> order;
  std::vector<ke::Node*> nodes;
  for (int i = 0; i < 300; ++i) {
    auto* n = new Watched(&destroyed);
    n->init();
    n->autorelease();
    scene_->addChild(n);
    nodes.push_back(n);
    // Node i ends its delay on frame i % 7 + 1 and then calls forever, noting the order.
    n->runAction(ke::Sequence::create(ke::DelayTime::create((i % 7 + 1) / 60.0f),
                                      ke::CallFunc::create([&order, i] { order.push_back(i); })));
    auto* loop = ke::RepeatForever::create(ke::Sequence::create(
        ke::DelayTime::create(1 / 60.0f), ke::CallFunc::create([&order, i] { order.push_back(1000 + i); })));
    loop->setTag(7);
    n->runAction(loop);
  }
  for (int frame = 1; frame <= 8; ++frame) {
    order.clear();
    runner().frame(1 / 60.0f);
    // The loops call every frame, in the order they were run, among the ends of the delays.
    std::vector<int> loops;
    for (int v : order) {
      if (v >= 1000) loops.push_back(v - 1000);
    }
    ASSERT_EQ(loops.size(), 300u) << "frame " << frame;
    EXPECT_TRUE(std::is_sorted(loops.begin(), loops.end())) << "frame " << frame;
    size_t ends = order.size() - loops.size();
    EXPECT_EQ(ends, frame <= 7 ? (300u + 6 - (frame - 1)) / 7 : 0u) << "frame " << frame;
  }
  EXPECT_EQ(runner().actions().size(), 300u);
  EXPECT_EQ(nodes[5]->runningActionCount(), 1u);
  EXPECT_NE(nodes[5]->actionByTag(7), nullptr);

  // Half the nodes leave the tree (with clean-up): they go once the manager lets them go.
  for (size_t i = 0; i < nodes.size(); i += 2) nodes[i]->removeFromParent();
  runner().frame(1 / 60.0f);
  EXPECT_EQ(destroyed, 150);
  EXPECT_EQ(runner().actions().size(), 150u);
  order.clear();
  runner().frame(1 / 60.0f);
  ASSERT_EQ(order.size(), 150u);
  for (size_t k = 0; k < order.size(); ++k) EXPECT_EQ(order[k], 1000 + 1 + 2 * static_cast<int>(k));
  EXPECT_EQ(nodes[1]->runningActionCount(), 1u);
}

}  // namespace
