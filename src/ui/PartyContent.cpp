/*
 * Fills the party list with a hero row and one row per job, and levels them by tap or by
 * press-and-hold. Touch handlers only record which rows are held and prime the repeat timer;
 * update() then runs repeatStep(), which buys through heroUpgrade() and soldierUpgrade().
 * Afterwards update() compares each row with the values it last showed, rewrites those that
 * differ, lays the list out again if the number of rows changed and refreshes the buttons. The
 * game object holds the real values, and the rows keep copies only to detect changes.
 */
#include "ui/PartyContent.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "base/ShortScale.h"
#include "core/AppDelegate.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "persistence/DataManager.h"
#include "widgets/CustomLabel.h"
#include "widgets/ScrollMenu.h"

namespace {

// jobIcon() adds 1 to the index, so -1 gives the hero picture job_00 and job 0 gives job_01.
constexpr int kHeroIndex = -1;

std::string jobIcon(int index, int level) {
  char buf[40];
  std::snprintf(buf, sizeof buf, level > 0 ? "UI/shop/job_%02d.png" : "UI/shop/job_%02d_lock.png", index + 1);
  return buf;
}

std::string levelName(const std::string& name, int level) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s   [Lv.%d]", name.c_str(), level);
  return buf;
}

// The hero's name follows the towers reached; a stored value out of range reads as the nearest.
int heroNameIndex(const Game& game) {
  const int last = HERO_NAME.size() - 1;
  return std::clamp(game.topTower, 0, last);
}

ke::Label* valueLine(ke::Node* row, ke::Vec2 framePos, int line, const char* caption, const char* name) {
  const ke::Vec2 at = framePos + ke::Vec2(-45, 60 - 25.0f * line);
  auto* captionLabel = ke::Label::create(caption, PanelRow::kFont, 20);
  captionLabel->setAnchorPoint({1, 0});
  captionLabel->setPosition(at);
  captionLabel->setColor(ke::Color3B::white());
  row->addChild(captionLabel, Util::LAYER_OBJ);
  auto* value = ke::Label::create("xxxxxxxxxx", PanelRow::kFont, 20);
  value->setAnchorPoint({0, 0});
  value->setPosition(at + ke::Vec2(10, 0));
  value->setColor(ke::Color3B::white());
  value->setName(name);
  row->addChild(value, Util::LAYER_OBJ);
  return value;
}

}  // namespace

PartyContent* PartyContent::create(ke::ScrollView* scrollView) {
  auto* content = new (std::nothrow) PartyContent();
  if (!content) return nullptr;
  content->repeatTimer = 0;
  content->repeatInterval = 0;
  // partyRowCount() is at least 2, so a count of 0 makes the first refreshChangedRows() lay the
  // rows out; setup() itself does not.
  content->visibleRowCount = 0;
  content->digitImage.clear();
  if (!content->init() || !content->setup(scrollView)) {
    content->release();
    return nullptr;
  }
  content->autorelease();
  return content;
}

bool PartyContent::setup(ke::ScrollView* view) {
  AppDelegate* app = AppDelegate::getInstance();
  game = app ? app->getGame() : nullptr;
  if (!game) return false;
  scrollView = view;
  setName("partyContent");
  heroPressed = false;
  std::fill(std::begin(soldierPressed), std::end(soldierPressed), false);
  digitImage = "UI/number/JP/number_shop_digit";

  if (!createInfoNode(heroRow, kHeroIndex, game->heroLv,
                      [this](ke::MenuItem* s) { heroBuyBtnCallback(s); })) {
    return false;
  }
  for (int j = 0; j < kJobs; ++j) {
    if (!createInfoNode(soldierRows[j], j, game->soldierLv[j],
                        [this, j](ke::MenuItem* s) { soldierBuyBtnCallback(s, j); })) {
      return false;
    }
  }
  // The game's derived values are recomputed before each row reads them, so the first texts do not
  // show stale numbers.
  game->updateHeroValue();
  updateHeroInfo();
  for (int j = 0; j < kJobs; ++j) {
    game->updateSoldierValue(j);
    updateSoldierInfo(j);
  }
  checkCanBuy();
  return true;
}

