/*
 * Feeds simulated touches and back-key presses to the runner and checks which listeners hear them
 * and in what order. Queued input reaches the listeners when a test runs frames() or
 * deliverInput(), so each test queues first and then advances. Most tests build pads with
 * addPad(), whose handlers append "name:phase" to the shared journal_; comparing the whole journal
 * proves both who heard a phase and that nobody else did. A few tests replace handlers or use
 * their own, to count updates or keep copies of the touches.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/event/BackKeyListener.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Node.h"

namespace {

using ke::TouchPhase;
using ke::Vec2;

// A node that covers a rectangle and writes what its listener hears into a shared journal.
struct Pad {
  // Plain pointers that own nothing: the pad stays valid while its node stays in the tree or is
  // retained elsewhere.
  ke::Node* node = nullptr;
  ke::TouchListener* listener = nullptr;
};

class InputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = startScene();
  }

  // Adds a child that covers the given area, by default the whole 640 x 960 design area. A press
  // outside the area is declined without a journal line. A press inside is written down before the
  // answer is given, so a pad with claims = false still leaves its ":began" and a test can tell
  // "asked but declined" from "never asked".
  Pad addPad(ke::Node* parent, const std::string& name, int z, bool swallow, bool claims = true,
             ke::Rect area = ke::Rect(0, 0, 640, 960)) {
    Pad p;
    p.node = ke::Node::create();
    p.node->setContentSize(area.size);
    p.node->setPosition(area.origin);
    parent->addChild(p.node, z);
    p.listener = ke::TouchListener::create();
    p.listener->setSwallowTouches(swallow);
    ke::Node* node = p.node;
    // Captures the node by plain pointer, so the listener attached to that node does not also hold
    // a reference back to it.
    p.listener->onBegan = [this, name, node, claims](const ke::Touch& t) {
      if (!node->hitTest(t.location())) return false;
      journal_.push_back(name + ":began");
      return claims;
    };
    p.listener->onMoved = [this, name](const ke::Touch&) { journal_.push_back(name + ":moved"); };
    p.listener->onEnded = [this, name](const ke::Touch&) { journal_.push_back(name + ":ended"); };
    p.listener->onCancelled = [this, name](const ke::Touch&) { journal_.push_back(name + ":cancelled"); };
    p.node->addTouchListener(p.listener);
    return p;
  }

  // A whole press, small drag and release at a design position. With an ordinary claiming pad this
  // leaves three journal lines: began, moved, ended.
  void tap(Vec2 at) {
    runner().queueTouchAtDesign(TouchPhase::Began, at);
    runner().queueTouchAtDesign(TouchPhase::Moved, at + Vec2(3, 0));
    runner().queueTouchAtDesign(TouchPhase::Ended, at + Vec2(3, 0));
    frames(2);  // the release reaches the listeners a frame after the press
  }

  ke::Scene* scene_ = nullptr;
  std::vector<std::string> journal_;
};

// Listeners are asked in the reverse of the drawing order. The group at z 5 is in front of "back"
// at z 0, and inside it "menu" at z 0 is in front of "underGroup" at z -1. "menu" claims and
// swallows, so the other two are not even asked about the press.
TEST_F(InputTest, FrontMostFirstAndASwallowingClaimStopsTheRest) {
  addPad(scene_, "back", 0, true);
  ke::Node* group = ke::Node::create();
  scene_->addChild(group, 5);
  addPad(group, "menu", 0, true);
  addPad(group, "underGroup", -1, true);  // drawn before its parent's other children, so behind them
  tap({100, 100});
  EXPECT_EQ(journal_, (std::vector<std::string>{"menu:began", "menu:moved", "menu:ended"}));
}

// The queue is walked phase by phase: all three pads hear the press, front to back, before the
// first of them hears the move.
TEST_F(InputTest, AClaimWithoutSwallowingLetsTheListenersBehindSeeTheSameTouch) {
  addPad(scene_, "screen", 0, false);
  addPad(scene_, "scroll", 1, false);
  addPad(scene_, "scrollMenu", 2, false);
  tap({100, 100});
  EXPECT_EQ(journal_, (std::vector<std::string>{"scrollMenu:began", "scroll:began", "screen:began",
                                                "scrollMenu:moved", "scroll:moved", "screen:moved",
                                                "scrollMenu:ended", "scroll:ended", "screen:ended"}));
}

// Swallowing takes effect only together with a claim. "declines" would swallow but returns false,
// so the press goes on to "claims" behind it, and "declines" hears neither the move nor the
// release. "elsewhere" is front-most, but its 50 x 50 area at (500, 500) does not contain (100,
// 100), so it leaves no line.
TEST_F(InputTest, OnlyClaimingListenersHearTheRestOfTheTouch) {
  addPad(scene_, "claims", 0, true);
  addPad(scene_, "declines", 1, true, false);
  addPad(scene_, "elsewhere", 2, true, true, ke::Rect(500, 500, 50, 50));
  tap({100, 100});
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"declines:began", "claims:began", "claims:moved", "claims:ended"}));
}

// Both skipped pads lie in front of "back" and would swallow the touch if they were asked. The
// "hidden" pad itself is still visible; it is its parent that hides it.
TEST_F(InputTest, HiddenSubtreesAndDisabledListenersAreSkipped) {
  addPad(scene_, "back", 0, true);
  ke::Node* hidden = ke::Node::create();
  scene_->addChild(hidden, 3);
  addPad(hidden, "hidden", 0, true);
  hidden->setVisible(false);
  Pad off = addPad(scene_, "off", 2, true);
  off.listener->setEnabled(false);
  tap({10, 10});
  EXPECT_EQ(journal_, (std::vector<std::string>{"back:began", "back:moved", "back:ended"}));
}

// The router skips subtrees the count says hold no listener, so the count must follow every way
// listeners and subtrees come and go; a listener moved in with its subtree is heard again.
TEST_F(InputTest, ListenersAreCountedThroughEveryChangeOfTheTree) {
  // The tree starts as scene > field > unit > deep pad, so a listener added at the bottom has to
  // raise the count of each ancestor.
  ke::Node* field = ke::Node::create();
  scene_->addChild(field, 4);
  ke::Node* unit = ke::Node::create();
  field->addChild(unit);
  Pad deep = addPad(unit, "deep", 0, true);
  auto counted = [](ke::Node* n) { return n->listenersInSubtree(); };
  EXPECT_EQ(counted(unit), 1u);
  EXPECT_EQ(counted(field), 1u);

  auto* back = ke::BackKeyListener::create();
  field->addBackKeyListener(back);
  field->addBackKeyListener(back);  // the same one twice is kept once
  EXPECT_EQ(counted(field), 2u);
  // The scene's total is taken as a baseline and later checks are relative to it, so they do not
  // depend on what else startScene() may have put into the scene.
  const size_t inScene = counted(scene_);

  // Removal drops the parent's reference. This one keeps unit and its pad alive through the frames
  // that tap() runs while unit has no parent.
  ke::RefPtr<ke::Node> keep(unit);
  // Removed without cleanup, so the pad's listener stays attached and can be heard again after
  // unit is added elsewhere.
  unit->removeFromParent(false);
  EXPECT_EQ(counted(field), 1u);
  EXPECT_EQ(counted(scene_), inScene - 1);
  tap({100, 100});
  EXPECT_TRUE(journal_.empty());  // the pad left with its subtree

  ke::Node* other = ke::Node::create();
  scene_->addChild(other, 6);
  other->addChild(unit);  // moved back in under another parent
  EXPECT_EQ(counted(scene_), inScene);
  tap({100, 100});
  EXPECT_EQ(journal_, (std::vector<std::string>{"deep:began", "deep:moved", "deep:ended"}));

  // The touch listener sits two levels below "other" and the back-key listener directly on field.
  // Removing one of each takes the scene to two below the baseline, which shows that both kinds
  // are counted down as well as up.
  deep.node->removeTouchListener(deep.listener);
  field->removeAllListeners();
  EXPECT_EQ(counted(other), 0u);
  EXPECT_EQ(counted(field), 0u);
  EXPECT_EQ(counted(scene_), inScene - 2);
  journal_.clear();
  tap({100, 100});
  EXPECT_TRUE(journal_.empty());
}

// The pad has claimed the touch, yet a claim does not outlast being disabled: neither the move nor
// the release is delivered.
TEST_F(InputTest, ListenerSwitchedOffMidTouchHearsNoMore) {
  Pad p = addPad(scene_, "pad", 0, true);
  runner().queueTouchAtDesign(TouchPhase::Began, {10, 10});
  frames(1);
  p.listener->setEnabled(false);
  runner().queueTouchAtDesign(TouchPhase::Moved, {20, 10});
  runner().queueTouchAtDesign(TouchPhase::Ended, {20, 10});
  frames(1);
  EXPECT_EQ(journal_, std::vector<std::string>{"pad:began"});
  // The next touch starts clean.
  p.listener->setEnabled(true);
  tap({10, 10});
  // The journal was not cleared: one line from the interrupted touch plus three from the full tap
  // makes four.
  EXPECT_EQ(journal_.size(), 4u);
}

// Press and release are queued before the same frame. Were both delivered in it, code that looks
// at the finger once per update would miss the click, so the release is held back for the next
// frame.
TEST_F(InputTest, AClickFasterThanAFrameStillHoldsTheFingerDownForOneUpdate) {
  Pad p = addPad(scene_, "pad", 0, true);
  int updatesWhileDown = 0;
  bool down = false;
  // The assignment also serves as the return value, so the press is claimed; without a claim
  // onEnded would not be called.
  p.listener->onBegan = [&](const ke::Touch&) { return down = true; };
  p.listener->onEnded = [&](const ke::Touch&) { down = false; };
  scene_->schedule("count", [&](float) { updatesWhileDown += down ? 1 : 0; });
  runner().queueTouchAtDesign(TouchPhase::Began, {10, 10});
  runner().queueTouchAtDesign(TouchPhase::Ended, {10, 10});
  frames(1);
  EXPECT_TRUE(down);
  // The release is the one event still waiting after the first frame.
  EXPECT_EQ(runner().queuedInput(), 1u);
  frames(1);
  EXPECT_FALSE(down);
  // Exactly one scheduled update fell between the press and the release.
  EXPECT_EQ(updatesWhileDown, 1);
  // Going to the background delivers everything at once.
  runner().queueTouchAtDesign(TouchPhase::Began, {10, 10});
  runner().queueTouchAtDesign(TouchPhase::Cancelled, {10, 10});
  // Passing true empties the queue in one call, without holding the end of the touch back for
  // another frame.
  runner().deliverInput(true);
  EXPECT_EQ(runner().queuedInput(), 0u);
}

// The last argument is the touch id. While touch 1 is down, touch 2 is ignored from press to
// release, although the pad covers its position too. Its release must not end touch 1 either, and
// the journal shows a single "pad:ended".
TEST_F(InputTest, OneTouchAtATime) {
  addPad(scene_, "pad", 0, true);
  runner().queueTouchAtDesign(TouchPhase::Began, {10, 10}, 1);
  runner().queueTouchAtDesign(TouchPhase::Began, {50, 50}, 2);
  runner().queueTouchAtDesign(TouchPhase::Moved, {60, 50}, 2);
  runner().queueTouchAtDesign(TouchPhase::Ended, {60, 50}, 2);
  runner().queueTouchAtDesign(TouchPhase::Ended, {10, 10}, 1);
  frames(2);
  EXPECT_EQ(journal_, (std::vector<std::string>{"pad:began", "pad:ended"}));
}

TEST_F(InputTest, TouchCarriesStartPreviousAndViewLocations) {
  runner().setViewSize({1080, 1920});  // 9:16 phone: 640 x 1137.8 visible, 1.6875 pixels a unit
  // Holds copies, so that each phase's locations can be compared after delivery is over.
  std::vector<ke::Touch> seen;
  ke::Node* n = ke::Node::create();
  scene_->addChild(n);
  auto* l = ke::TouchListener::create();
  l->onBegan = [&](const ke::Touch& t) {
    seen.push_back(t);
    return true;
  };
  l->onMoved = [&](const ke::Touch& t) { seen.push_back(t); };
  l->onEnded = [&](const ke::Touch& t) { seen.push_back(t); };
  n->addTouchListener(l);
  runner().queueTouch(TouchPhase::Began, {0, 1920});   // bottom-left pixel corner
  runner().queueTouch(TouchPhase::Moved, {540, 960});  // the centre
  runner().queueTouch(TouchPhase::Ended, {1080, 0});   // top-right
  frames(2);
  ASSERT_EQ(seen.size(), 3u);
  // The view is 1080 / 640 = 1.6875 pixels per unit, so 1920 pixels are about 1137.8 units high.
  // The pixel centre (540, 960) becomes (320, 568.9) in design units, and y is flipped because
  // pixels count downwards.
  const float h = 1920.0f / 1.6875f;
  EXPECT_NEAR(seen[1].location().x, 320, 1e-3f);
  EXPECT_NEAR(seen[1].location().y, h / 2, 1e-2f);
  EXPECT_EQ(seen[1].startLocation(), Vec2(0, 0));
  EXPECT_EQ(seen[1].previousLocation(), Vec2(0, 0));
  EXPECT_NEAR(seen[2].location().y, h, 1e-2f);
  // The previous location is that of the phase just before, here the centre, and not the start of
  // the touch.
  EXPECT_NEAR(seen[2].previousLocation().x, 320, 1e-3f);
  // View locations: the same design units from the top-left corner, y down.
  EXPECT_NEAR(seen[0].viewLocation().y, h, 1e-2f);
  EXPECT_NEAR(seen[2].viewLocation().y, 0, 1e-2f);
  // From the bottom-left corner (0, h) to the top-right corner (640, 0) in view units, which is
  // the full diagonal of about 1305.4.
  EXPECT_NEAR(seen[2].viewLocation().distance(seen[2].startViewLocation()), Vec2(640, h).length(), 1e-2f);
}

// The node leaves the tree while its own listener is being called. The pad's original onEnded is
// still set, so a missing "pad:ended" proves that the removal cut off the rest of the touch.
TEST_F(InputTest, ANodeRemovedWithCleanupInItsOwnHandlerHearsNoMore) {
  Pad p = addPad(scene_, "pad", 0, true);
  ke::Node* node = p.node;
  p.listener->onMoved = [&, node](const ke::Touch&) {
    // Written before the removal, so the handler uses none of its captures once its node has left
    // the tree.
    journal_.push_back("moved-and-removed");
    node->removeFromParent(true);
  };
  tap({10, 10});
  EXPECT_EQ(journal_, (std::vector<std::string>{"pad:began", "moved-and-removed"}));
}

// The disabled listener and the one on a node outside the scene share a counter, so a zero there
// clears both at once.
TEST_F(InputTest, BackKeyReachesEnabledListenersOfTheRunningScene) {
  int backs = 0, offBacks = 0;
  ke::Node* n = ke::Node::create();
  scene_->addChild(n);
  auto* on = ke::BackKeyListener::create();
  on->onBack = [&] { ++backs; };
  auto* off = ke::BackKeyListener::create();
  off->onBack = [&] { ++offBacks; };
  off->setEnabled(false);
  n->addBackKeyListener(on);
  n->addBackKeyListener(off);
  ke::Node* loose = ke::Node::create();  // not in the scene
  auto* stray = ke::BackKeyListener::create();
  stray->onBack = [&] { ++offBacks; };
  loose->addBackKeyListener(stray);
  runner().queueBackKey();
  frames(1);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(offBacks, 0);
}

}  // namespace
