#pragma once
// The story of the very first start: the hero, who has just beaten the demon king, complains
// about his silly name and jumps out of the game world to find the god who named him. A timed
// sequence in two settings (the game world, then the sky over the tower map); each talk line
// moves on by itself after 4 seconds or at once on a tap. At its end the opening counts as seen
// and the first tower's game screen starts. It cannot be skipped as a whole.
#include "engine/base/RefPtr.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Layer.h"

namespace ke {
class Action;
class FiniteTimeAction;
class Scene;
class Sprite;
}  // namespace ke
class CustomLabel;
class Game;

class OpeningScene : public ke::Layer {
 public:
  // Seconds a talk line stays when nobody taps.
  static constexpr float kTalkSeconds = 4.0f;
  static constexpr int kTalkTimerTag = 51;

  static ke::Scene* scene();
  static OpeningScene* create();
  bool init() override;
  void setup();

  void onEnterTransitionFinished() override;
  void onExitTransitionStarted() override;
  bool onTouchBegan(const ke::Touch& touch);

  // The steps of the sequence, each started by the one before.
  void heroStopWalking();
  void storyAtBg1();
  void fadeoutBg1();
  void jumpToBg3();
  void heroLanding();
  void showSkyDialogFrame();
  void storyAtBg3();
  void heroWalkFront();
  void heroWalkLeft();
  void heroWalkBack();
  void moveToTower();

  Game* game = nullptr;
  ke::RefPtr<ke::TouchListener> touchListener;
  int bg1TalkIndex = 0;
  bool bg1Finished = false;
  int bg3TalkIndex = 0;
  bool bg3Finished = false;
  ke::Sprite* bg1 = nullptr;
  ke::Sprite* skyBg = nullptr;
  ke::Sprite* whiteFlash = nullptr;
  ke::Node* mapNode = nullptr;
  ke::Sprite* hero = nullptr;
  ke::Sprite* talkBubble = nullptr;
  CustomLabel* heroTalkLabel = nullptr;
  ke::RefPtr<ke::FrameAnimation> frontAnimation, backAnimation, leftAnimation;
  ke::RefPtr<ke::FiniteTimeAction> jiggleAction;
  CustomLabel* narratorLabel = nullptr;
  ke::Sprite* skyDialogFrame = nullptr;
  CustomLabel* skyTalkLabel = nullptr;

 private:
  // Runs `next` after `seconds` on this layer; a tap cancels it (the talk timer).
  void afterTalk(float seconds, void (OpeningScene::*next)());
  // Runs `next` after `seconds` on this layer (not cancelled by taps).
  void after(float seconds, void (OpeningScene::*next)());
  void setupMap();
  void setupLabels();
};
