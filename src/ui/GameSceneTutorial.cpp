// The first game's guided tutorial on the main screen: a speech panel slides up with an
// instruction, a hand points at the one thing to touch, and every other input stays off. The
// player taps floor 1, waits for coins, opens the party panel, raises the hero to level 2 and
// closes the panel.
#include <cstdio>

#include "base/GameTexts.h"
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
#include "ui/TutorialHand.h"
#include "ui/TutorialTalk.h"

namespace {

constexpr int kLastState = 10;

}  // namespace

void GameScene::setupTutorial() {
  tutorialTalk_ = TutorialTalk::create();
  tutorialHand_ = TutorialHand::create();
  footer_->addChild(tutorialTalk_, Util::LAYER_UI - 4);
  addChild(tutorialHand_, Util::LAYER_UI + 100);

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
      tutorialTalk_->say(gameTexts().tutorialTapFloor, 0.7f, 2.0f, true);
      tutorialHand_->rise({c.x + 150, 497}, 0.5f);
      after(this, 4.0f, [this] { nextTutorState(); });
      break;
    case 1:
      touchListener->setEnabled(true);
      break;
    case 2:
      touchListener->setEnabled(false);
      tutorialHand_->rest();
      break;
    case 3:
      DataManager::encryptAndSave(TU_INDEX_KEY, "3");
      game->autoSave();
      break;
    case 4:
      tutorialTalk_->say(gameTexts().tutorialLevelUp, 0.7f, 2.0f, false);
      tutorialHand_->rise({c.x - 200, 135}, 0.3f);
      after(this, 4.0f, [this] { nextTutorState(); });
      break;
    case 5:
      footer_->setPartyMenuEnabled(true);
      break;
    case 6:
      tutorialHand_->pointAt({c.x + 200, 410}, 0.6f, 0.8f);
      after(this, 0.9f, [this] { nextTutorState(); });
      break;
    case 7:
      touchListener->setEnabled(true);
      lowerTalkBelowFirstCompanion();
      break;
    case 8:
      touchListener->setEnabled(false);
      tutorialHand_->pointAt({c.x + 270, 590}, 0.3f);
      tutorialTalk_->hide(0.4f);
      after(this, 0.3f, [this] { nextTutorState(); });
      game->tuFinished = true;
      DataManager::encryptAndSave(TU_FINISHED_KEY, "1");
      break;
    case 9:
      footer_->setCloseMenuEnabled(true);
      break;
    case 10:
      tutorialHand_->putAway();
      setTouchEnable(true);
      if (adsManager) adsManager->setCanShowBannerAds(true);
      break;
    default:
      break;
  }
}

// While the hero is levelled up the speech panel, which rises over the open party list, drops
// until its top meets the bottom of the list's second row (the first companion): the player sees
// both rows and the instruction below them, kept clear of the footer's black band.
void GameScene::lowerTalkBelowFirstCompanion() {
  const PartyContent* party = footer_->partyContent();
  if (!tutorialTalk_ || !party || !party->soldierRows[0].frame) return;
  const float rowBottom = party->soldierRows[0].frame->convertToWorldSpace({0, 0}).y;
  tutorialTalk_->dropBelow(rowBottom, footer_->bandTop());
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
      footer_->setPartyMenuEnabled(true);
      break;
    case 9:
      footer_->setCloseMenuEnabled(true);
      break;
    default:
      break;
  }
}

bool GameScene::isModalShown() const {
  if (isClearing || game->towerCleared) return true;
  if (sleepCoinWindow_ && sleepCoinWindow_->isShown()) return true;
  if (movieAdsDialog && movieAdsDialog->isVisible()) return true;
  for (ke::Sprite* cutin : cutinSprites_)
    if (cutin && cutin->runningActionCount() > 0) return true;
  return false;
}

bool GameScene::isTutorialRunning() const { return tutorialHand_ && game->tuIndex < kLastState; }

// A dialog must hide itself before calling this, since isModalShown would otherwise find it and
// leave input off. With two open, the first to close changes nothing and the last one restores.
void GameScene::restoreTouchAfterDialog() {
  if (isModalShown()) return;
  if (isTutorialRunning())
    applyTutorialTouch();
  else
    setTouchEnable(true);
}
