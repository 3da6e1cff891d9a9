/*
 * Builds the shop's rows once in setup() and afterwards keeps them in step with Game, which holds
 * the levels, prices, coins and items. A touch on a level-up picture only marks its row as
 * pressed; the levels are bought in repeatStep(), run from update() or, for a very short touch,
 * from onTouchEnded(). The buy buttons and the held rows share one path: the buyable test, then
 * the upgrade method, which asks Game for the purchase. Row refreshes read the shown and unlocked
 * flags, so checkUnlockItem() has to run before them. Held purchases leave armyValueDirty set, and
 * the army value is recomputed once when the hold stops.
 */
#include "ui/ShopContent.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "core/AppDelegate.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "persistence/DataManager.h"
#include "scenes/SelectScene.h"
#include "widgets/CustomLabel.h"
#include "widgets/ScrollMenu.h"

namespace {

constexpr float kResetFadeSeconds = 1.0f;
// The fruits strengthen the summons, one each in the summons' order.
constexpr int kSummonItem = ITEM_GRIFFIN_FRUIT;
constexpr ke::Color3B kRequirementColor{255, 0, 0};
constexpr ke::Color3B kEffectNextColor{109, 219, 31};
// Summons that need a stronger hero: the hero level for summons 0-4.
constexpr int kSummonHeroLevel[ShopContent::kSummons] = {30, 70, 100, 200, 300};

// The result is cut at 63 characters. The format may come from the game texts, so it must take
// exactly one double; the overloads below need two doubles and formatInt() one int.
std::string format(const char* fmt, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}
std::string format(const char* fmt, double a, double b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}
std::string formatInt(const char* fmt, int a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}
// A rate as a whole percentage: 0.12 -> "12%".
std::string pct(double x) { return format("%.0f%%", x * 100); }

// Callers pass the row index plus one, because the pictures count from 1: row 0 with
// "UI/shop/magic_%02d.png" gives "UI/shop/magic_01.png".
std::string numbered(const char* fmt, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, fmt, n);
  return buf;
}

// The larger buffer leaves room for a translated name; name and level together are cut at 159
// bytes.
std::string levelName(const std::string& name, int level) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s   [Lv.%d]", name.c_str(), level);
  return buf;
}

}  // namespace

// Two-step construction: when init() or setup() fails, release() drops the only reference and the
// caller gets null. On success the object is autoreleased, so the caller has to add it to a parent
// or retain it to keep it.
ShopContent* ShopContent::create() {
  auto* content = new (std::nothrow) ShopContent();
  if (!content) return nullptr;
  content->repeatTimer = 0;
  content->repeatInterval = 0;
  content->armyValueDirty = false;
  content->digitImage.clear();
  if (!content->init() || !content->setup()) {
    content->release();
    return nullptr;
  }
  content->autorelease();
  return content;
}

// Rows stand 190 apart from the top down: magic 0 at 3330, magic 11 at 1240. The reset magic
// leaves this order and stands at 100, below the last summon.
float ShopContent::magicRowY(int i) { return i == kResetMagic ? 100.0f : 3520.0f - 190.0f * (i + 1); }

// Carries on the magics' pitch from magic 11 at 1240: summon 0 is at 1050 and summon 4 at 290, one
// pitch above the reset magic. A change to the pitch or to the number of rows has to be made in
// both functions.
float ShopContent::summonRowY(int i) { return 1240.0f - 190.0f * (i + 1); }

// Needs a running Game, since every row reads its level and price from it. A false return leaves
// the content half built, and create() then discards it.
bool ShopContent::setup() {
  AppDelegate* app = AppDelegate::getInstance();
  game = app ? app->getGame() : nullptr;
  if (!game) return false;
  setName("shopContent");
  digitImage = "UI/number/JP/number_shop_digit";
  for (int i = 0; i < kMagics; ++i) {
    // The callback captures i by value, because the loop variable is gone by the time the button
    // is pressed, and holds a bare pointer to this content, so the buttons must not outlive it.
    if (!createInfoNode(magicRows[i], "magicRow_" + std::to_string(i),
                        numbered("UI/shop/magic_%02d.png", i + 1), MAGIC_DESC[i], MAGIC_UNLOCK_REQUIREMENT[i],
                        [this, i](ke::MenuItem* s) { magicBuyBtnCallback(s, i); })) {
      return false;
    }
    magicRows[i].node->setPosition(0, magicRowY(i));
    updateMagicEffectLabel(i);
  }
  for (int i = 0; i < kSummons; ++i) {
    if (!createInfoNode(summonRows[i], "summonRow_" + std::to_string(i),
                        numbered("UI/shop/summon_%02d.png", i + 1), SUMMON_DESC[i],
                        SUMMON_UNLOCK_REQUIREMENT[i],
                        [this, i](ke::MenuItem* s) { summonBuyBtnCallback(s, i); })) {
      return false;
    }
    summonRows[i].node->setPosition(0, summonRowY(i));
    updateSummonEffectLabel(i);
  }
  // The flags start out false, so refreshing the rows before this call would draw them all as
  // hidden.
  checkUnlockItem();
  for (int i = 0; i < kMagics; ++i) updateMagicInfo(i);
  for (int i = 0; i < kSummons; ++i) updateSummonInfo(i);
  return true;
}

