// The main screen's header: floor progress, coins, the hero's name, heroes on the field against
// the maximum, the inventory button and the five summon buttons with their cut-ins and timers.
#include <charconv>
#include <cstdio>
#include <string>

#include "base/DataTables.h"
#include "battle/Tower.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "ui/GameScene.h"
#include "ui/MovieAdsDialog.h"
#include "ui/SleepCoinWindow.h"

namespace {

constexpr const char* kHeaderFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
constexpr const char* kSummonSound = "sounds/S282-64.mp3";
constexpr float kSummonButtonPitch = 72.0f;
constexpr float kSummonRunSeconds = 30.0f;
// The inventory adds the level of summon i's book, in whole seconds, to its running time.
constexpr int kFirstSummonTimeItem = ITEM_GRIFFIN_BOOK;
// The green grimoire shortens every cooldown.
constexpr int kCooldownItem = ITEM_GREEN_GRIMOIRE;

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

std::string GameScene::summonTimeText(float seconds) {
  const int s = static_cast<int>(seconds + 1);
  // "%02d:%02d" of minutes and seconds, without a printf every frame for every summon.
  if (s >= 0 && s < 100 * 60) {
    const int m = s / 60, r = s % 60;
    return {static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10), ':',
            static_cast<char>('0' + r / 10), static_cast<char>('0' + r % 10)};
  }
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
  return text;
}

float GameScene::summonCooldownSeconds(int summon, int cooldownItemLevel) {
  const auto divisor = static_cast<float>(1 + 0.05 * cooldownItemLevel);
  return SUMMON_COOLDOWN[summon] * (1 / divisor);
}

void GameScene::setupHeaderNode() {
  const float sh = Util::POINT_SCREEN().y;
  const ke::Vec2 b(Util::POINT_CENTER().x, sh);
  headerNode = ke::Node::create();
  headerNode->setName("headerNode");
  addChild(headerNode, Util::LAYER_UI);

  ke::Sprite* background = makeSprite("UI/bg_head.png", {0.5f, 1}, b);
  background->setName("headerBackground");
  headerNode->addChild(background, Util::LAYER_BG);

  ke::Sprite* title = makeSprite("UI/tower_head.png", {0.5f, 0.5f}, b + ke::Vec2(65, -26));
  title->setName("towerTitle");
  headerNode->addChild(title, Util::LAYER_BG + 5);
  ke::Sprite* floorMark =
      makeSprite("UI/number/number_tower_head_f.png", {1, 0}, title->position() + ke::Vec2(175, -15));
  floorMark->setName("floorMark");
  headerNode->addChild(floorMark, Util::LAYER_OBJ);

  char text[16];
  std::snprintf(text, sizeof text, "%d", TOTAL_FLOOR[game->currTower]);
  totalFloorLabel = makeDigits(text, "UI/number/number_tower_head_small.png", 16, 20);
  totalFloorLabel->setName("totalFloorLabel");
  totalFloorLabel->setAnchorPoint({1, 0});
  totalFloorLabel->setPosition(leftOf(floorMark));
  headerNode->addChild(totalFloorLabel, Util::LAYER_OBJ);
  ke::Sprite* floorSlash =
      makeSprite("UI/number/number_tower_head_slash.png", {1, 0}, leftOf(totalFloorLabel));
  floorSlash->setName("floorSlash");
  headerNode->addChild(floorSlash, Util::LAYER_OBJ);
  std::snprintf(text, sizeof text, "%d", game->currTopFloor);
  topFloorLabel = makeDigits(text, "UI/number/number_tower_head.png", 22, 28);
  topFloorLabel->setName("topFloorLabel");
  topFloorLabel->setAnchorPoint({1, 0});
  topFloorLabel->setPosition(leftOf(floorSlash));
  headerNode->addChild(topFloorLabel, Util::LAYER_OBJ);

  setupCoinDisplay(b);
  setupHeroPlate(b);

  headerMenu = ke::Menu::create();
  headerMenu->setName("headerMenu");
  headerMenu->setPosition(0, 0);
  headerNode->addChild(headerMenu, Util::LAYER_UI);
  inventoryButton = ke::ImageMenuItem::create("UI/btn_menu_off.png", "UI/btn_menu_on.png",
                                              [this](ke::MenuItem* sender) { inventoryBtnCallback(sender); });
  inventoryButton->setName("inventoryButton");
  inventoryButton->setPosition(b + ke::Vec2(280, -25));
  headerMenu->addItem(inventoryButton);
  setupSummonButtons(b);

  setupInventoryNode();
}

