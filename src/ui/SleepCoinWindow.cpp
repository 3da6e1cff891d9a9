#include "ui/SleepCoinWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/ShortScale.h"
#include "base/TextEdition.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

namespace {

constexpr const char* kUnitPrefix = "UI/number/JP/number_shop_digit";

// The short-scale groups that hold the digits the two highest myriad units show: from the highest
// group down to the one holding the lowest digit of the second myriad unit (1,995,480 is 199万5480
// in Chinese, so 1M995K480). Never more than four.
int shortScaleGroupsShown(const TrillionNumber& coins) {
  const int topLimb = coins.getMaxUnitNameIndex();
  const int lowestDigit = std::max(0, 4 * (topLimb - 1));
  return short_scale::topGroup(coins) - lowestDigit / 3 + 1;
}

float rightEdge(const ke::Node* n) { return n->position().x + n->contentSize().width; }

}  // namespace

SleepCoinWindow* SleepCoinWindow::create(Game* game, std::function<void(ke::MenuItem*)> onCollect) {
  auto* window = ke::createNode<SleepCoinWindow>();
  if (window && !window->setup(game, std::move(onCollect))) return nullptr;
  return window;
}

bool SleepCoinWindow::setup(Game* game, std::function<void(ke::MenuItem*)> onCollect) {
  if (!game) return false;
  game_ = game;
  setName("sleepCoinNode");
  setVisible(false);

  ke::Sprite* window = ke::Sprite::create("UI/bg_status_01.png");
  window->setPosition(Util::POINT_CENTER() + ke::Vec2(0, 100));
  addChild(window, Util::LAYER_BG);
  const ke::Vec2 w = window->position();

  ke::MenuItem* ok = ke::ImageMenuItem::create("UI/btn_ok_off.png", "UI/btn_ok_on.png", std::move(onCollect));
  ok->setName("sleepCoinOkButton");
  ok->setPosition(w + ke::Vec2(0, -50));
  ke::Menu* menu = ke::Menu::create({ok});
  menu->setPosition(0, 0);
  addChild(menu, Util::LAYER_UI);

  // The Chinese window keeps its two units and nothing more.
  count_ = textEdition() == TextEdition::En ? kMaxUnits : 2;
  for (int k = 0; k < count_; ++k) {
    labels_[k] = ke::AtlasLabel::create("0000", "UI/number/number_coin_shop.png", 16, 20, ',');
    labels_[k]->setAnchorPoint({0.0f, 0.0f});
    labels_[k]->setName("sleepCoinLabel_" + std::to_string(k));
    addChild(labels_[k], Util::LAYER_OBJ);
    unitSprites_[k] = ke::Sprite::create(std::string(kUnitPrefix) + "_00.png");
    unitSprites_[k]->setAnchorPoint({0.0f, 0.0f});
    addChild(unitSprites_[k], Util::LAYER_OBJ);
  }
  labels_[0]->setPosition(w + ke::Vec2(-190, 40));
  gSprite_ = ke::Sprite::create("UI/number/number_shop_g.png");
  gSprite_->setAnchorPoint({0.0f, 0.0f});
  addChild(gSprite_, Util::LAYER_OBJ);
  gainSprite_ = ke::Sprite::create("UI/txt_gain.png");
  gainSprite_->setAnchorPoint({0.0f, 0.0f});
  addChild(gainSprite_, Util::LAYER_UI);
  return true;
}

void SleepCoinWindow::show(const TrillionNumber& coins) {
  if (count_ == 2) {
    game_->setTrillionImg(labels_, unitSprites_, kUnitPrefix, 2, coins, true, gSprite_);
  } else {
    const int shown = std::clamp(shortScaleGroupsShown(coins), 1, count_);
    game_->setTrillionImg(labels_, unitSprites_, kUnitPrefix, shown, coins, true, gSprite_);
    for (int k = shown; k < count_; ++k) {
      labels_[k]->setVisible(false);
      unitSprites_[k]->setVisible(false);
    }
    // A zero group in the middle shows nothing and takes no room (1M480 for 1,000,480), as the
    // short-scale texts write it: what is shown follows on from what was shown before it.
    const float y = labels_[0]->position().y;
    float x = labels_[0]->position().x;
    for (int k = 0; k < shown; ++k) {
      for (ke::Node* n : {static_cast<ke::Node*>(labels_[k]), static_cast<ke::Node*>(unitSprites_[k])}) {
        if (!n->isVisible()) continue;
        n->setPosition(x, y);
        x = rightEdge(n);
      }
    }
    gSprite_->setPosition(x, y);
  }
  gainSprite_->setPosition(gSprite_->position() + ke::Vec2(gSprite_->contentSize().width + 5, 0));
  setVisible(true);
}