// Adds the shop's own labels to the parts that row.build() makes. build() has to come first: it
// supplies the node that the labels are attached to and the frame position that their offsets
// count from.
bool ShopContent::createInfoNode(InfoNode& row, const std::string& name, const std::string& icon,
                                 const std::string& desc, const std::string& requirement,
                                 ke::MenuItem::Callback buyCallback) {
  // The shop's own lock picture: the party's says "hire".
  const PanelRow::Buttons buttons{"UI/shop/btn_buy_off.png", "UI/shop/btn_buy_on.png",
                                  "UI/shop/btn_buy_off_lock.png"};
  // Two callbacks go in: one for a purchase and one for a refused press, which here only plays a
  // sound.
  if (!row.build(this, name, icon, buttons, std::move(buyCallback),
                 [this](ke::MenuItem* s) { cantUpgradeCallback(s); })) {
    return false;
  }
  const ke::Vec2 f = row.framePos;
  row.descLabel = ke::Label::create(desc, PanelRow::kFont, 20);
  row.descLabel->setAnchorPoint({0, 1});
  row.descLabel->setPosition(f + ke::Vec2(-140, 95));
  row.descLabel->setColor(ke::Color3B::white());
  row.descLabel->setName("descLabel");
  row.node->addChild(row.descLabel, Util::LAYER_OBJ + 10);

  row.requirementLabel = ke::Label::create(requirement, PanelRow::kFont, 20);
  row.requirementLabel->setAnchorPoint({1, 1});
  row.requirementLabel->setPosition(f + ke::Vec2(270, -3));
  row.requirementLabel->setColor(kRequirementColor);
  row.requirementLabel->setName("requirementLabel");
  row.node->addChild(row.requirementLabel, Util::LAYER_OBJ + 10);

  row.arrow = ke::Sprite::create("UI/shop/txt_arrow.png");
  row.arrow->setPosition(f + ke::Vec2(-20, 40));
  row.arrow->setName("arrow");
  row.node->addChild(row.arrow, Util::LAYER_OBJ + 15);

  row.effectNowLabel = CustomLabel::create("", PanelRow::kFont, 20, -6);
  row.effectNextLabel = CustomLabel::create("", PanelRow::kFont, 20, -6);
  if (!row.effectNowLabel || !row.effectNextLabel) return false;
  // Both effect labels are placed from the arrow, 80 to its left and right and 5 below, so the
  // arrow must have its final position by now. Moving the arrow above moves them along.
  row.effectNowLabel->setAnchorPoint({0.5f, 0.5f}, true);
  row.effectNowLabel->setColor(ke::Color3B::white());
  row.effectNowLabel->setPosition(row.arrow->position() + ke::Vec2(-80, -5));
  row.effectNowLabel->setName("effectNowLabel");
  row.node->addChild(row.effectNowLabel, Util::LAYER_OBJ + 20);
  row.effectNextLabel->setAnchorPoint({0.5f, 0.5f}, true);
  row.effectNextLabel->setColor(kEffectNextColor);
  row.effectNextLabel->setPosition(row.arrow->position() + ke::Vec2(80, -5));
  row.effectNextLabel->setName("effectNextLabel");
  row.node->addChild(row.effectNextLabel, Util::LAYER_OBJ + 20);
  return true;
}

// ---- unlock state and row texts ----

