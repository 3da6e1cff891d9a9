/*
 * Checks the scene tree: coordinate conversion, drawing order, cascading of opacity and colour,
 * ownership, and what happens to a node as it enters and leaves a running scene. Geometry tests
 * call the node directly and need no scene. Tests of drawing, actions and updates start a scene
 * and advance it with frames(), then read a log, a counter or the null renderer's records. Nodes
 * that are looked at after removal are retained first and released at the end. Misuse of the tree
 * is tested twice, once refused with a log line and once stopping the process.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestSupport.h"
#include "engine/action/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

using ke::Node;
using ke::Vec2;

class NodeTest : public EngineTest {};

void expectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

// With the default anchor the position is the bottom-left corner. The returned node has no owner
// in the test until it is added to a parent or retained.
Node* box(float w, float h, Vec2 pos, Vec2 anchor = {0, 0}) {
  Node* n = Node::create();
  n->setContentSize({w, h});
  n->setAnchorPoint(anchor);
  n->setPosition(pos);
  return n;
}

TEST_F(NodeTest, ConversionsThroughNestedAnchorsScalesAndRotation) {
  // parent: 200x100 anchored at its centre, placed at (300, 400), scaled 2.
  Node* parent = box(200, 100, {300, 400}, {0.5f, 0.5f});
  parent->setScale(2);
  // child: 40x40 anchored at (1, 0) at (50, 20) in the parent, scaled (0.5, 1.5).
  Node* child = box(40, 40, {50, 20}, {1, 0});
  child->setScale(0.5f, 1.5f);
  parent->addChild(child);

  struct Case {
    Vec2 childPoint, world;
  };
  // parent local (x, y) -> world (300 + 2(x - 100), 400 + 2(y - 50));
  // child local (x, y) -> parent (50 + 0.5(x - 40), 20 + 1.5 y).
  const Case cases[] = {
      {{40, 0}, {200, 340}},   // the child's anchor: at its position
      {{0, 0}, {160, 340}},    // bottom-left: 40 * 0.5 to the left, doubled
      {{40, 40}, {200, 460}},  // top-right
      {{20, 10}, {180, 370}},
  };
  // Each pair is checked in both directions, so the inverse transform is covered too. For (20,
  // 10): in the parent it is (50 + 0.5 * -20, 20 + 1.5 * 10) = (40, 35), and in the world (300 + 2
  // * -60, 400 + 2 * -15) = (180, 370).
  for (const auto& c : cases) {
    expectNear(child->convertToWorldSpace(c.childPoint), c.world);
    expectNear(child->convertToNodeSpace(c.world), c.childPoint);
  }
  // AR variants measure from the anchor point.
  expectNear(child->convertToWorldSpaceAR({0, 0}), {200, 340});
  // The origin of the AR variants is the anchor, which is (40, 0) in the child's plain
  // coordinates, so this is the first case of the table again.
  expectNear(child->convertToNodeSpaceAR({200, 340}), {0, 0});

  // A quarter turn clockwise of the parent moves the child's anchor around the parent's centre.
  parent->setRotation(90);
  // child anchor in the parent: (50, 20); from the parent's centre: (-50, -30), doubled (-100, -60);
  // turned clockwise (x, y) -> (y, -x): (-60, 100).
  expectNear(child->convertToWorldSpace({40, 0}), {240, 500});
}

TEST_F(NodeTest, IgnoringTheAnchorPlacesTheBottomLeftCornerAtThePosition) {
  Node* n = box(100, 50, {10, 20}, {0.5f, 0.5f});
  // The anchor (50, 25) lies on the position, so the corner is at (10 - 50, 20 - 25) = (-40, -5).
  EXPECT_EQ(n->boundingBox(), ke::Rect(-40, -5, 100, 50));
  n->setIgnoreAnchorPointForPosition(true);
  EXPECT_EQ(n->boundingBox(), ke::Rect(10, 20, 100, 50));
  // Scale still works about the anchor point.
  n->setScale(2);
  // With the corner placed at (10, 20) the anchor is at (60, 45). Doubling about it reaches 100 to
  // the left and 50 down, which gives (-40, -5) again, now with twice the size.
  EXPECT_EQ(n->boundingBox(), ke::Rect(-40, -5, 200, 100));
}

TEST_F(NodeTest, BoundingBoxOfARotatedNodeIsAxisAligned) {
  Node* n = box(100, 100, {0, 0}, {0.5f, 0.5f});
  n->setRotation(45);
  ke::Rect b = n->boundingBox();
  // The side of the box is the square's diagonal, 100 * sqrt(2) = 141.42.
  EXPECT_NEAR(b.size.width, 141.421f, 1e-2f);
  EXPECT_NEAR(b.midX(), 0, 1e-3f);
  // The turned square reaches 70.7 from its centre along each axis and contains the points with
  // |x| + |y| up to 70.7. That sum is 60 here and 120 for the next point.
  EXPECT_TRUE(n->hitTest({0, 60}));    // inside the turned square (its corner points up)
  EXPECT_FALSE(n->hitTest({60, 60}));  // inside the bounding box but outside the square
}

// Records the order in which nodes draw.
struct Recorder : Node {
  // Makes a named node that writes to the caller's log. draw() uses the log pointer without a
  // check, so a recorder has to be made here, and the log must outlive the last frame that draws
  // it.
  static Recorder* make(std::vector<std::string>* log, const std::string& name) {
    auto* r = ke::createNode<Recorder>();
    r->log_ = log;
    r->setName(name);
    return r;
  }
  void draw(ke::Renderer&, const ke::Affine&, const ke::DrawTint&) override { log_->push_back(name()); }
  std::vector<std::string>* log_ = nullptr;
};

// Children are added out of z order on purpose, so insertion order alone cannot give the expected
// result. Negative z draws before the parent, zero and above after it.
TEST_F(NodeTest, DrawOrderFollowsZThenInsertionNegativeZBeforeTheParent) {
  std::vector<std::string> order;
  ke::Scene* scene = startScene();
  Recorder* parent = Recorder::make(&order, "parent");
  scene->addChild(parent);
  parent->addChild(Recorder::make(&order, "z1-first"), 1);
  parent->addChild(Recorder::make(&order, "z-1"), -1);
  parent->addChild(Recorder::make(&order, "z0"), 0);
  parent->addChild(Recorder::make(&order, "z1-second"), 1);
  parent->addChild(Recorder::make(&order, "z-5"), -5);
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"z-5", "z-1", "parent", "z0", "z1-first", "z1-second"}));

  // Re-ordering to an equal z puts the node after the others of that z.
  order.clear();
  parent->reorderChild(parent->childByName("z1-first"), 1);
  // Changing z on the child itself must re-sort the parent's list as reorderChild() does: "z-5"
  // moves from first to last. Its name still shows the old value.
  parent->childByName("z-5")->setLocalZOrder(3);
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"z-1", "parent", "z0", "z1-second", "z1-first", "z-5"}));
}

// The child's own visible flag is never changed. It goes undrawn, and reports itself as not
// visible in the tree, because of its parent.
TEST_F(NodeTest, HiddenSubtreesDrawNothing) {
  std::vector<std::string> order;
  ke::Scene* scene = startScene();
  Recorder* a = Recorder::make(&order, "a");
  a->addChild(Recorder::make(&order, "a-child"));
  scene->addChild(a);
  scene->addChild(Recorder::make(&order, "b"));
  a->setVisible(false);
  frames(1);
  EXPECT_EQ(order, std::vector<std::string>{"b"});
  EXPECT_FALSE(a->childByName("a-child")->isVisibleInTree());
}

// The cascade flag belongs to the node that passes its value down, not to the one that receives
// it. A child takes its parent's displayed value, so a chain carries on just as far as each node
// in it has the flag set.
TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
  Node* root = Node::create();
  Node* mid = Node::create();
  Node* leaf = Node::create();
  root->addChild(mid);
  mid->addChild(leaf);
  root->setOpacity(128);
  root->setColor({255, 0, 255});
  mid->setOpacity(128);
  leaf->setColor({100, 200, 255});

  EXPECT_EQ(leaf->displayedOpacity(), 255);  // nothing cascades by default
  EXPECT_EQ(leaf->displayedColor(), ke::Color3B(100, 200, 255));

  mid->setCascadeOpacityEnabled(true);
  EXPECT_EQ(leaf->displayedOpacity(), 128);
  root->setCascadeOpacityEnabled(true);
  // 128 * 128 / 255 is 64.25, kept as 64. The leaf's own opacity is 255, so it shows the same 64.
  EXPECT_EQ(mid->displayedOpacity(), 64);
  EXPECT_EQ(leaf->displayedOpacity(), 64);

  root->setCascadeColorEnabled(true);
  EXPECT_EQ(mid->displayedColor(), ke::Color3B(255, 0, 255));
  EXPECT_EQ(leaf->displayedColor(), ke::Color3B(100, 200, 255));  // mid does not pass it on
  mid->setCascadeColorEnabled(true);
  // Multiplied channel by channel: green is 200 * 0 / 255 = 0, while red and blue are multiplied
  // by 255 / 255 and stay 100 and 255.
  EXPECT_EQ(leaf->displayedColor(), ke::Color3B(100, 0, 255));
}

TEST_F(NodeTest, CascadedTintReachesTheDrawnQuad) {
  std::string pic = writePicture("white.png", 8, 8);
  ke::Scene* scene = startScene();
  Node* group = Node::create();
  group->setCascadeOpacityEnabled(true);
  group->setCascadeColorEnabled(true);
  group->setOpacity(102);
  group->setColor({255, 0, 0});
  auto* sprite = ke::Sprite::create(pic);
  sprite->setColor({128, 255, 255});
  group->addChild(sprite);
  scene->addChild(group);
  frames(1);
  // The group draws nothing of its own, so the one record is the sprite's quad. Its colour is
  // {128, 255, 255} times the group's red, and its alpha is the group's 102, as the sprite's own
  // opacity was left alone.
  ASSERT_EQ(nullRenderer().records().size(), 1u);
  EXPECT_EQ(nullRenderer().records()[0].color, ke::Color4B(128, 0, 0, 102));
}

// Two equal nodes differ only in the cleanup flag of their removal. The move covers 60 units in
// one second and 30 frames cover half of it, so ticks and position should both read 30 at the
// moment of removal.
TEST_F(NodeTest, RemovingWithCleanupStopsActionsAndUpdatesWithoutItTheyResume) {
  ke::Scene* scene = startScene();
  struct Ticker : Node {
    int ticks = 0;
    void update(float) override { ++ticks; }
  };
  auto* kept = ke::createNode<Ticker>();
  auto* cleaned = ke::createNode<Ticker>();
  for (Ticker* t : {kept, cleaned}) {
    // Keeps the node alive while it is out of the scene, when the parent's reference is gone. The
    // release() calls at the end balance it.
    t->retain();
    scene->addChild(t);
    t->scheduleUpdate();
    t->runAction(ke::MoveBy::create(1.0f, {60, 0}));
  }
  frames(30);
  scene->removeChild(kept, false);
  scene->removeChild(cleaned, true);
  // Without cleanup the action is still attached but paused; with cleanup it is dropped.
  EXPECT_FALSE(kept->isRunning());
  EXPECT_EQ(cleaned->runningActionCount(), 0u);
  EXPECT_EQ(kept->runningActionCount(), 1u);
  frames(10);
  EXPECT_EQ(kept->ticks, 30);  // paused while out of the scene
  EXPECT_NEAR(kept->positionX(), 30, 1e-3f);

  scene->addChild(kept);
  scene->addChild(cleaned);
  frames(30);
  // The ten frames spent outside add nothing: 30 ticks before and 30 after. The cleaned node is
  // back in the scene too, but nothing was scheduled on it again, so it stays at 30.
  EXPECT_EQ(kept->ticks, 60);
  EXPECT_NEAR(kept->positionX(), 60, 1e-3f);
  EXPECT_EQ(cleaned->ticks, 30);
  EXPECT_NEAR(cleaned->positionX(), 30, 1e-3f);
  kept->release();
  cleaned->release();
}

TEST_F(NodeTest, BadTreeOperationsAreRefusedWithALogLineInAReleaseBuild) {
  // While this object lives, a failed check is logged and the operation refused, where the test
  // build would otherwise stop.
  kst::ReleaseBuildChecks release;
  auto& lines = captureLog();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  a->addChild(b);
  b->addChild(c);
  a->addChild(nullptr);
  c->addChild(a);  // would make a cycle
  Node* other = Node::create();
  other->addChild(b);  // b already has a parent
  b->addChild(b);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(other->childCount(), 0u);
  // One line for each refused call: the null child, the cycle, the second parent and the node
  // added to itself.
  EXPECT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
}

// The same mistakes, and a release too many, stop a debug build (and every test) where they are made.
TEST_F(NodeTest, ProgrammingErrorsStopADebugBuild) {
  // The lambdas capture nothing, so they convert to plain function pointers and each case builds
  // its own nodes.
  struct Case {
    const char* what;
    void (*misuse)();
    const char* message;
  };
  const Case cases[] = {
      {"null child", [] { Node::create()->addChild(nullptr); }, "addChild of a null node"},
      {"own child",
       [] {
         Node* n = Node::create();
         n->addChild(n);
       },
       "cannot be its own child"},
      {"second parent",
       [] {
         Node* child = Node::create();
         Node::create()->addChild(child);
         Node::create()->addChild(child);
       },
       "already has a parent"},
      {"ancestor as child",
       [] {
         Node* a = Node::create();
         Node* b = Node::create();
         a->addChild(b);
         b->addChild(a);
       },
       "addChild of an ancestor"},
      {"release too many",
       [] {
         // Released once more while it is being destroyed (the last reference is already gone).
         struct ReleasedAgainWhenGone : ke::Ref {
           // By the time the destructor runs the count has already reached zero, so this release
           // is the one too many.
           ~ReleasedAgainWhenGone() override { release(); }
         };
         (new ReleasedAgainWhenGone())->release();
       },
       "release of an object with no references left"},
      {"null action", [] { Node::create()->runAction(nullptr); }, "runAction of a null action"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The misuse runs in a child process, so this process and the later cases go on. The message
    // is matched as a regular expression against what the child writes to stderr.
    EXPECT_DEATH(c.misuse(), c.message);
  }
}

TEST_F(NodeTest, ParentKeepsChildrenAliveAndLetsGoWhenDestroyed) {
  struct Watched : Node {
    bool* gone = nullptr;
    // Writes through the pointer without a check, so it has to be set before the node can be
    // destroyed.
    ~Watched() override { *gone = true; }
  };
  bool childGone = false;
  Node* parent = Node::create();
  auto* child = ke::createNode<Watched>();
  child->gone = &childGone;
  parent->addChild(child);
  // Must come before the drain: the pool gives up its references there, and the parent would go
  // with them. Afterwards the parent lives by this reference and the child by its parent's.
  parent->retain();
  ke::context().releasePool().drain();
  EXPECT_FALSE(childGone);
  EXPECT_EQ(child->parent(), parent);
  parent->release();
  EXPECT_TRUE(childGone);
}

// A node added to a scene that is already running gets both entry calls at once, and both exit
// calls on removal, without a frame in between. Each override calls the base class first, so that
// the node's own state is kept up.
TEST_F(NodeTest, ChildrenAddedToARunningNodeEnterAndFinishTheirTransition) {
  struct Life : Node {
    std::vector<std::string> events;
    void onEnter() override {
      Node::onEnter();
      events.push_back("enter");
    }
    void onEnterTransitionFinished() override {
      Node::onEnterTransitionFinished();
      events.push_back("finished");
    }
    void onExitTransitionStarted() override {
      Node::onExitTransitionStarted();
      events.push_back("exit-start");
    }
    void onExit() override {
      Node::onExit();
      events.push_back("exit");
    }
  };
  ke::Scene* scene = startScene();
  auto* n = ke::createNode<Life>();
  // Needed to read the events after removeChild() has dropped the scene's reference.
  n->retain();
  scene->addChild(n);
  scene->removeChild(n);
  EXPECT_EQ(n->events, (std::vector<std::string>{"enter", "finished", "exit-start", "exit"}));
  n->release();
}

}  // namespace