bool PartyContent::createInfoNode(InfoNode& row, int index, int level, ke::MenuItem::Callback buyCallback) {
  const PanelRow::Buttons buttons{"UI/shop/btn_party_off.png", "UI/shop/btn_party_on.png",
                                  "UI/shop/btn_party_off_lock.png"};
  const std::string name = index == kHeroIndex ? "heroRow" : "soldierRow_" + std::to_string(index);
  if (!row.build(this, name, jobIcon(index, level), buttons, std::move(buyCallback),
                 [this](ke::MenuItem* s) { cantUpgradeCallback(s); })) {
    return false;
  }
  row.hpLabel = valueLine(row.node, row.framePos, 0, gameTexts().partyHp, "hpLabel");
  row.attkLabel = valueLine(row.node, row.framePos, 1, gameTexts().partyAttk, "attkLabel");
  row.speedLabel = valueLine(row.node, row.framePos, 2, gameTexts().partySpeed, "speedLabel");
  if (level > 0) row.useLevelUpLooks();
  return true;
}

// The hero and the first companion are always listed, and each owned job adds the row of the next
// one. With jobs 0 and 1 owned, n is 4: the hero and jobs 0, 1 and 2. The last job is left out of
// the count because no row follows it. Listing the first n - 1 jobs relies on companions being
// bought in order.
int PartyContent::partyRowCount() const {
  int n = 2;
  for (int j = 0; j < kJobs - 1; ++j) {
    if (game->soldierLv[j] > 0) ++n;
  }
  return n;
}

// Heights are measured from the bottom, so the lowest listed companion, i = n - 2, is always at 2
// * kRowPitch - 280, and a new row lifts those above it by one pitch.
void PartyContent::updatePartyNodeLayout() {
  const int n = partyRowCount();
  heroRow.node->setPosition(0, (n - 1) * kRowPitch + 100);
  for (int i = 0; i < kJobs; ++i) {
    const bool shown = i < n - 1;
    soldierRows[i].node->setVisible(shown);
    if (shown) soldierRows[i].node->setPosition(0, (n - i) * kRowPitch - 280);
  }
  if (!scrollView) return;
  scrollView->setContentSize(ke::Size(Util::POINT_SCREEN().x, (n - 1) * kRowPitch + 290));
  // The rows grow upwards, so moving the offset by the added height keeps the visible part still.
  const ke::Vec2 offset = scrollView->contentOffset();
  // visibleRowCount still holds the old count here and may be updated only afterwards. Going from
  // 3 rows to 4 moves the offset by minus one pitch, which cancels the lift of the rows.
  scrollView->setContentOffset(offset + ke::Vec2(0, (visibleRowCount - n) * kRowPitch), false);
  visibleRowCount = n;
}

// The exact comparison of speed works because the remembered value is a plain copy of the one
// shown, not a recomputed one.
bool PartyContent::showsSame(const InfoNode& row, int nameIndex, int level, const TrillionNumber& hp,
                             const TrillionNumber& attk, float speed, const TrillionNumber& price) {
  const InfoNode::Shown& s = row.shown;
  return s.level == level && s.nameIndex == nameIndex && s.speed == speed && s.hp == hp && s.attk == attk &&
         s.price == price;
}

// Writes the texts and remembers the values for showsSame(). It does not know the name's index, so
// callers set shown.nameIndex themselves; a wrong one there would have the row rewritten every
// frame.
void PartyContent::showValues(InfoNode& row, const std::string& name, int level, const TrillionNumber& hp,
                              const TrillionNumber& attk, float speed, const TrillionNumber& price) {
  row.nameLabel->setString(levelName(name, level), true);
  row.hpLabel->setString(unitText(hp, 2));
  row.attkLabel->setString(unitText(attk, 2));
  char buf[32];
  std::snprintf(buf, sizeof buf, gameTexts().speedFormat, speed);
  row.speedLabel->setString(buf);
  row.showPrice(*game, digitImage, price);
  row.shown.level = level;
  row.shown.hp = hp;
  row.shown.attk = attk;
  row.shown.speed = speed;
  row.shown.price = price;
}