void GameScene::setupCoinDisplay(ke::Vec2 b) {
  ke::Sprite* icon = makeSprite("UI/coin_head.png", {0, 0}, b + ke::Vec2(-310, -42));
  icon->setName("coinIcon");
  headerNode->addChild(icon, Util::LAYER_BG + 5);
  for (int k = 0; k < 2; ++k) {
    coinLabels[k] = makeDigits("0000", "UI/number/number_coin_head.png", 24, 32);
    coinLabels[k]->setName(indexed("coinLabels", k));
    coinLabels[k]->setAnchorPoint({0, 0});
    headerNode->addChild(coinLabels[k], Util::LAYER_OBJ);
    coinDigitSprites[k] = makeSprite("UI/number/JP/number_coin_head_digit_00.png", {0, 0}, icon->position());
    coinDigitSprites[k]->setName(indexed("coinDigitSprites", k));
    headerNode->addChild(coinDigitSprites[k], Util::LAYER_OBJ);
  }
  coinLabels[0]->setPosition(icon->position() + ke::Vec2(icon->contentSize().width + 10, 0));
  coinLabels[1]->setPosition(coinLabels[0]->position());
  coinGSprite = makeSprite("UI/number/number_head_g.png", {0, 0}, coinLabels[0]->position());
  coinGSprite->setName("coinGSprite");
  headerNode->addChild(coinGSprite, Util::LAYER_OBJ);
}

void GameScene::setupHeroPlate(ke::Vec2 b) {
  ke::Sprite* plate = makeSprite("UI/bg_hero_head.png", {0, 1}, b + ke::Vec2(-320, -50));
  plate->setName("heroPlate");
  headerNode->addChild(plate, Util::LAYER_BG + 5);
  const ke::Size plateSize = plate->contentSize();

  const int nameIndex = game->topTower >= 0 && game->topTower < 6 ? game->topTower : 0;
  ke::Label* name = ke::Label::create(HERO_NAME[nameIndex], kHeaderFont, 27);
  name->setName("heroNameLabel");
  name->setAnchorPoint({0, 0.5f});
  name->setPosition(plate->position() + ke::Vec2(80, -32));
  headerNode->addChild(name, Util::LAYER_OBJ);

  maxHeroLabel = makeDigits("000", "UI/number/number_tower_head.png", 22, 28);
  maxHeroLabel->setName("maxHeroLabel");
  maxHeroLabel->setAnchorPoint({1, 0});
  maxHeroLabel->setPosition(plate->position() + ke::Vec2(plateSize.width - 10, 10 - plateSize.height));
  headerNode->addChild(maxHeroLabel, Util::LAYER_OBJ);
  heroSlashSprite = makeSprite("UI/number/number_tower_head_slash.png", {1, 0}, leftOf(maxHeroLabel));
  heroSlashSprite->setName("heroSlashSprite");
  headerNode->addChild(heroSlashSprite, Util::LAYER_OBJ);
  heroCountLabel = makeDigits("000", "UI/number/number_tower_head.png", 22, 28);
  heroCountLabel->setName("heroCountLabel");
  heroCountLabel->setAnchorPoint({1, 0});
  heroCountLabel->setPosition(leftOf(heroSlashSprite));
  headerNode->addChild(heroCountLabel, Util::LAYER_OBJ);
}

