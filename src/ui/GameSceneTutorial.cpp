// The first game's tutorial on the main screen. Filled in by the panels' own work; until then a
// first game skips it so the screen takes input.
#include "core/Game.h"
#include "ui/GameScene.h"

void GameScene::setupTutorial() {
  if (game) game->tuFinished = true;
  setTouchEnable(true);
}

void GameScene::nextTutorState() {}

void GameScene::showTutorialTalk(const std::string& text, float delay, float showTime, float handMoveTime,
                                 float handX, float handY, bool autoHide) {
  (void)text;
  (void)delay;
  (void)showTime;
  (void)handMoveTime;
  (void)handX;
  (void)handY;
  (void)autoHide;
}

void GameScene::hideTutorialTalk(float duration) { (void)duration; }

void GameScene::handClick() {}