void PartyContent::updateHeroInfo() {
  const int nameIndex = heroNameIndex(*game);
  showValues(heroRow, HERO_NAME[nameIndex], game->heroLv, game->heroHP, game->heroAttk, game->heroSpeed,
             game->heroPrice);
  heroRow.shown.nameIndex = nameIndex;
}

void PartyContent::updateSoldierInfo(int job) {
  if (job < 0 || job >= kJobs) return;
  InfoNode& row = soldierRows[job];
  const int level = game->soldierLv[job];
  showValues(row, SOLDIER_NAME_JP[job], level, game->soldierHP[job], game->soldierAttk[job],
             game->soldierSpeed[job], game->soldierPrice[job]);
  row.shown.nameIndex = job;
  PanelRow::setPictureIfChanged(row.icon, jobIcon(job, level));
  if (level > 0) {
    row.useLevelUpLooks();
  } else {
    row.useBuyLooks();
  }
}

// Picks up changes that did not come through this list's own buttons. The layout comes last and
// depends only on the row count, so a mere change of values leaves the scroll position alone.
void PartyContent::refreshChangedRows() {
  if (!showsSame(heroRow, heroNameIndex(*game), game->heroLv, game->heroHP, game->heroAttk, game->heroSpeed,
                 game->heroPrice)) {
    updateHeroInfo();
  }
  for (int j = 0; j < kJobs; ++j) {
    if (!showsSame(soldierRows[j], j, game->soldierLv[j], game->soldierHP[j], game->soldierAttk[j],
                   game->soldierSpeed[j], game->soldierPrice[j])) {
      updateSoldierInfo(j);
    }
  }
  if (partyRowCount() != visibleRowCount) updatePartyNodeLayout();
}

// Runs every frame apart from the change check, because coins can rise or fall while a row's own
// values stay the same.
void PartyContent::checkCanBuy() {
  heroRow.showButton(game->heroLv, game->currCoin >= game->heroPrice);
  for (int j = 0; j < kJobs; ++j) {
    soldierRows[j].showButton(game->soldierLv[j], game->currCoin >= game->soldierPrice[j]);
  }
}

void PartyContent::soldierUpgrade(int job) {
  if (job < 0 || job >= kJobs) return;
  // tuFinished is tested first, so buySoldier() is not even attempted before it is set. A refused
  // purchase ends here without sound or redraw.
  if (!game->tuFinished || !game->buySoldier(job)) return;
  AudioManager::playEff(PanelRow::kUpgradeSound);
  // Level 1 right after a purchase means the companion is new: its row drops the locked icon, and
  // the layout makes room for the next companion.
  if (game->soldierLv[job] == 1) {
    soldierRows[job].useLevelUpLooks();
    PanelRow::setPictureIfChanged(soldierRows[job].icon, jobIcon(job, 1));
    updatePartyNodeLayout();
  }
  updateSoldierInfo(job);
  // With the companions' bond the hero's attack counts the companions' attack: the hero's row
  // shows the stronger companion at once.
  if (game->magicLv[MAGIC_BOND] > 0) updateHeroInfo();
}

void PartyContent::heroUpgrade() {
  if (!game->buyHero()) return;
  AudioManager::playEff(PanelRow::kUpgradeSound);
  updateHeroInfo();
  // The first level-up, which the tutorial asks for, is always a single step.
  if (game->heroLv == 2) {
    // Ends the hold from inside the step, so a finger kept down from level 1 stops at 2 and has to
    // press again.
    heroPressed = false;
    heroRow.setPressedLook(false);
    repeatTimer = 0;
    repeatInterval = 0;
  }
}

void PartyContent::heroBuyBtnCallback(ke::Ref*) { heroUpgrade(); }

