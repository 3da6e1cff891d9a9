/*
 * Builds the strip at the top of the main screen once, then keeps it in step with the Game object
 * it points to. create() runs setup(), which places everything relative to the top centre of the
 * screen, and many elements are anchored at their right edge and chained leftwards from their
 * neighbour. refresh() then compares the game's numbers with the last ones shown and rewrites a
 * label only on a difference, while the summons' visibility is set on each call. The Game is held
 * as a plain pointer, so it must outlive the header.
 */
#include "ui/GameSceneHeader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "base/DataTables.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "ui/GameScene.h"

namespace {

constexpr const char* kHeaderFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
constexpr const char* kCoinUnitPrefix = "UI/number/JP/number_coin_head_digit";
// Distance between the right edges of two neighbouring summon buttons.
constexpr float kSummonButtonPitch = 72.0f;

// Digit strips start at ',' so they hold ",-./0123456789:".
ke::AtlasLabel* makeDigits(const char* text, const char* strip, int glyphWidth, int glyphHeight) {
  ke::AtlasLabel* label = ke::AtlasLabel::create(text, strip, glyphWidth, glyphHeight, ',');
  label->setFilter(ke::TextureFilter::Nearest);
  return label;
}

ke::Sprite* makeSprite(const std::string& path, ke::Vec2 anchor, ke::Vec2 at) {
  ke::Sprite* sprite = ke::Sprite::create(path);
  sprite->setAnchorPoint(anchor);
  sprite->setPosition(at);
  return sprite;
}

// X's place minus its width: where an element anchored at its right edge goes to sit left of X.
ke::Vec2 leftOf(const ke::Node* node) { return node->position() - ke::Vec2(node->contentSize().width, 0); }

std::string indexed(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

}  // namespace

// Returns null when the game is null. `onInventory` is moved along because a single button takes
// it; `onSummon` stays a reference because every summon button makes its own copy.
GameSceneHeader* GameSceneHeader::create(Game* game, std::function<void(ke::MenuItem*)> onInventory,
                                         const std::function<void(ke::MenuItem*, int)>& onSummon) {
  auto* header = ke::createNode<GameSceneHeader>();
  if (header && !header->setup(game, std::move(onInventory), onSummon)) return nullptr;
  return header;
}

bool GameSceneHeader::setup(Game* game, std::function<void(ke::MenuItem*)> onInventory,
                            const std::function<void(ke::MenuItem*, int)>& onSummon) {
  if (!game) return false;
  game_ = game;
  const float sh = Util::POINT_SCREEN().y;
  // Top centre of the screen. Offsets with a negative y go down from the top edge.
  const ke::Vec2 b(Util::POINT_CENTER().x, sh);
  setName("headerNode");

  ke::Sprite* background = makeSprite("UI/bg_head.png", {0.5f, 1}, b);
  background->setName("headerBackground");
  addChild(background, Util::LAYER_BG);

  ke::Sprite* title = makeSprite("UI/tower_head.png", {0.5f, 0.5f}, b + ke::Vec2(65, -26));
  title->setName("towerTitle");
  addChild(title, Util::LAYER_BG + 5);
  // The floor row is built from right to left: mark, total, slash, reached floor. Each is anchored
  // at its bottom right, so leftOf() gives the next one's place: a mark 30 wide at x = 500 puts
  // the total's right edge at 470.
  ke::Sprite* floorMark =
      makeSprite("UI/number/number_tower_head_f.png", {1, 0}, title->position() + ke::Vec2(175, -15));
  floorMark->setName("floorMark");
  addChild(floorMark, Util::LAYER_OBJ);

  char text[16];
  // The total is written only here, not in refresh(), so it belongs to the tower current at setup.
  // currTower must be a valid index into TOTAL_FLOOR.
  std::snprintf(text, sizeof text, "%d", TOTAL_FLOOR[game_->currTower]);
  totalFloorLabel_ = makeDigits(text, "UI/number/number_tower_head_small.png", 16, 20);
  totalFloorLabel_->setName("totalFloorLabel");
  totalFloorLabel_->setAnchorPoint({1, 0});
  totalFloorLabel_->setPosition(leftOf(floorMark));
  addChild(totalFloorLabel_, Util::LAYER_OBJ);
  ke::Sprite* floorSlash =
      makeSprite("UI/number/number_tower_head_slash.png", {1, 0}, leftOf(totalFloorLabel_));
  floorSlash->setName("floorSlash");
  addChild(floorSlash, Util::LAYER_OBJ);
  std::snprintf(text, sizeof text, "%d", game_->currTopFloor);
  topFloorLabel_ = makeDigits(text, "UI/number/number_tower_head.png", 22, 28);
  topFloorLabel_->setName("topFloorLabel");
  topFloorLabel_->setAnchorPoint({1, 0});
  // Last in the chain: nothing is placed from this label, so refresh() can change its text without
  // moving a neighbour.
  topFloorLabel_->setPosition(leftOf(floorSlash));
  addChild(topFloorLabel_, Util::LAYER_OBJ);

  setupCoinDisplay(b);
  setupHeroPlate(b);

  menu_ = ke::Menu::create();
  menu_->setName("headerMenu");
  // With the menu at the origin, button positions use the same coordinates as the header's own
  // children, so a summon's button and its two pictures land on one spot.
  menu_->setPosition(0, 0);
  addChild(menu_, Util::LAYER_UI);
  inventoryButton_ =
      ke::ImageMenuItem::create("UI/btn_menu_off.png", "UI/btn_menu_on.png", std::move(onInventory));
  inventoryButton_->setName("inventoryButton");
  inventoryButton_->setPosition(b + ke::Vec2(280, -25));
  menu_->addItem(inventoryButton_);
  // Needs menu_, which the summon buttons are added to.
  setupSummonButtons(b, onSummon);
  return true;
}

void GameSceneHeader::setupCoinDisplay(ke::Vec2 b) {
  ke::Sprite* icon = makeSprite("UI/coin_head.png", {0, 0}, b + ke::Vec2(-310, -42));
  icon->setName("coinIcon");
  addChild(icon, Util::LAYER_BG + 5);
  for (int k = 0; k < 2; ++k) {
    // Text and pictures are placeholders. The first refresh() replaces them through
    // setTrillionImg, since coinsShown_ starts false.
    coinLabels_[k] = makeDigits("0000", "UI/number/number_coin_head.png", 24, 32);
    coinLabels_[k]->setName(indexed("coinLabels", k));
    coinLabels_[k]->setAnchorPoint({0, 0});
    addChild(coinLabels_[k], Util::LAYER_OBJ);
    coinDigitSprites_[k] = makeSprite("UI/number/JP/number_coin_head_digit_00.png", {0, 0}, icon->position());
    coinDigitSprites_[k]->setName(indexed("coinDigitSprites", k));
    addChild(coinDigitSprites_[k], Util::LAYER_OBJ);
  }
  coinLabels_[0]->setPosition(icon->position() + ke::Vec2(icon->contentSize().width + 10, 0));
  coinLabels_[1]->setPosition(coinLabels_[0]->position());
  coinGSprite_ = makeSprite("UI/number/number_head_g.png", {0, 0}, coinLabels_[0]->position());
  coinGSprite_->setName("coinGSprite");
  addChild(coinGSprite_, Util::LAYER_OBJ);
}

void GameSceneHeader::setupHeroPlate(ke::Vec2 b) {
  ke::Sprite* plate = makeSprite("UI/bg_hero_head.png", {0, 1}, b + ke::Vec2(-320, -50));
  plate->setName("heroPlate");
  addChild(plate, Util::LAYER_BG + 5);
  const ke::Size plateSize = plate->contentSize();

  // A topTower outside 0 to 5 falls back to the first name, so -1 and 6 both read entry 0. The
  // name is set once and refresh() leaves it alone.
  const int nameIndex = game_->topTower >= 0 && game_->topTower < 6 ? game_->topTower : 0;
  ke::Label* name = ke::Label::create(HERO_NAME[nameIndex], kHeaderFont, 27);
  name->setName("heroNameLabel");
  name->setAnchorPoint({0, 0.5f});
  name->setPosition(plate->position() + ke::Vec2(80, -32));
  addChild(name, Util::LAYER_OBJ);

  maxHeroLabel_ = makeDigits("000", "UI/number/number_tower_head.png", 22, 28);
  maxHeroLabel_->setName("maxHeroLabel");
  maxHeroLabel_->setAnchorPoint({1, 0});
  // The plate hangs from its top left corner, so its bottom is at y minus height. The label's
  // bottom right corner ends 10 inside both edges: for a plate of 200 x 80 the offset is (190,
  // -70).
  maxHeroLabel_->setPosition(plate->position() + ke::Vec2(plateSize.width - 10, 10 - plateSize.height));
  addChild(maxHeroLabel_, Util::LAYER_OBJ);
  heroSlashSprite_ = makeSprite("UI/number/number_tower_head_slash.png", {1, 0}, leftOf(maxHeroLabel_));
  heroSlashSprite_->setName("heroSlashSprite");
  addChild(heroSlashSprite_, Util::LAYER_OBJ);
  heroCountLabel_ = makeDigits("000", "UI/number/number_tower_head.png", 22, 28);
  heroCountLabel_->setName("heroCountLabel");
  heroCountLabel_->setAnchorPoint({1, 0});
  heroCountLabel_->setPosition(leftOf(heroSlashSprite_));
  addChild(heroCountLabel_, Util::LAYER_OBJ);
}

// Stacks four nodes per summon: the button, its lock, its running picture and a timer.
// updateSummonButton() later picks which of them are visible.
void GameSceneHeader::setupSummonButtons(ke::Vec2 b,
                                         const std::function<void(ke::MenuItem*, int)>& onSummon) {
  char off[64], on[64], lock[64];
  for (int i = 0; i < kSummonCount; ++i) {
    std::snprintf(off, sizeof off, "UI/btn_summon_%02d_off.png", i);
    std::snprintf(on, sizeof on, "UI/btn_summon_%02d_on.png", i);
    std::snprintf(lock, sizeof lock, "UI/btn_summon_%02d_lock.png", i);
    // Summon 0 is rightmost, at 320 from the centre; the next are at 248, 176, 104 and 32.
    const ke::Vec2 at = b + ke::Vec2(320 - kSummonButtonPitch * static_cast<float>(i), -50);

    // The lambda captures copies of `onSummon` and the index, because the button outlives this
    // call and the reference passed to it.
    ke::MenuItem* button =
        ke::ImageMenuItem::create(off, on, [onSummon, i](ke::MenuItem* sender) { onSummon(sender, i); });
    button->setName(indexed("summonButtons", i));
    button->setAnchorPoint({1, 1});
    button->setPosition(at);
    button->setVisible(false);
    menu_->addItem(button);
    summonButtons_[i] = button;

    summonLockSprites_[i] = makeSprite(lock, {1, 1}, at);
    summonLockSprites_[i]->setName(indexed("summonLockSprites", i));
    addChild(summonLockSprites_[i], Util::LAYER_UI);
    summonActiveSprites_[i] = makeSprite(on, {1, 1}, at);
    summonActiveSprites_[i]->setName(indexed("summonActiveSprites", i));
    summonActiveSprites_[i]->setVisible(false);
    addChild(summonActiveSprites_[i], Util::LAYER_UI);

    const ke::Size size = button->contentSize();
    summonTimeLabels_[i] = makeDigits("00:00", "UI/number/number_summon_gray.png",
                                      GameScene::kSummonDigitWidth, GameScene::kSummonDigitHeight);
    summonTimeLabels_[i]->setName(indexed("summonTimeLabels", i));
    summonTimeLabels_[i]->setAnchorPoint({0.5f, 0});
    // `at` is the button's top right corner, so half a width left is its middle. The timer's
    // bottom sits 8 above the button's: for a 70 x 90 button the offset is (-35, -82).
    summonTimeLabels_[i]->setPosition(at + ke::Vec2(-size.width / 2, 8 - size.height));
    summonTimeLabels_[i]->setVisible(false);
    addChild(summonTimeLabels_[i], Util::LAYER_UI + 10);
  }
}

// The hero numbers come last because that part returns early when nothing changed; code placed
// after it would be skipped on most such calls.
void GameSceneHeader::refresh(int heroesOnField) {
  for (int i = 0; i < kSummonCount; ++i) updateSummonButton(i);

  if (game_->currTopFloor != shownTopFloor_) {
    shownTopFloor_ = game_->currTopFloor;
    topFloorLabel_->setString(std::to_string(shownTopFloor_));
  }

  // The flag forces the first layout: a default shownCoins_ could already equal the player's
  // coins, and the placeholders would stay.
  if (!coinsShown_ || !(shownCoins_ == game_->currCoin)) {
    game_->setTrillionImg(coinLabels_, coinDigitSprites_, kCoinUnitPrefix, 2, game_->currCoin, true,
                          coinGSprite_);
    coinsShown_ = true;
    shownCoins_ = game_->currCoin;
  }

  if (game_->maxHero == shownMaxHero_ && heroesOnField == shownHeroes_) return;
  shownMaxHero_ = game_->maxHero;
  shownHeroes_ = heroesOnField;
  maxHeroLabel_->setString(std::to_string(shownMaxHero_));
  // The order counts: the slash is placed from the new width of the maximum, then the count from
  // the slash. When the maximum goes from 9 to 10, both move left by the extra digit.
  heroSlashSprite_->setPosition(leftOf(maxHeroLabel_));
  heroCountLabel_->setString(std::to_string(shownHeroes_));
  heroCountLabel_->setPosition(leftOf(heroSlashSprite_));
}

// Level 0 shows only the lock, plus the timer during a cooldown. With a level, a cooldown shows
// lock and timer, a running summon its picture and timer, and neither shows the button. If both
// times are above 0, lock and picture are both visible and the timer counts the running time.
void GameSceneHeader::updateSummonButton(int i) {
  const int level = game_->summonLv[i];
  const float cooldown = game_->summonCooldown[i];
  const float running = game_->summonActive[i];
  summonButtons_[i]->setVisible(cooldown <= 0 && running <= 0 && level > 0);
  summonLockSprites_[i]->setVisible(cooldown > 0 || level <= 0);
  summonActiveSprites_[i]->setVisible(running > 0 && level > 0);

  ke::AtlasLabel* label = summonTimeLabels_[i];
  // Negative means no timer; the times taken below are always above 0.
  float seconds = -1;
  if (cooldown > 0 && running <= 0) {
    seconds = cooldown;
  } else if (running > 0 && level > 0) {
    seconds = running;
  }
  label->setVisible(seconds >= 0);
  // The remembered second stays valid while hidden, because the label's text is not touched
  // either.
  if (seconds < 0) return;
  // The text shows whole seconds (rounded up): a frame within the same second changes nothing.
  const int whole = static_cast<int>(std::min(seconds + 1, 1e9f));
  // 4.2 and 4.9 both give 5 and stop here; 3.9 gives 4 and rewrites the text. The cap at 1e9 keeps
  // the cast within int's range.
  if (whole == shownSummonSeconds_[i]) return;
  shownSummonSeconds_[i] = whole;
  label->setString(GameScene::summonTimeText(seconds));
}

// Affects input only; refresh() goes on updating pictures and timers.
void GameSceneHeader::setMenuEnabled(bool on) { menu_->setEnabled(on); }

bool GameSceneHeader::isMenuEnabled() const { return menu_->isEnabled(); }
