// The sleep-coin window of the main screen: the coins earned while the game was away, collected
// with its one button. Opening it closes every other panel and turns the screen's input off.
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "ui/GameScene.h"
#include "ui/StatusNode.h"

namespace {

constexpr const char* kUnitPrefix = "UI/number/JP/number_shop_digit";

}  // namespace

void GameScene::setupSleepCoinNode() {
  sleepCoinNode = ke::Node::create();
  sleepCoinNode->setName("sleepCoinNode");
  addChild(sleepCoinNode, Util::LAYER_UI + 1000);
  sleepCoinNode->setVisible(false);

  ke::Sprite* window = ke::Sprite::create("UI/bg_status_01.png");
  window->setPosition(Util::POINT_CENTER() + ke::Vec2(0, 100));
  sleepCoinNode->addChild(window, Util::LAYER_BG);
  const ke::Vec2 w = window->position();

  ke::MenuItem* ok = ke::ImageMenuItem::create("UI/btn_ok_off.png", "UI/btn_ok_on.png",
                                               [this](ke::MenuItem* s) { getSleepCoinBtnCallback(s); });
  ok->setName("sleepCoinOkButton");
  ok->setPosition(w + ke::Vec2(0, -50));
  ke::Menu* menu = ke::Menu::create({ok});
  menu->setPosition(0, 0);
  sleepCoinNode->addChild(menu, Util::LAYER_UI);

  for (int k = 0; k < 2; ++k) {
    sleepCoinLabels[k] = ke::AtlasLabel::create("0000", "UI/number/number_coin_shop.png", 16, 20, ',');
    sleepCoinLabels[k]->setAnchorPoint({0.0f, 0.0f});
    sleepCoinLabels[k]->setName("sleepCoinLabel_" + std::to_string(k));
    sleepCoinNode->addChild(sleepCoinLabels[k], Util::LAYER_OBJ);
    sleepCoinDigitSprites[k] = ke::Sprite::create(std::string(kUnitPrefix) + "_00.png");
    sleepCoinDigitSprites[k]->setAnchorPoint({0.0f, 0.0f});
    sleepCoinNode->addChild(sleepCoinDigitSprites[k], Util::LAYER_OBJ);
  }
  sleepCoinLabels[0]->setPosition(w + ke::Vec2(-190, 40));
  sleepCoinGSprite = ke::Sprite::create("UI/number/number_shop_g.png");
  sleepCoinGSprite->setAnchorPoint({0.0f, 0.0f});
  sleepCoinNode->addChild(sleepCoinGSprite, Util::LAYER_OBJ);
  sleepCoinGainSprite = ke::Sprite::create("UI/txt_gain.png");
  sleepCoinGainSprite->setAnchorPoint({0.0f, 0.0f});
  sleepCoinNode->addChild(sleepCoinGainSprite, Util::LAYER_UI);
}

void GameScene::showSleepCoinNode() {
  game->setTrillionImg(sleepCoinLabels, sleepCoinDigitSprites, kUnitPrefix, 2, game->sleepCoin, true,
                       sleepCoinGSprite);
  sleepCoinGainSprite->setPosition(sleepCoinGSprite->position() +
                                   ke::Vec2(sleepCoinGSprite->contentSize().width + 5, 0));

  // Everything else closes at once.
  if (statusNode) statusNode->hide();
  if (statusOnSprite) statusOnSprite->setVisible(false);
  if (closeButton) closeButton->setVisible(false);
  bool snapped = false;
  for (ke::Node* panel : {static_cast<ke::Node*>(partyNode), shopNode}) {
    if (panel && panel->positionY() > kPanelClosedY) {
      panel->stopAllActions();
      panel->setPosition(0, kPanelClosedY);
      snapped = true;
    }
  }
  if (snapped) footerMenuHideCompleted();
  if (inventoryNode) inventoryNode->setVisible(false);

  setTouchEnable(false);
  sleepCoinNode->setVisible(true);
}

void GameScene::getSleepCoinBtnCallback(ke::MenuItem*) {
  if (!sleepCoinNode->isVisible()) return;
  game->creditCoins(game->sleepCoin);
  game->sleepCoin = TrillionNumber();
  sleepCoinNode->setVisible(false);
  // Past step 8 the tutorial is finished for good (offline earnings only come then), but the window
  // snapped the party panel shut and hid the close button step 9 waits for: end it here.
  if (isTutorialRunning() && game->tuFinished) {
    game->tuIndex = 9;
    nextTutorState();
  }
  restoreTouchAfterDialog();
}