void PartyContent::soldierBuyBtnCallback(ke::Ref*, int job) { soldierUpgrade(job); }

void PartyContent::cantUpgrade() { AudioManager::playEff(PanelRow::kCantUpgradeSound); }

void PartyContent::cantUpgradeCallback(ke::Ref*) { cantUpgrade(); }

void PartyContent::repeatStep() {
  if (heroPressed) heroUpgrade();
  for (int j = 0; j < kJobs; ++j) {
    // A held row levels only while it is still listed (a level-up may change the layout).
    if (soldierPressed[j] && soldierRows[j].node->isVisible()) soldierUpgrade(j);
  }
  // The timer restarts from 0 and drops any excess, so a long frame buys one level and not several
  // to catch up. The interval shrinks even when a purchase was refused.
  repeatTimer = 0;
  repeatInterval = PanelRow::nextRepeatInterval(repeatInterval);
  firstStepPending = false;
}

void PartyContent::update(float dt) {
  repeatTimer += dt;
  // Steps also run with nothing held; they buy nothing, and the timer and interval they leave
  // behind are overwritten by the next onTouchBegan(). Buying before the two refreshes lets this
  // frame's rows and buttons show the coins left.
  if (repeatTimer >= repeatInterval) repeatStep();
  refreshChangedRows();
  checkCanBuy();
}

bool PartyContent::onTouchBegan(const ke::Touch& touch) {
  bool pressed = false;
  if (heroRow.levelUpPictureHit(touch)) {
    heroPressed = true;
    heroRow.setPressedLook(true);
    pressed = true;
  }
  for (int j = 0; j < kJobs; ++j) {
    if (soldierRows[j].levelUpPictureHit(touch)) {
      soldierPressed[j] = true;
      soldierRows[j].setPressedLook(true);
      pressed = true;
    }
  }
  // Every press starts the repeat afresh, however long the panel has been open: the first level
  // on this frame's update, the second 0.5 s later.
  repeatTimer = 1.0f;
  repeatInterval = 0;
  // The first repeatStep() clears this, so a short tap buys one level whether update() or
  // onTouchEnded() comes first.
  firstStepPending = pressed;
  return pressed;
}

void PartyContent::onTouchMoved(const ke::Touch& touch) {
  // Measures the straight distance from where the touch began, so a finger that wanders within 40
  // keeps its hold. Stopping also clears firstStepPending, so a quick drag that starts on the
  // picture buys nothing on release.
  if ((touch.location() - touch.startLocation()).length() > PanelRow::kHoldDragLimit) stopLongPressUpgrade();
}

void PartyContent::onTouchEnded(const ke::Touch&) {
  // A click whose release arrives in the frame of its press still buys its level.
  if (firstStepPending) repeatStep();
  stopLongPressUpgrade();
}

void PartyContent::releaseRow(InfoNode& row, bool& pressed) {
  if (!pressed) return;
  pressed = false;
  row.setPressedLook(false);
}

// Clearing the pressed flags is what stops the purchases; releaseRow() puts back the picture only
// on rows that were held.
void PartyContent::stopLongPressUpgrade() {
  repeatTimer = 0;
  repeatInterval = 0;
  firstStepPending = false;
  releaseRow(heroRow, heroPressed);
  for (int j = 0; j < kJobs; ++j) releaseRow(soldierRows[j], soldierPressed[j]);
}

bool PartyContent::isHolding() const {
  return heroPressed ||
         std::any_of(std::begin(soldierPressed), std::end(soldierPressed), [](bool p) { return p; });
}

void PartyContent::setTouchEnable(bool on) {
  // Disabling the menus covers only the menu buttons. The level-up picture is not one of their
  // items, so a hold on it has to be ended separately below.
  heroRow.menu->setEnabled(on);
  for (InfoNode& row : soldierRows) row.menu->setEnabled(on);
  // Input turned off mid-press (a cut-in, a dialog) never delivers the release: end the hold now.
  if (!on) stopLongPressUpgrade();
}