void GameScene::setupSummonButtons(ke::Vec2 b) {
  char off[64], on[64], lock[64];
  for (int i = 0; i < kSummonCount; ++i) {
    std::snprintf(off, sizeof off, "UI/btn_summon_%02d_off.png", i);
    std::snprintf(on, sizeof on, "UI/btn_summon_%02d_on.png", i);
    std::snprintf(lock, sizeof lock, "UI/btn_summon_%02d_lock.png", i);
    const ke::Vec2 at = b + ke::Vec2(320 - kSummonButtonPitch * static_cast<float>(i), -50);

    ke::MenuItem* button =
        ke::ImageMenuItem::create(off, on, [this, i](ke::MenuItem* sender) { summonBtnCallback(sender, i); });
    button->setName(indexed("summonButtons", i));
    button->setAnchorPoint({1, 1});
    button->setPosition(at);
    button->setVisible(false);
    headerMenu->addItem(button);
    summonButtons[i] = button;

    summonLockSprites[i] = makeSprite(lock, {1, 1}, at);
    summonLockSprites[i]->setName(indexed("summonLockSprites", i));
    headerNode->addChild(summonLockSprites[i], Util::LAYER_UI);
    summonActiveSprites[i] = makeSprite(on, {1, 1}, at);
    summonActiveSprites[i]->setName(indexed("summonActiveSprites", i));
    summonActiveSprites[i]->setVisible(false);
    headerNode->addChild(summonActiveSprites[i], Util::LAYER_UI);

    const ke::Size size = button->contentSize();
    summonTimeLabels[i] =
        makeDigits("00:00", "UI/number/number_summon_gray.png", kSummonDigitWidth, kSummonDigitHeight);
    summonTimeLabels[i]->setName(indexed("summonTimeLabels", i));
    summonTimeLabels[i]->setAnchorPoint({0.5f, 0});
    summonTimeLabels[i]->setPosition(at + ke::Vec2(-size.width / 2, 8 - size.height));
    summonTimeLabels[i]->setVisible(false);
    headerNode->addChild(summonTimeLabels[i], Util::LAYER_UI + 10);
  }
}

void GameScene::updateHeaderNode() {
  for (int i = 0; i < kSummonCount; ++i) updateSummonButton(i);

  topFloorLabel->setString(std::to_string(game->currTopFloor));

  if (!coinsShown || !(shownCoins == game->currCoin)) {
    game->setTrillionImg(coinLabels, coinDigitSprites, coinDigitImage, 2, game->currCoin, true, coinGSprite);
    coinsShown = true;
    shownCoins = game->currCoin;
  }

  maxHeroLabel->setString(std::to_string(game->maxHero));
  heroSlashSprite->setPosition(leftOf(maxHeroLabel));
  heroCountLabel->setString(std::to_string(static_cast<int>(tower->heroes.size())));
  heroCountLabel->setPosition(leftOf(heroSlashSprite));
}

void GameScene::updateSummonButton(int i) {
  const int level = game->summonLv[i];
  const float cooldown = game->summonCooldown[i];
  const float running = game->summonActive[i];
  summonButtons[i]->setVisible(cooldown <= 0 && running <= 0 && level > 0);
  summonLockSprites[i]->setVisible(cooldown > 0 || level <= 0);
  summonActiveSprites[i]->setVisible(running > 0 && level > 0);

  ke::AtlasLabel* label = summonTimeLabels[i];
  if (cooldown > 0 && running <= 0) {
    label->setString(summonTimeText(cooldown));
    label->setVisible(true);
  } else if (running > 0 && level > 0) {
    label->setString(summonTimeText(running));
    label->setVisible(true);
  } else {
    label->setVisible(false);
  }
}

void GameScene::summonBtnCallback(ke::MenuItem* sender, int summon) {
  (void)sender;
  if (summon < 0 || summon >= kSummonCount) return;
  if (game->summonLv[summon] <= 0 || game->summonCooldown[summon] > 0) return;
  if (AudioManager::loadSoundSettings()) AudioManager::playEff(kSummonSound);

  ke::Sprite* cutin = cutinSprites[summon];
  const float sw = Util::POINT_SCREEN().x, y = cutin->positionY();
  const float width = cutin->contentSize().width;
  cutin->runAction(
      ke::Sequence::create(ke::EaseOut::create(ke::MoveTo::create(0.8f, {Util::POINT_CENTER().x, y}), 9),
                           ke::MoveTo::create(0.2f, {-width / 2, y}), ke::Place::create({sw + width, y}),
                           ke::CallFunc::create([this, summon] { activateSummonEffect(summon); })));
  setTouchEnable(false);
}

void GameScene::activateSummonEffect(int summon) {
  // The cut-in turned input off; a window that opened meanwhile (the sleep coins, the movie dialog,
  // the clear) keeps it off.
  const bool windowUp = isClearing || game->towerCleared || game->resetPending ||
                        (sleepCoinWindow_ && sleepCoinWindow_->isShown()) ||
                        (movieAdsDialog && movieAdsDialog->isVisible());
  if (!windowUp) setTouchEnable(true);
  game->summonCooldown[summon] = summonCooldownSeconds(summon, game->itemLv[kCooldownItem]);
  game->summonActive[summon] =
      kSummonRunSeconds + static_cast<float>(game->itemLv[kFirstSummonTimeItem + summon]);
  game->updateArmyValue();
  game->updateMaxHero();
}