void ShopContent::checkUnlockItem() {
  // Everything starts as shown and unlocked; the lines below then narrow the exceptions. A new
  // condition for a magic belongs after this loop, or it would be overwritten.
  for (int i = 0; i < kMagics; ++i) {
    magicShown[i] = true;
    magicUnlocked[i] = true;
  }
  // These magics are revealed in a chain: one level of MAGIC_HERO_COUNT reveals MAGIC_SAVE_POINT,
  // and one level of that reveals MAGIC_SUPER_HERO.
  magicShown[MAGIC_SAVE_POINT] = game->magicLv[MAGIC_HERO_COUNT] > 0;
  magicShown[MAGIC_SUPER_HERO] = game->magicLv[MAGIC_SAVE_POINT] > 0;
  // The next save point must lie at least ten floors below the highest floor reached.
  magicUnlocked[MAGIC_SAVE_POINT] = game->magicLv[MAGIC_SAVE_POINT] * 10 + 20 < game->currTopFloor;
  for (int i = 0; i < kSummons; ++i) {
    // The first summon is always listed, and the test for i == 0 also keeps summonLv[i - 1] from
    // reading before the array. Each later summon appears once the one before it has a level.
    summonShown[i] = i == 0 || game->summonLv[i - 1] > 0;
    // Being listed and being unlocked are separate: a summon can be shown with its requirement
    // text while the hero's level is still too low to buy it.
    summonUnlocked[i] = game->heroLv >= kSummonHeroLevel[i];
  }
}

// Brings one row in line with the given state. showsEffects is false for the reset magic, which
// then shows its bare name without a level, arrow or effect texts.
void ShopContent::refreshRow(InfoNode& row, bool shown, bool unlocked, const std::string& name, int level,
                             const TrillionNumber& price, bool showsEffects) {
  InfoNode::MadeName& made = row.name;
  // The text is made again when visibility, level or source name changes. showsEffects is not
  // compared because it stays the same for a given row; if it could ever vary, it would have to
  // join this test.
  if (!made.valid || made.shown != shown || made.level != level || made.from != name) {
    made = {true, shown, level, name, !shown ? "?????" : showsEffects ? levelName(name, level) : name};
  }
  row.nameLabel->setString(made.text, true);
  // A row not yet shown keeps its secret: its icon, whose picture carries the name, is a dark
  // silhouette until then, all one black so that no letter of it shows.
  row.icon->setColor(shown ? ke::Color3B::white() : ke::Color3B(0, 0, 0));
  row.descLabel->setVisible(shown);
  // A hidden row does not show its requirement either, as that would give away what the row is.
  row.requirementLabel->setVisible(shown && !unlocked);
  row.arrow->setVisible(shown && showsEffects);
  row.effectNowLabel->setVisible(shown && showsEffects);
  row.effectNextLabel->setVisible(shown && showsEffects);
  row.showPrice(*game, digitImage, price);
  // The same three conditions as in magicBuyable() and summonBuyable(), so the button's look and
  // the purchase test have to be changed together.
  row.showButton(level, game->currCoin >= price && shown && unlocked);
}

void ShopContent::updateMagicInfo(int i) {
  if (i < 0 || i >= kMagics) return;
  // The requirement names the floor that unlocks the next level, so it is rewritten when the level
  // changes; requirementLevel starts at -1, which makes the first call write it. The number
  // matches the test in checkUnlockItem(): at level 2 that asks for 40 < currTopFloor, so the text
  // says 41.
  if (i == MAGIC_SAVE_POINT && requirementLevel != game->magicLv[MAGIC_SAVE_POINT]) {
    requirementLevel = game->magicLv[MAGIC_SAVE_POINT];
    char buf[64];
    std::snprintf(buf, sizeof buf, gameTexts().savePointRequirement,
                  game->magicLv[MAGIC_SAVE_POINT] * 10 + 21);
    magicRows[MAGIC_SAVE_POINT].requirementLabel->setString(buf);
  }
  refreshRow(magicRows[i], magicShown[i], magicUnlocked[i], MAGIC_NAME[i], game->magicLv[i],
             game->magicPrice[i], i != kResetMagic);
}

void ShopContent::updateSummonInfo(int i) {
  if (i < 0 || i >= kSummons) return;
  refreshRow(summonRows[i], summonShown[i], summonUnlocked[i], SUMMON_NAME[i], game->summonLv[i],
             game->summonPrice[i], true);
}

// ---- effect texts ----

