#include "ui/InventoryContent.h"

#include <climits>
#include <cstdio>

#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "battle/BattleRules.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "widgets/CustomLabel.h"

namespace {

constexpr const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";

// What a level of each item adds, already in percent for the percentage items; the words and
// the unit are the edition's (GameTexts::itemEffect, itemEffectUnit).
constexpr double kEffectPerLevel[InventoryContent::kItemCount] = {
    0.5 * 100, 0.3 * 100, 5,          0.02 * 100, 0.03 * 100, 0.05 * 100, 0.1 * 100,  0.05 * 100,
    0.1 * 100, 1,         1,          1,          1,          1,          0.05 * 100, 0.1 * 100,
    1,         0.1 * 100, 0.05 * 100, 0.1 * 100,  0.05 * 100, 0.05 * 100, 0.05 * 100, 0.05 * 100,
};

// The shown whole number, truncated. Taken as level x (percent per level): level x 0.3 x 100 in
// that order lands a hair below the integer it stands for (3 -> 89.99999999999999) and would
// truncate one short; the small nudge guards the other factors the same way.
int effectValue(int index, int level) {
  const double v = static_cast<double>(level) * kEffectPerLevel[index] + 1e-7;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

InventoryContent* InventoryContent::create(ke::ScrollView* scrollView) {
  auto* content = new (std::nothrow) InventoryContent();
  if (!content) return nullptr;
  if (!content->init()) {
    content->release();
    return nullptr;
  }
  content->setup(scrollView);
  content->autorelease();
  return content;
}

void InventoryContent::setup(ke::ScrollView* view) {
  game = BattleRules::game();
  scrollView = view;
  for (int i = 0; i < kItemCount; ++i) {
    createInfoNode(infoNodes[i], iconSprites[i], titleLabels[i], effectLabels[i], i);
    addChild(infoNodes[i], Util::LAYER_BG);
  }
  updateLayout();
}

void InventoryContent::createInfoNode(ke::Node*& node, ke::Sprite*& icon, CustomLabel*& title,
                                      ke::Label*& effect, int index) {
  node = ke::Node::create();
  node->setName("infoNode_" + std::to_string(index));

  ke::Sprite* frame = ke::Sprite::create("UI/frame_itemlist.png");
  frame->setAnchorPoint({0.5f, 0.0f});
  frame->setPosition(290, 0);
  node->addChild(frame, Util::LAYER_BG);
  const ke::Vec2 at = frame->position();

  char path[64];
  std::snprintf(path, sizeof path, "UI/shop/item_%02d.png", index + 1);
  icon = ke::Sprite::create(path);
  icon->setPosition(at + ke::Vec2(-182, 55));
  node->addChild(icon, Util::LAYER_OBJ);

  title = CustomLabel::create("?????", kFont, 23, 5.0f);
  title->setAnchorPoint({0.0f, 0.0f}, true);
  title->setPosition(at + ke::Vec2(-110, 65));
  title->setColor(ke::Color3B(157, 255, 0));
  title->setSecondaryColor(ke::Color3B(0, 191, 255), true);
  node->addChild(title, Util::LAYER_OBJ + 10);

  effect = ke::Label::create("xxxxxxxxxx", kFont, 20);
  effect->setAnchorPoint({0.0f, 0.0f});
  effect->setPosition(at + ke::Vec2(-110, 40));
  effect->setColor(ke::Color3B::white());
  node->addChild(effect, Util::LAYER_OBJ);
}

void InventoryContent::updateLayout() {
  int n = 0;
  for (int i = 0; i < kItemCount; ++i) {
    const bool owned = game->itemLv[i] >= 1;
    infoNodes[i]->setVisible(owned);
    if (owned) ++n;
  }
  // The first owned item at the top, each next one a row lower.
  int k = 0;
  for (int i = 0; i < kItemCount; ++i) {
    if (!infoNodes[i]->isVisible()) continue;
    infoNodes[i]->setPosition(0, static_cast<float>(n - k - 1) * kRowHeight);
    ++k;
  }
  const ke::Size size(kContentWidth, static_cast<float>(n) * kRowHeight);
  if (scrollView && scrollView->container() == this) {
    const ke::Vec2 offset = scrollView->contentOffset();
    scrollView->setContentSize(size);
    // The new rows push the old ones up; moving the offset down as much keeps them on screen.
    scrollView->setContentOffset(offset + ke::Vec2(0, static_cast<float>(shownCount - n) * kRowHeight),
                                 false);
  } else {
    // Not yet the view's container (while it is being made): the view takes this size with it.
    setContentSize(size);
  }
  shownCount = n;
}

bool InventoryContent::isNeedUpdateLayout() const {
  int owned = 0;
  for (int i = 0; i < kItemCount; ++i)
    if (game->itemLv[i] > 0) ++owned;
  return owned > shownCount;
}

std::string InventoryContent::titleText(int index, int level) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s   [Lv.%d]", ITEM_NAME[index].c_str(), level);
  return buf;
}

std::string InventoryContent::effectText(int index, int level) {
  char buf[200];
  const GameTexts& texts = gameTexts();
  std::snprintf(buf, sizeof buf, texts.itemEffect[index], effectValue(index, level),
                texts.itemEffectUnit[index]);
  return buf;
}

void InventoryContent::updateInfo() {
  for (int i = 0; i < kItemCount; ++i) {
    const int level = game->itemLv[i];
    titleLabels[i]->setString(titleText(i, level), true);
    effectLabels[i]->setString(effectText(i, level));
  }
}

void InventoryContent::update() {
  if (isNeedUpdateLayout()) updateLayout();
  updateInfo();
}
