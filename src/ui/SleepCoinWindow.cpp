#include "ui/SleepCoinWindow.h"

#include <string>
#include <utility>

#include "core/Game.h"
#include "core/Util.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

namespace {

constexpr const char* kUnitPrefix = "UI/number/JP/number_shop_digit";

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

  for (int k = 0; k < 2; ++k) {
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
  game_->setTrillionImg(labels_, unitSprites_, kUnitPrefix, 2, coins, true, gSprite_);
  gainSprite_->setPosition(gSprite_->position() + ke::Vec2(gSprite_->contentSize().width + 5, 0));
  setVisible(true);
}
