/*
 * Builds a bar from a background picture and a label, and shows a message by moving the whole node
 * down and back up.
 */
#include "battle/InfoBar.h"

#include <new>

#include "battle/BattleRules.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "widgets/CustomLabel.h"

InfoBar* InfoBar::create() {
  auto* bar = new (std::nothrow) InfoBar();
  if (!bar) return nullptr;
  if (!bar->init()) {
    delete bar;
    return nullptr;
  }
  bar->setup();
  bar->autorelease();
  return bar;
}

bool InfoBar::setup() {
  game = BattleRules::game();
  auto* background = ke::Sprite::create("UI/bg_head_info.png");
  background->setAnchorPoint({0.5f, 0});
  background->setPosition(Util::POINT_CENTER().x, 0);
  addChild(background, Util::LAYER_BG);

  label = CustomLabel::create("", "fonts/Hiragino Kaku Gothic ProN W6.otf", 25, 15);
  label->setAnchorPoint({0, 0.5f}, true);
  label->setPosition(background->position() + ke::Vec2(-225, 55));
  label->setColor(ke::Color3B::white());
  label->setSecondaryColor(ke::Color3B(109, 219, 31), true);
  addChild(label, Util::LAYER_OBJ + 10);
  return true;
}

void InfoBar::show(const std::string& text) {
  label->setString(text, true);
  // One showing takes 0.4 + 1.5 + 0.3 = 2.2 seconds. The moves are relative, so the two distances
  // must cancel out; otherwise every message would leave the bar a little further from its resting
  // place.
  runAction(ke::Sequence::create({ke::MoveBy::create(0.4f, {0, -110}), ke::DelayTime::create(1.5f),
                                  ke::MoveBy::create(0.3f, {0, 110})}));
}
