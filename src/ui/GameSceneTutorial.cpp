// The first game's guided tutorial on the main screen: a speech panel slides up with an
// instruction, a hand points at the one thing to touch, and every other input stays off. The
// player taps floor 1, waits for coins, opens the party panel, raises the hero to level 2 and
// closes the panel.
#include <cstdio>

#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "persistence/DataManager.h"
#include "services/AdvertisementManager.h"
#include "ui/GameScene.h"
#include "ui/MovieAdsDialog.h"
#include "ui/PartyContent.h"
#include "ui/SleepCoinWindow.h"

namespace {

constexpr const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
constexpr const char* kHand = "Tutorial/obj_hand.png";
constexpr const char* kHandClick = "Tutorial/obj_hand_click.png";
// How far below its shown place the speech panel (and the resting hand) waits.
constexpr float kRestDrop = 300;
constexpr float kHandRestDx = -200;
constexpr float kHandRaiseSeconds = 0.7f;
constexpr float kHandWaitSeconds = 2.5f;
constexpr int kLastState = 10;

}  // namespace

void GameScene::setupTutorial() {
  const ke::Vec2 c = Util::POINT_CENTER();
  tutorialTalkNode = ke::Node::create();
  tutorialTalkNode->setName("tutorialTalkNode");
  tutorialTalkNode->setPosition(0, 0);
  footerNode->addChild(tutorialTalkNode, Util::LAYER_UI - 4);

  ke::Sprite* background = ke::Sprite::create("UI/bg_foot.png");
  background->setName("tutorialTalkBackground");
  background->setAnchorPoint({0.5f, 0.0f});
  background->setPosition(c.x, -kRestDrop);
  tutorialTalkNode->addChild(background, Util::LAYER_BG);

  tutorialTalkLabel = ke::Label::create("", kFont, 21, ke::TextAlign::Left);
  tutorialTalkLabel->setName("tutorialTalkLabel");
  tutorialTalkLabel->setAnchorPoint({0.5f, 0.5f});
  tutorialTalkLabel->setPosition(background->position() + ke::Vec2(0, 540));
  tutorialTalkLabel->setColor(ke::Color3B::white());
  tutorialTalkLabel->setVisible(false);
  tutorialTalkNode->addChild(tutorialTalkLabel, Util::LAYER_OBJ);

  tutorialHand = ke::Sprite::create(kHand);
  tutorialHand->setName("tutorialHand");
  tutorialHand->setPosition(c.x + kHandRestDx, 240);
  tutorialHand->setVisible(false);
  addChild(tutorialHand, Util::LAYER_UI + 100);

  handClickAnimation = ke::FrameAnimation::create({kHandClick, kHand}, 0.5f);

  tutorialTalkNode->setPosition(tutorialTalkNode->position() + ke::Vec2(0, -kRestDrop));
  tutorialHand->setPosition(tutorialHand->position() + ke::Vec2(0, -kRestDrop));

  // Only "3" is ever stored; an index no step leads on from would leave every input off for good.
  if (game->tuIndex < -1 || game->tuIndex > 8) {
    ke::log("GameScene: tutorial step %d unknown, starting again", game->tuIndex);
    game->tuIndex = -1;
  }
  nextTutorState();
}

namespace {

// Runs `then` on the screen after `seconds`; leaving the screen cancels it.
void after(ke::Node* screen, float seconds, std::function<void()> then) {
  screen->runAction(
      ke::Sequence::create(ke::DelayTime::create(seconds), ke::CallFunc::create(std::move(then))));
}

}  // namespace

void GameScene::nextTutorState() {
  if (game->tuIndex >= kLastState) return;
  game->tuIndex += 1;
  const ke::Vec2 c = Util::POINT_CENTER();
  switch (game->tuIndex) {
    case 0:
      showTutorialTalk("首先点击一下1层", 0.7f, 2.0f, 0.5f, c.x + 150, 497, true);
      after(this, 4.0f, [this] { nextTutorState(); });
      break;
    case 1:
      touchListener->setEnabled(true);
      break;
    case 2:
      touchListener->setEnabled(false);
      tutorialHand->stopAllActions();
      tutorialHand->setPosition(c.x + kHandRestDx, 240 - kRestDrop);
      tutorialHand->setVisible(false);
      break;
    case 3:
      DataManager::encryptAndSave(TU_INDEX_KEY, "3");
      game->autoSave();
      break;
    case 4:
      showTutorialTalk("提升勇者的等级吧。", 0.7f, 2.0f, 0.3f, c.x - 200, 135, false);
      after(this, 4.0f, [this] { nextTutorState(); });
      break;
    case 5:
      partyMenu->setEnabled(true);
      break;
    case 6:
      tutorialHand->stopAllActions();
      tutorialHand->setPicture(kHand);
      tutorialHand->runAction(ke::Sequence::create(ke::DelayTime::create(0.8f),
                                                   ke::MoveTo::create(0.6f, ke::Vec2(c.x + 200, 410)),
                                                   ke::CallFunc::create([this] { handClick(); })));
      after(this, 0.9f, [this] { nextTutorState(); });
      break;
    case 7:
      touchListener->setEnabled(true);
      lowerTalkBelowFirstCompanion();
      break;
    case 8:
      touchListener->setEnabled(false);
      tutorialHand->stopAllActions();
      tutorialHand->setPicture(kHand);
      tutorialHand->runAction(ke::Sequence::create(ke::MoveTo::create(0.3f, ke::Vec2(c.x + 270, 590)),
                                                   ke::CallFunc::create([this] { handClick(); })));
      hideTutorialTalk(0.4f);
      after(this, 0.3f, [this] { nextTutorState(); });
      game->tuFinished = true;
      DataManager::encryptAndSave(TU_FINISHED_KEY, "1");
      break;
    case 9:
      closeMenu->setEnabled(true);
      break;
    case 10:
      tutorialHand->stopAllActions();
      tutorialHand->setVisible(false);
      setTouchEnable(true);
      if (adsManager) adsManager->setCanShowBannerAds(true);
      break;
    default:
      break;
  }
}

