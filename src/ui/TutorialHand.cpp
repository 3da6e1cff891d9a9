/*
 * Drives a hand sprite with engine actions: it waits hidden below, travels to a target and ends in
 * an endless tapping loop. Both rise() and pointAt() finish by calling tap(). Each command stops
 * the running actions first, so a new one replaces the old instead of competing with it for the
 * position.
 */
#include "ui/TutorialHand.h"

#include "core/Util.h"
#include "engine/action/Actions.h"
#include "ui/TutorialTalk.h"

namespace {

constexpr const char* kHand = "Tutorial/obj_hand.png";
constexpr const char* kHandTap = "Tutorial/obj_hand_click.png";
constexpr float kRestDx = -200;
constexpr float kRaiseSeconds = 0.7f;
constexpr float kWaitSeconds = 2.5f;

}  // namespace

TutorialHand* TutorialHand::create() {
  auto* hand = ke::createNode<TutorialHand>();
  if (hand && !hand->setup()) return nullptr;
  return hand;
}

bool TutorialHand::setup() {
  setPicture(kHand);
  setName("tutorialHand");
  setPosition(restingPlace());
  setVisible(false);
  tapAnimation_ = ke::FrameAnimation::create({kHandTap, kHand}, 0.5f);
  return true;
}

ke::Vec2 TutorialHand::restingPlace() const {
  // The height is 240 - 300 = -60, so the relative lift in rise() brings the hand to 240.
  return {Util::POINT_CENTER().x + kRestDx, 240 - TutorialTalk::kRestDrop};
}

void TutorialHand::rise(ke::Vec2 at, float seconds) {
  stopAllActions();
  // Stopping the loop midway can leave the tapping picture on, so the plain hand is put back.
  setPicture(kHand);
  // The lift happens while the hand is still hidden after rest(); it appears after 0.7 s, waits
  // 2.5 s and then sets off, so tapping starts 3.2 s plus `seconds` after the call.
  runAction(ke::Sequence::create(ke::MoveBy::create(kRaiseSeconds, ke::Vec2(0, TutorialTalk::kRestDrop)),
                                 ke::Show::create(), ke::DelayTime::create(kWaitSeconds),
                                 ke::MoveTo::create(seconds, at), ke::CallFunc::create([this] { tap(); })));
}

void TutorialHand::pointAt(ke::Vec2 at, float seconds, float delay) {
  stopAllActions();
  setPicture(kHand);
  if (delay > 0) {
    runAction(ke::Sequence::create(ke::DelayTime::create(delay), ke::MoveTo::create(seconds, at),
                                   ke::CallFunc::create([this] { tap(); })));
  } else {
    runAction(ke::Sequence::create(ke::MoveTo::create(seconds, at), ke::CallFunc::create([this] { tap(); })));
  }
}

void TutorialHand::tap() {
  stopAllActions();
  runAction(ke::RepeatForever::create(ke::PlayAnimation::create(tapAnimation_.get())));
}

void TutorialHand::rest() {
  stopAllActions();
  setPosition(restingPlace());
  setVisible(false);
}

void TutorialHand::putAway() {
  stopAllActions();
  setVisible(false);
}
