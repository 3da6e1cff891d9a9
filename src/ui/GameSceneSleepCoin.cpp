// The main screen's part of the sleep-coin window (SleepCoinWindow): opening it closes every other
// panel and turns the screen's input off; collecting credits the coins and gives the input back.
#include "core/Game.h"
#include "engine/widgets/MenuItem.h"
#include "ui/GameScene.h"
#include "ui/InventoryWindow.h"
#include "ui/SleepCoinWindow.h"

void GameScene::showSleepCoinNode() {
  // Everything else closes at once.
  footer_->closeStatus();
  footer_->closePanels(0);
  if (inventoryWindow_) inventoryWindow_->close();

  setTouchEnable(false);
  sleepCoinWindow_->show(game->sleepCoin);
}

void GameScene::getSleepCoinBtnCallback(ke::MenuItem*) {
  if (!sleepCoinWindow_->isShown()) return;
  game->creditCoins(game->sleepCoin);
  game->sleepCoin = TrillionNumber();
  sleepCoinWindow_->setVisible(false);
  // Past step 8 the tutorial is finished for good (offline earnings only come then), but the window
  // snapped the party panel shut and hid the close button step 9 waits for: end it here.
  if (isTutorialRunning() && game->tuFinished) {
    game->tuIndex = 9;
    nextTutorState();
  }
  restoreTouchAfterDialog();
}
