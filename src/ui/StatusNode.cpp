/*
 * Lays out two blocks of statistics rows once and afterwards rewrites the value labels from the
 * game's counters. create() runs setup(), which fetches the game pointer, builds the rows through
 * addRow() and keeps the value labels as members; update() then formats the counters into those
 * labels. update() therefore needs a finished setup(). Showing and hiding change visibility and
 * nothing else, so the texts are as old as the last update().
 */
#include "ui/StatusNode.h"

#include <cstdio>

#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "base/ShortScale.h"
#include "battle/BattleRules.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "services/CommonFunction.h"

namespace {

constexpr const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
constexpr float kTextSize = 20;
// Runs from the name's left edge to the value's right edge, because the two labels are anchored at
// opposite sides. Rows start 190 left of the panel's centre, so values end 190 right of it.
constexpr float kValueOffset = 380;
constexpr float kRowPitch = 30;
const ke::Color3B kCoinColor(255, 165, 0);

// A stored tower index outside the table shows the first tower rather than reading past it.
const std::string& towerName(int index) { return TOWER_NAME[index >= 0 && index < 5 ? index : 0]; }

}  // namespace

// Returns null when allocation or init() fails, so callers must check. setup() runs after init()
// has succeeded, and autorelease() comes last: a caller that wants to keep the node has to give it
// an owner, such as a parent node.
StatusNode* StatusNode::create() {
  auto* node = new (std::nothrow) StatusNode();
  if (!node) return nullptr;
  if (!node->init()) {
    node->release();
    return nullptr;
  }
  node->setup();
  node->autorelease();
  return node;
}

ke::Label* StatusNode::addRow(const std::string& name, const std::string& placeholder, ke::Vec2 at,
                              bool coin) {
  ke::Label* nameLabel = ke::Label::create(name, kFont, kTextSize);
  nameLabel->setAnchorPoint({0.0f, 0.5f});
  nameLabel->setPosition(at);
  nameLabel->setColor(ke::Color3B::white());
  addChild(nameLabel, Util::LAYER_UI);

  ke::Label* value = ke::Label::create(placeholder, kFont, kTextSize);
  // Anchored at the right edge, so a longer number grows to the left and the column stays flush.
  value->setAnchorPoint({1.0f, 0.5f});
  value->setPosition(at + ke::Vec2(kValueOffset, 0));
  value->setColor(coin ? kCoinColor : ke::Color3B::white());
  addChild(value, Util::LAYER_UI);
  // The name label is not handed back: it lives on as a child and its text is not touched again.
  return value;
}

void StatusNode::setup() {
  game = BattleRules::game();
  const GameTexts& t = gameTexts();
  const ke::Vec2 centre = Util::POINT_CENTER();

  ke::Sprite* upper = ke::Sprite::create("Game/bg_status_00.png");
  const bool tablet = CommonFunction::getInstance()->isTablet();
  // On tablets the upper block sits 70 higher; the lower block has the same place on both.
  upper->setPosition(centre + ke::Vec2(0, tablet ? 140 : 70));
  addChild(upper, Util::LAYER_BG + 10);
  ke::Label* towerTitle = ke::Label::create(towerName(game->currTower), kFont, kTextSize);
  towerTitle->setPosition(upper->position() + ke::Vec2(0, 40));
  addChild(towerTitle, Util::LAYER_UI);

  // A running cursor for the rows: relative to the upper picture they land at y 10, -20 and -50.
  // The placeholder index follows the row order and continues into the lower block, 0 to 2 here
  // and 3 to 7 there.
  ke::Vec2 row = upper->position() + ke::Vec2(-190, 10);
  towerCoinValue = addRow(t.statusTowerCoin, t.statusPlaceholder[0], row, true);
  towerCoinValue->setName("towerCoinValue");
  row.y -= kRowPitch;
  towerTimeValue = addRow(t.statusTowerTime, t.statusPlaceholder[1], row, false);
  towerTimeValue->setName("towerTimeValue");
  row.y -= kRowPitch;
  towerFloorValue = addRow(t.statusTowerFloor, t.statusPlaceholder[2], row, false);
  towerFloorValue->setName("towerFloorValue");

  ke::Sprite* lower = ke::Sprite::create("Game/bg_status_01.png");
  lower->setPosition(centre + ke::Vec2(0, -130));
  addChild(lower, Util::LAYER_BG + 10);
  ke::Label* totalTitle = ke::Label::create(t.statusTotal, kFont, kTextSize);
  totalTitle->setPosition(lower->position() + ke::Vec2(0, 80));
  addChild(totalTitle, Util::LAYER_UI);

  // Five rows this time, at y 40, 10, -20, -50 and -80 from the lower picture.
  row = lower->position() + ke::Vec2(-190, 40);
  totalCoinValue = addRow(t.statusTotalCoin, t.statusPlaceholder[3], row, true);
  totalCoinValue->setName("totalCoinValue");
  row.y -= kRowPitch;
  totalTimeValue = addRow(t.statusTotalTime, t.statusPlaceholder[4], row, false);
  totalTimeValue->setName("totalTimeValue");
  row.y -= kRowPitch;
  heroCountValue = addRow(t.statusHeroCount, t.statusPlaceholder[5], row, false);
  heroCountValue->setName("heroCountValue");
  row.y -= kRowPitch;
  topFloorValue = addRow(t.statusTopFloor, t.statusPlaceholder[6], row, false);
  topFloorValue->setName("topFloorValue");
  row.y -= kRowPitch;
  clearCountValue = addRow(t.statusClearCount, t.statusPlaceholder[7], row, false);
  clearCountValue->setName("clearCountValue");

  setVisible(false);
}

// Hours are neither padded nor wrapped into days, while minutes and seconds take two digits: 3661
// gives 1:01:01 and 360000 gives 100:00:00.
std::string StatusNode::timeText(int64_t seconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

void StatusNode::update() {
  char buf[160];
  // The format comes from the text tables, so its placeholder has to match the type of the floor
  // number passed here. Results longer than 159 bytes are cut by snprintf.
  std::snprintf(buf, sizeof buf, gameTexts().floorFormat, game->currTopFloor);
  towerFloorValue->setString(buf);
  towerCoinValue->setString(unitText(game->towerTotalCoin, 2) + " G");
  towerTimeValue->setString(timeText(game->towerTotalPlayTime));
  totalCoinValue->setString(unitText(game->allRdTotalCoin, 2) + " G");
  totalTimeValue->setString(timeText(game->allRdTotalPlayTime));
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(game->totalSummonHero));
  heroCountValue->setString(buf);
  // This format must take a C string first and the floor number second; a translation that swaps
  // them breaks the call. A tower index outside 0 to 4 prints the first tower's name.
  std::snprintf(buf, sizeof buf, gameTexts().topFloorFormat, towerName(game->allRdTopTower).c_str(),
                game->allRdTopTowerFloor);
  topFloorValue->setString(buf);
  std::snprintf(buf, sizeof buf, "%d", game->totalClearTower);
  clearCountValue->setString(buf);
}

void StatusNode::show() { setVisible(true); }
void StatusNode::hide() { setVisible(false); }
