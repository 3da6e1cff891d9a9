#pragma once
// The tower clear, laid over the main screen once the boss is beaten and the field is empty: the
// view scrolls to the roof, the hero walks onto it and turns round; on the first clear of a tower
// he talks through the controller found there with the god who named him and gets a new name;
// the tower's cassette drops and the flags rise; a score panel shows this record's coins, time,
// floors and boss; a share button saves a picture of the screen, and "next" records the clear and
// leads to the tower selection - after the last tower through a short ending story.
//
// The main screen forwards every touch-began to onTouchBegan while isTalking or isEndingStory.
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/event/Touch.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Node.h"

namespace ke {
class Label;
class Menu;
class MenuItem;
class RenderCanvas;
class ScrollView;
class Sprite;
}  // namespace ke
class CustomLabel;
class Game;
class Tower;

class ClearNode : public ke::Node {
 public:
  static ClearNode* create(Tower* tower, ke::ScrollView* scrollView, float roofY);
  bool setup(Tower* tower, ke::ScrollView* scrollView, float roofY);

  // The steps of the clear, each started by a delayed call of the one before.
  void prepareToShowClear();
  void showClearHero();
  void heroFaceFront();
  void story();
  void showInfo();
  void showAdStirAds();

  // A tap while talking or in the ending: the next line at once. Never claims the touch.
  bool onTouchBegan(const ke::Touch& touch);

  void shareBtnCallback(ke::MenuItem* sender);
  // Saves the whole screen as a picture in the writable folder: ".png" or ".jpg" names only.
  void saveScreenshot(const std::string& fileName);
  void saveFileComplete(ke::RenderCanvas* renderTexture, const std::string& fileName);
  void nextBtnCallback(ke::MenuItem* sender);

  void prepareEndingStory();
  void setupEndingStory();
  void showEndingStory();

  // "captureScene<n>.png".
  static std::string screenshotName(int n);
  // The text shared with the picture of a clear of `tower`.
  static std::string shareText(int tower);
  // "h:mm:ss" of a number of seconds.
  static std::string playTimeText(int64_t seconds);

  bool isTalking = false;
  bool isEndingStory = false;
  int screenshotCount = 0;
  int talkIndex = 0;
  int endingIndex = 0;
  Game* game = nullptr;
  ke::RefPtr<Tower> tower;
  ke::RefPtr<ke::ScrollView> scrollView;
  ke::Sprite* heroSprite = nullptr;
  ke::RefPtr<ke::FrameAnimation> heroWalkAnimation;
  ke::Sprite* heroTalkFrame = nullptr;
  CustomLabel* heroTalkLabel = nullptr;
  ke::Sprite* godSprite = nullptr;
  ke::Sprite* godTalkFrame = nullptr;
  ke::Sprite* topBand = nullptr;
  CustomLabel* godTalkLabel = nullptr;
  CustomLabel* narratorLabel = nullptr;
  ke::Sprite* clearPanel = nullptr;
  ke::Sprite* clearTitle = nullptr;
  ke::Sprite* scoreFrame = nullptr;
  ke::Label* coinNameLabel = nullptr;
  ke::Label* coinValueLabel = nullptr;
  ke::Label* timeNameLabel = nullptr;
  ke::Label* timeValueLabel = nullptr;
  ke::Label* floorNameLabel = nullptr;
  ke::Label* floorValueLabel = nullptr;
  ke::Label* bossNameLabel = nullptr;
  ke::Label* bossValueLabel = nullptr;
  ke::Label* endingLabel = nullptr;
  ke::MenuItem* screenshotButton = nullptr;
  ke::MenuItem* nextButton = nullptr;
  ke::Sprite* bonusBadge = nullptr;
  std::vector<int> talkSpeakers;
  std::vector<std::string> talkLines;
  int talkCount = 0;

 private:
  ke::Menu* buttonMenu_ = nullptr;
  bool leaving_ = false;  // "next" or the last ending tap was taken: nothing more happens

  void setupHero(float roofY);
  void setupGod();
  void setupPanel(float roofY);
  void setupScoreRows();
  void setupButtons();
  void fillTalk();
  void fillScores();
  // Runs `next` on this node after `seconds`.
  void after(float seconds, void (ClearNode::*next)());
  void showScoreTimeline();
  void hideTalk();
  void leaveToSelection(float fadeSeconds);
};