void GameScene::showTutorialTalk(const std::string& text, float delay, float showTime, float handMoveTime,
                                 float handX, float handY, bool autoHide) {
  tutorialTalkLabel->setString(text);
  tutorialTalkLabel->runAction(ke::Sequence::create(ke::DelayTime::create(delay), ke::Show::create()));
  tutorialTalkNode->runAction(ke::MoveBy::create(delay, ke::Vec2(0, kRestDrop)));
  if (autoHide) {
    tutorialTalkNode->runAction(
        ke::Sequence::create(ke::DelayTime::create(delay + showTime),
                             ke::CallFunc::create([this, delay] { hideTutorialTalk(delay); })));
  }
  tutorialHand->stopAllActions();
  tutorialHand->setPicture(kHand);
  tutorialHand->runAction(ke::Sequence::create(ke::MoveBy::create(kHandRaiseSeconds, ke::Vec2(0, kRestDrop)),
                                               ke::Show::create(), ke::DelayTime::create(kHandWaitSeconds),
                                               ke::MoveTo::create(handMoveTime, ke::Vec2(handX, handY)),
                                               ke::CallFunc::create([this] { handClick(); })));
}

// While the hero is levelled up the speech panel, which rises over the open party list, drops
// until its top meets the bottom of the list's second row (the first companion): the player sees
// both rows and the instruction below them.
void GameScene::lowerTalkBelowFirstCompanion() {
  if (!partyContent || !partyContent->soldierRows[0].frame) return;
  const ke::Node* background = tutorialTalkNode->childByName("tutorialTalkBackground");
  if (!background) return;
  const float rowBottom = partyContent->soldierRows[0].frame->convertToWorldSpace({0, 0}).y;
  const float panelTop = background->convertToWorldSpace({0, background->contentSize().height}).y;
  if (panelTop <= rowBottom) return;
  const float drop = panelTop - rowBottom;
  tutorialTalkNode->runAction(ke::MoveBy::create(0.2f, {0, -drop}));
  // The instruction keeps clear of the footer's black band, higher in the panel where it must.
  const ke::Node* band = footerNode->childByName("footerBand");
  const float bandTop = band ? band->convertToWorldSpace({0, band->contentSize().height}).y : 0;
  const float labelBottom = tutorialTalkLabel->convertToWorldSpace({0, 0}).y - drop;
  constexpr float kClearance = 8;
  if (labelBottom < bandTop + kClearance)
    tutorialTalkLabel->setPosition(tutorialTalkLabel->position() +
                                   ke::Vec2(0, bandTop + kClearance - labelBottom));
}

void GameScene::hideTutorialTalk(float duration) {
  tutorialTalkLabel->setVisible(false);
  tutorialTalkNode->runAction(ke::MoveTo::create(duration, ke::Vec2(0, -kRestDrop)));
}

void GameScene::handClick() {
  tutorialHand->stopAllActions();
  tutorialHand->runAction(ke::RepeatForever::create(ke::PlayAnimation::create(handClickAnimation.get())));
}

void GameScene::applyTutorialTouch() {
  setTouchEnable(false);
  switch (game->tuIndex) {
    case 1:
    case 7:
      touchListener->setEnabled(true);
      lowerTalkBelowFirstCompanion();
      break;
    case 5:
      partyMenu->setEnabled(true);
      break;
    case 9:
      closeMenu->setEnabled(true);
      break;
    default:
      break;
  }
}

bool GameScene::isModalShown() const {
  if (isClearing || game->towerCleared) return true;
  if (sleepCoinWindow_ && sleepCoinWindow_->isShown()) return true;
  if (movieAdsDialog && movieAdsDialog->isVisible()) return true;
  for (ke::Sprite* cutin : cutinSprites)
    if (cutin && cutin->runningActionCount() > 0) return true;
  return false;
}

bool GameScene::isTutorialRunning() const { return tutorialHand && game->tuIndex < kLastState; }

void GameScene::restoreTouchAfterDialog() {
  if (isModalShown()) return;
  if (isTutorialRunning())
    applyTutorialTouch();
  else
    setTouchEnable(true);
}