ShopContent::EffectTexts ShopContent::magicEffectTexts(int i, int level) {
  // p is the level before, so "now" at one level equals "next" at the level below. Magic 3 at
  // level 1 has p = 0 and shows 10%, then 0.02 * 1 + 0.1 = 12%; at level 2 the 12% moves to "now".
  // A magic not yet bought shows a base value instead, since p would be -1.
  const double l = level, p = level - 1;
  const bool bought = level > 0;
  switch (i) {
    case 0:
      return {formatInt("%d", 2 * level + 5), formatInt("%d", 2 * level + 7)};
    case 1:
      return {formatInt(gameTexts().floorFormat, 10 * level + 1),
              formatInt(gameTexts().floorFormat, 10 * level + 11)};
    case 2:
      return {bought ? formatInt("%d%%", level + 2) : "0%", formatInt("%d%%", level + 3)};
    case 3:
      return {bought ? pct(0.02 * p + 0.1) : "0%", pct(0.02 * l + 0.1)};
    case 4:
      // One decimal is needed here because a level adds half a percent: level 1 shows 4.0% and
      // then 4.5%. Unbought it shows 2.0%.
      return {format("%.1f%%", bought ? 0.5 * p + 4.0 : 2.0), format("%.1f%%", 0.5 * l + 4.0)};
    case 5:
      return {formatInt("%d%%", bought ? level + 2 : 0), formatInt("%d%%", level + 3)};
    case 6:
      // The unbought value is 130%, not zero; the first level raises it to 135% and each further
      // one adds 2%.
      return {bought ? pct(0.02 * p + 1.35) : format("%.0f%%", 130), pct(0.02 * l + 1.35)};
    case 7:
      return {bought ? pct(0.01 * p + 0.03) : "0%", pct(0.01 * l + 0.03)};
    case 8:
      return {bought ? pct(0.02 * p + 0.1) : "0%", pct(0.02 * l + 0.1)};
    case 9:
      return {bought ? pct(0.05 * p + 0.1) : "0%", pct(0.05 * l + 0.1)};
    case 10:
      return {bought ? pct(0.5 * p + 0.1) : "2%", pct(0.5 * l + 0.1)};
    case 11:
      return {bought ? pct(0.01 * p + 0.02) : "0%", pct(0.01 * l + 0.02)};
    default:
      return {};
  }
}

ShopContent::EffectTexts ShopContent::summonEffectTexts(int i, int level, int itemCount) {
  // Owning the summon's item strengthens it: 10% per item for the coin summon, 5% for the others.
  const double k = i == 1 ? 0.1 : 0.05;
  // The item factor multiplies the finished value, not the level. The coin summon at level 2 with
  // 3 items has b = 1.3: now 110% * 1.3 = 143%, next 120% * 1.3 = 156%.
  const float b = itemCount >= 1 ? static_cast<float>(1.0 + k * itemCount) : 1.0f;
  const double l = level, p = level - 1;
  const bool bought = level > 0;
  // An unbought summon shows 0 however many items are owned, while its "next" text already
  // includes the item factor.
  auto now = [&](double v) { return bought ? v * b : 0.0; };
  switch (i) {
    case 0:
      // Two effects on two lines. At level 1 without items, "now" is 30% and 50%, and "next" is
      // 33% and 60%.
      return {format("%.0f%%\n%.0f%%", now(100 * (0.03 * p + 0.3)), now(100 * (0.1 * p + 0.5))),
              format("%.0f%%\n%.0f%%", 100 * (0.03 * l + 0.3) * b, 100 * (0.1 * l + 0.5) * b)};
    case 1:
      return {format("%.0f%%", now(100 * (0.1 * p + 1))), format("%.0f%%", 100 * (0.1 * l + 1) * b)};
    case 2:
      // Written with l instead of p, but the rule is the same: 3 * l + 37 is 3 * (l - 1) + 40, the
      // "next" value of the level below.
      return {format("%.0f%%", now(3 * l + 37)), format("%.0f%%", (3 * l + 40) * b)};
    case 3:
      return {format(gameTexts().wyvernEffectFormat, now(l + 49), now(l + 9)),
              format(gameTexts().wyvernEffectFormat, (l + 50) * b, (l + 10) * b)};
    case 4:
      return {format("%.0f%%", now(100 * (0.05 * p + 0.2))), format("%.0f%%", 100 * (0.05 * l + 0.2) * b)};
    default:
      return {};
  }
}

