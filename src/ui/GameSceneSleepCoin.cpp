// The sleep-coin window of the main screen. Filled in by the panels' own work.
#include "ui/GameScene.h"

void GameScene::setupSleepCoinNode() {}

void GameScene::showSleepCoinNode() {}

void GameScene::getSleepCoinBtnCallback(ke::MenuItem* sender) { (void)sender; }
