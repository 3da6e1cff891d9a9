/*
 * Builds one list row as a small node tree and then keeps it current by switching pictures and
 * visibility, without rebuilding it. build() must succeed before the other members are used, since
 * they reach straight for the widgets it creates. After that the owner calls showPrice() for the
 * digits, showButton() for the button that fits the level and the coins, and the look setters when
 * a row is first bought or loses its level. The level-up picture lies outside the menu, so its
 * presses go through levelUpPictureHit() and setPressedLook().
 */
#include "ui/PanelRow.h"

#include <cstdio>

#include "core/Game.h"
#include "core/Util.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/ScrollView.h"
#include "widgets/CustomLabel.h"
#include "widgets/ScrollMenu.h"

namespace {

ke::ImageMenuItem* rowButton(const std::string& off, const std::string& on, ke::MenuItem::Callback callback,
                             ke::Vec2 pos, const char* name) {
  auto* item = ke::ImageMenuItem::create(off, on, std::move(callback));
  if (!item) return nullptr;
  item->setPosition(pos);
  item->setName(name);
  return item;
}

}  // namespace

// A false return can come after the node was added to `content`, with later widgets still null, so
// the caller has to give up the content and not use the row.
bool PanelRow::build(ke::Node* content, const std::string& name, const std::string& iconPicture,
                     const Buttons& buttons, ke::MenuItem::Callback buyCallback,
                     const ke::MenuItem::Callback& lockCallback) {
  node = ke::Node::create();
  if (!node) return false;
  node->setName(name);
  content->addChild(node, Util::LAYER_BG);

  framePos = {Util::POINT_CENTER().x, 0};
  const ke::Vec2 f = framePos;

  frame = ke::Sprite::create("UI/shop/frame_shop.png");
  frame->setAnchorPoint({0.5f, 0});
  frame->setPosition(f);
  frame->setName("frame");
  node->addChild(frame, Util::LAYER_BG);

  nameLabel = CustomLabel::create("?????", kFont, 23, 5);
  if (!nameLabel) return false;
  nameLabel->setAnchorPoint({0, 0}, true);
  nameLabel->setColor({0, 191, 255});
  nameLabel->setSecondaryColor({157, 255, 0}, true);
  nameLabel->setPosition(f + ke::Vec2(-240, 102));
  nameLabel->setName("nameLabel");
  node->addChild(nameLabel, Util::LAYER_OBJ + 10);

  icon = ke::Sprite::create(iconPicture);
  icon->setPosition(f + ke::Vec2(-215, 55));
  icon->setName("icon");
  node->addChild(icon, Util::LAYER_OBJ);

  priceTail = ke::Sprite::create("UI/number/number_shop_g.png");
  priceTail->setAnchorPoint({1, 0});
  priceTail->setPosition(f + ke::Vec2(262, 90));
  priceTail->setName("priceTail");
  node->addChild(priceTail, Util::LAYER_OBJ + 5);
  // The digit groups and units get no position here: showPrice() hands them to setTrillionImg()
  // together with the tail they line up against.
  for (int k = 0; k < 2; ++k) {
    priceLabels[k] = ke::AtlasLabel::create("0000", "UI/number/number_coin_shop.png", 16, 20, ',');
    priceUnits[k] = ke::Sprite::create("UI/number/JP/number_shop_digit_00.png");
    if (!priceLabels[k] || !priceUnits[k]) return false;
    priceLabels[k]->setAnchorPoint({1, 0});
    priceUnits[k]->setAnchorPoint({1, 0});
    priceLabels[k]->setName("priceLabel_" + std::to_string(k));
    priceUnits[k]->setName("priceUnit_" + std::to_string(k));
    node->addChild(priceLabels[k], Util::LAYER_OBJ);
    node->addChild(priceUnits[k], Util::LAYER_OBJ + 5);
  }

  // Kept so that useBuyLooks() can bring back the row's own pictures after useLevelUpLooks() has
  // replaced them.
  buttonPictures = buttons;
  const ke::Vec2 buttonPos = f + ke::Vec2(190, 50);
  // The three buttons and the level-up picture share one spot, and showButton() decides which is
  // seen. A lock button has the same picture for both states, so it shows no change when pressed.
  buyButton = rowButton(buttons.buyOff, buttons.buyOn, std::move(buyCallback), buttonPos, "buyButton");
  buyLockButton = rowButton(buttons.buyLock, buttons.buyLock, lockCallback, buttonPos, "buyLockButton");
  levelUpLockButton = rowButton(kLevelUpLock, kLevelUpLock, lockCallback, buttonPos, "levelUpLockButton");
  if (!buyButton || !buyLockButton || !levelUpLockButton) return false;

  levelUpSprite = ke::Sprite::create(kLevelUpOff);
  levelUpSprite->setPosition(buttonPos);
  levelUpSprite->setName("levelUpSprite");
  node->addChild(levelUpSprite, Util::LAYER_UI);

  menu = ScrollMenu::create({buyButton, buyLockButton, levelUpLockButton});
  if (!menu) return false;
  menu->setPosition(0, 0);
  menu->setName("rowMenu");
  node->addChild(menu, Util::LAYER_UI);
  return true;
}