void ShopContent::applyEffectTexts(InfoNode& row, const InfoNode::MadeEffects& texts) {
  row.effectNowLabel->setString(texts.now, true);
  row.effectNextLabel->setString(texts.next, true);
}

void ShopContent::updateMagicEffectLabel(int i) {
  // The reset magic has no effect texts, so its labels stay empty and its cache is left unused.
  if (i < 0 || i >= kMagics || i == kResetMagic) return;
  InfoNode& row = magicRows[i];
  const int level = game->magicLv[i];
  // The cache is keyed on the level alone, since a magic's texts depend on nothing else; the items
  // field is stored as 0.
  if (!row.effects.valid || row.effects.level != level) {
    EffectTexts texts = magicEffectTexts(i, level);
    row.effects = {true, level, 0, std::move(texts.now), std::move(texts.next)};
  }
  applyEffectTexts(row, row.effects);
}

void ShopContent::updateSummonEffectLabel(int i) {
  if (i < 0 || i >= kSummons) return;
  InfoNode& row = summonRows[i];
  const int level = game->summonLv[i], items = game->itemLv[kSummonItem + i];
  // Unlike a magic, a summon also compares its item count, because a new item changes both texts
  // without a change of level.
  if (!row.effects.valid || row.effects.level != level || row.effects.items != items) {
    EffectTexts texts = summonEffectTexts(i, level, items);
    row.effects = {true, level, items, std::move(texts.now), std::move(texts.next)};
  }
  applyEffectTexts(row, row.effects);
}

// ---- buying ----

bool ShopContent::magicBuyable(int i) {
  // The flags are refreshed here and not taken from the last frame, because a purchase earlier in
  // the same step may have changed them. The index is not checked, so callers must do that first.
  checkUnlockItem();
  return magicShown[i] && magicUnlocked[i] && game->currCoin >= game->magicPrice[i];
}

bool ShopContent::summonBuyable(int i) {
  checkUnlockItem();
  return summonShown[i] && summonUnlocked[i] && game->currCoin >= game->summonPrice[i];
}

// Does not test whether the row is shown or unlocked; the callers do that through magicBuyable().
// Sound and refresh follow only when Game accepts the purchase, and once a reset is pending
// nothing more is bought.
void ShopContent::magicUpgrade(int i) {
  if (i < 0 || i >= kMagics || game->resetPending) return;
  if (i == kResetMagic) {
    if (!game->buyResetMagic()) return;
    AudioManager::playEff(PanelRow::kUpgradeSound);
    leaveAfterReset();
  } else {
    if (!game->buyMagic(i)) return;
    AudioManager::playEff(PanelRow::kUpgradeSound);
    // Only marked here, so that a long hold does not recompute the army value at every level.
    armyValueDirty = true;
  }
  if (game->magicLv[i] == 1) {
    PanelRow::setPictureIfChanged(magicRows[i].icon, numbered("UI/shop/magic_%02d.png", i + 1));
  }
  updateMagicEffectLabel(i);
}

void ShopContent::leaveAfterReset() {
  if (ke::Scene* next = SelectScene::scene()) {
    ke::context().runner().replaceScene(next, kResetFadeSeconds);
  }
}

void ShopContent::summonUpgrade(int i) {
  if (i < 0 || i >= kSummons || game->resetPending) return;
  if (!game->buySummon(i)) return;
  AudioManager::playEff(PanelRow::kUpgradeSound);
  armyValueDirty = true;
  if (game->summonLv[i] == 1) {
    PanelRow::setPictureIfChanged(summonRows[i].icon, numbered("UI/shop/summon_%02d.png", i + 1));
  }
  updateSummonEffectLabel(i);
}

// The range test stands before magicBuyable(), which indexes the arrays unchecked. A button press
// is a single purchase, so the army value is brought up to date at once and the mark cleared.
void ShopContent::magicBuyBtnCallback(ke::Ref*, int i) {
  if (i < 0 || i >= kMagics || !magicBuyable(i)) return;
  magicUpgrade(i);
  game->updateArmyValue();
  armyValueDirty = false;
}

void ShopContent::summonBuyBtnCallback(ke::Ref*, int i) {
  if (i < 0 || i >= kSummons || !summonBuyable(i)) return;
  summonUpgrade(i);
  game->updateArmyValue();
  armyValueDirty = false;
}

void ShopContent::cantUpgrade() { AudioManager::playEff(PanelRow::kCantUpgradeSound); }