void PanelRow::showPrice(Game& game, const std::string& digitImage, const TrillionNumber& price) {
  // The digit image is compared too, so a change of unit pictures redraws an unchanged price.
  // priceShown lets the first call through whatever the remembered values start as.
  if (priceShown && shownPrice == price && shownDigitImage == digitImage) return;
  game.setTrillionImg(priceLabels, priceUnits, digitImage, 2, price, false, priceTail);
  priceShown = true;
  shownPrice = price;
  shownDigitImage = digitImage;
}

// For a level of 0 or more exactly one of the four conditions holds: level 3 without enough coins
// shows only levelUpLockButton.
void PanelRow::showButton(int level, bool buyable) {
  buyButton->setVisible(level == 0 && buyable);
  buyLockButton->setVisible(level == 0 && !buyable);
  levelUpSprite->setVisible(level > 0 && buyable);
  levelUpLockButton->setVisible(level > 0 && !buyable);
}

void PanelRow::useLevelUpLooks() {
  buyButton->setNormalPicture(kLevelUpOff);
  buyButton->setSelectedPicture(kLevelUpOn);
  buyLockButton->setNormalPicture(kLevelUpLock);
  buyLockButton->setSelectedPicture(kLevelUpLock);
}

void PanelRow::useBuyLooks() {
  buyButton->setNormalPicture(buttonPictures.buyOff);
  buyButton->setSelectedPicture(buttonPictures.buyOn);
  buyLockButton->setNormalPicture(buttonPictures.buyLock);
  buyLockButton->setSelectedPicture(buttonPictures.buyLock);
}

bool PanelRow::levelUpPictureHit(const ke::Touch& touch) const {
  if (!levelUpSprite->isVisibleInTree()) return false;
  // The clip test takes the touch's own location, while the box test needs it in the row node's
  // space, because the bounding box is expressed in the coordinates of the sprite's parent.
  if (!ke::insideScrollViewClips(levelUpSprite, touch.location())) return false;
  return levelUpSprite->boundingBox().containsPoint(node->convertTouchToNodeSpace(touch));
}

void PanelRow::setPressedLook(bool pressed) {
  setPictureIfChanged(levelUpSprite, pressed ? kLevelUpOn : kLevelUpOff);
}

void PanelRow::setPictureIfChanged(ke::Sprite* sprite, const std::string& path) {
  if (sprite->picturePath() != path) sprite->setPicture(path);
}

// Starting from 0 the results run 0.5, 0.44, 0.38 and so on down to 0.08, then stay at 0.05. The
// result is never 0, so the half-second pause returns only when the caller resets its interval to
// 0.
float PanelRow::nextRepeatInterval(float interval) {
  float next = interval <= 0 ? 0.5f : static_cast<float>(static_cast<double>(interval) - 0.06);
  if (next < 0.05f) next = 0.05f;
  return next;
}