void ShopContent::cantUpgradeCallback(ke::Ref*) { cantUpgrade(); }

// ---- per frame and touch ----

void ShopContent::repeatStep() {
  // The buyable test is made row by row just before each purchase: with several rows held, an
  // earlier one may have spent the coins that a later one needs.
  for (int i = 0; i < kMagics; ++i) {
    if (magicPressed[i] && magicBuyable(i)) magicUpgrade(i);
  }
  for (int i = 0; i < kSummons; ++i) {
    if (summonPressed[i] && summonBuyable(i)) summonUpgrade(i);
  }
  repeatTimer = 0;
  // The next wait is derived from the last one, so the interval must be set back to 0 for each new
  // press; otherwise a new hold would carry on at the old pace.
  repeatInterval = PanelRow::nextRepeatInterval(repeatInterval);
  firstStepPending = false;
}

// Purchases come before the refresh, so the rows show a new level in the same frame. With no row
// pressed, repeatStep() buys nothing and only restarts the wait.
void ShopContent::update(float dt) {
  repeatTimer += dt;
  if (repeatTimer >= repeatInterval) repeatStep();
  if (game->resetPending) return;  // the scene is on its way out
  checkUnlockItem();
  for (int i = 0; i < kMagics; ++i) {
    updateMagicInfo(i);
    updateMagicEffectLabel(i);
  }
  // The summons' items may come from a chest while the shop is open.
  for (int i = 0; i < kSummons; ++i) {
    updateSummonInfo(i);
    updateSummonEffectLabel(i);
  }
}

// Marks the rows under the finger and buys nothing yet. The return value tells the caller whether
// a level-up picture was hit.
bool ShopContent::onTouchBegan(const ke::Touch& touch) {
  bool pressed = false;
  for (int i = 0; i < kMagics; ++i) {
    if (magicRows[i].levelUpPictureHit(touch)) {
      magicPressed[i] = true;
      magicRows[i].setPressedLook(true);
      pressed = true;
    }
  }
  for (int i = 0; i < kSummons; ++i) {
    if (summonRows[i].levelUpPictureHit(touch)) {
      summonPressed[i] = true;
      summonRows[i].setPressedLook(true);
      pressed = true;
    }
  }
  // Every press starts the repeat afresh (see PartyContent::onTouchBegan).
  repeatTimer = 1.0f;
  // With a timer of 1 and an interval of 0, the next update() finds the wait over and buys the
  // first level without delay.
  repeatInterval = 0;
  firstStepPending = pressed;
  return pressed;
}

void ShopContent::onTouchMoved(const ke::Touch& touch) {
  // Measures the distance from where the touch began, not the last movement, so a slow drag also
  // ends the hold. If this happens before the first step, the press buys nothing.
  if ((touch.location() - touch.startLocation()).length() > PanelRow::kHoldDragLimit) stopLongPressUpgrade();
}

void ShopContent::onTouchEnded(const ke::Touch&) {
  // A click whose release arrives in the frame of its press still buys its level.
  if (firstStepPending) repeatStep();
  stopLongPressUpgrade();
}

// Ends a hold and may be called when none is running. Besides clearing the marks it settles the
// army value, so a hold of twenty levels costs one recomputation.
void ShopContent::stopLongPressUpgrade() {
  repeatTimer = 0;
  repeatInterval = 0;
  firstStepPending = false;
  for (int i = 0; i < kMagics; ++i) {
    if (magicPressed[i]) magicRows[i].setPressedLook(false);
    magicPressed[i] = false;
  }
  for (int i = 0; i < kSummons; ++i) {
    if (summonPressed[i]) summonRows[i].setPressedLook(false);
    summonPressed[i] = false;
  }
  if (armyValueDirty) {
    game->updateArmyValue();
    armyValueDirty = false;
  }
}

bool ShopContent::isHolding() const {
  auto any = [](const bool* b, int n) { return std::any_of(b, b + n, [](bool p) { return p; }); };
  return any(magicPressed, kMagics) || any(summonPressed, kSummons);
}

// Switching off also ends a running hold, since otherwise the pressed rows would keep buying in
// update() while the buttons are disabled.
void ShopContent::setTouchEnable(bool on) {
  for (InfoNode& row : magicRows) row.menu->setEnabled(on);
  for (InfoNode& row : summonRows) row.menu->setEnabled(on);
  if (!on) stopLongPressUpgrade();
}
