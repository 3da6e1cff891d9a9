// The magic shop: effect texts by level, unlock rules, buying and holding (saved at once, the
// army values recomputed once a hold ends), and the reset magic.
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "base/DataTables.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "persistence/DataManager.h"
#include "scenes/SelectScene.h"
#include "ui/ShopContent.h"
#include "widgets/CustomLabel.h"

namespace {

// Checks the magic shop from three sides: the static text functions against tables, the rows'
// widgets against the game's state, and taps and holds against both the game and the store. A
// panel test writes levels straight into the shared game, calls updateGameValue so that prices and
// unlocks follow, sets the coins and only then opens the shop. A purchase is confirmed by reading
// the store back through savedInt, whose fallback of -99 stands for a key that was never written.
// The tests of the reset magic start from a game far along, so that each value it clears or keeps
// can be told from a fresh one.
int savedInt(const std::string& key, int fallback = -99) {
  return DataManager::loadData(key.c_str(), fallback);
}

// A button's position is relative to its row, while a tap needs a point on the screen. The result
// holds only for the present scroll position, so take it after bringIntoView.
ke::Vec2 onScreen(const PanelRow& row, ke::Node* n) { return row.node->convertToWorldSpace(n->position()); }

// These functions need neither a game nor an open shop. The first step is often larger than the
// later ones, which is why level 0 has its own cases: magic 3 goes from 0% to 10%, then from 10%
// to 12%.
TEST(ShopEffectTexts, MagicsNowAndNextByLevel) {
  struct Case {
    int magic, level;
    const char *now, *next;
  } cases[] = {
      {0, 0, "5", "7"},       {0, 3, "11", "13"},     {1, 0, "1层", "11层"}, {1, 1, "11层", "21层"},
      {2, 0, "0%", "3%"},     {2, 4, "6%", "7%"},     {3, 0, "0%", "10%"},   {3, 1, "10%", "12%"},
      {4, 0, "2.0%", "4.0%"}, {4, 3, "5.0%", "5.5%"}, {5, 0, "0%", "3%"},    {5, 2, "4%", "5%"},
      {6, 0, "130%", "135%"}, {6, 2, "137%", "139%"}, {7, 0, "0%", "3%"},    {7, 2, "4%", "5%"},
      {8, 0, "0%", "10%"},    {8, 1, "10%", "12%"},   {9, 0, "0%", "10%"},   {9, 3, "20%", "25%"},
      {10, 0, "2%", "10%"},   {10, 2, "60%", "110%"}, {11, 0, "0%", "2%"},   {11, 5, "6%", "7%"},
  };
  for (const Case& c : cases) {
    const ShopContent::EffectTexts t = ShopContent::magicEffectTexts(c.magic, c.level);
    EXPECT_EQ(t.now, c.now) << "magic " << c.magic << " level " << c.level;
    EXPECT_EQ(t.next, c.next) << "magic " << c.magic << " level " << c.level;
  }
}

// Items multiply the summon's own effect, the next level's text included. Summon 1 at level 1 with
// two items shows 100% * 1.2 = 120% now and 110% * 1.2 = 132% next; summon 2 at level 0 with one
// item promises 40% * 1.05 = 42%.
TEST(ShopEffectTexts, SummonsNowAndNextByLevelAndItems) {
  struct Case {
    int summon, level, items;
    const char *now, *next;
  } cases[] = {
      {0, 0, 0, "0%\n0%", "30%\n50%"}, {0, 2, 0, "33%\n60%", "36%\n70%"},
      {1, 0, 0, "0%", "100%"},         {1, 1, 2, "120%", "132%"},  // 10% more per item
      {2, 0, 0, "0%", "40%"},          {2, 0, 1, "0%", "42%"},     // 5% more per item
      {2, 3, 0, "46%", "49%"},         {3, 1, 0, "50\n10/秒", "51\n11/秒"},
      {4, 0, 0, "0%", "20%"},          {4, 3, 0, "30%", "35%"},
  };
  for (const Case& c : cases) {
    const ShopContent::EffectTexts t = ShopContent::summonEffectTexts(c.summon, c.level, c.items);
    EXPECT_EQ(t.now, c.now) << "summon " << c.summon << " level " << c.level << " items " << c.items;
    EXPECT_EQ(t.next, c.next) << "summon " << c.summon << " level " << c.level << " items " << c.items;
  }
}

TEST_F(PanelTest, AFreshShopHidesWhatIsNotYetReachable) {
  // With this many coins no price is out of reach, so a locked button below can only come from an
  // unlock rule. The amount is given as a string because it is too large for a 64-bit integer.
  game().currCoin = TrillionNumber(std::string("100000000000000000000"));
  ShopContent& shop = openShop();
  EXPECT_EQ(shop.magicRows[0].nameLabel->getString(), MAGIC_NAME[0] + "   [Lv.0]");
  EXPECT_TRUE(shop.magicRows[0].buyButton->isVisible());
  // Magics 1 and 2 wait for the one before them, summons 1-4 likewise.
  for (int i : {1, 2}) {
    EXPECT_EQ(shop.magicRows[i].nameLabel->getString(), "?????") << i;
    EXPECT_FALSE(shop.magicRows[i].descLabel->isVisible()) << i;
    EXPECT_FALSE(shop.magicRows[i].effectNowLabel->isVisible()) << i;
    EXPECT_TRUE(shop.magicRows[i].buyLockButton->isVisible()) << "coins do not open it: " << i;
  }
  for (int i = 1; i < 5; ++i) EXPECT_EQ(shop.summonRows[i].nameLabel->getString(), "?????") << i;
  // A hidden row's icon, whose picture carries the name, is a dark silhouette; a shown row's is not.
  for (const ShopContent::InfoNode* row : {&shop.magicRows[1], &shop.summonRows[1], &shop.summonRows[4]})
    EXPECT_LT(row->icon->color().r + row->icon->color().g + row->icon->color().b, 200)
        << "a ????? row's icon";
  for (const ShopContent::InfoNode* row : {&shop.magicRows[0], &shop.summonRows[0]})
    EXPECT_EQ(row->icon->color(), ke::Color3B::white());
  // Summon 0 shows its requirement in red until the hero reaches level 30.
  const ShopContent::InfoNode& griffin = shop.summonRows[0];
  EXPECT_EQ(griffin.nameLabel->getString(), SUMMON_NAME[0] + "   [Lv.0]");
  EXPECT_TRUE(griffin.requirementLabel->isVisible());
  EXPECT_EQ(griffin.requirementLabel->string(), "＊勇者 lv30以上");
  EXPECT_EQ(griffin.requirementLabel->color(), ke::Color3B(255, 0, 0));
  EXPECT_TRUE(griffin.buyLockButton->isVisible());
  EXPECT_EQ(griffin.effectNextLabel->getString(), "30%\n50%");
  // The reset magic has no level and no effect.
  const ShopContent::InfoNode& reset = shop.magicRows[RESET_MAGIC];
  EXPECT_EQ(reset.nameLabel->getString(), MAGIC_NAME[RESET_MAGIC]);
  EXPECT_FALSE(reset.arrow->isVisible());
  EXPECT_FALSE(reset.effectNowLabel->isVisible());
  EXPECT_TRUE(reset.buyButton->isVisible());
  // The locked buy button is the shop's own ("购买"), not the party's ("雇佣").
  EXPECT_EQ(shop.magicRows[1].buyLockButton->normalImage()->picturePath(), "UI/shop/btn_buy_off_lock.png");
  // The path only names the picture; a width above zero shows that the button has something to
  // draw.
  EXPECT_GT(shop.magicRows[1].buyLockButton->normalImage()->contentSize().width, 0);
}

// Shown and open are separate states. A row is shown once the one before it has a level, and it
// can be bought only when its own requirement is met too. The save point's requirement moves with
// its level, 21 + 10 * level: floor 21 opens level 0, but at level 1 the same floor falls short of
// 31.
TEST_F(PanelTest, UnlockRulesFollowTheGame) {
  struct Case {
    const char* what;
    int magic0, magic1, topFloor, heroLv, summon0;
    bool magic1Shown, magic1Open, magic2Shown;
    const char* magic1Requirement;
    bool summon0Open, summon1Shown;
  } cases[] = {
      {"fresh", 0, 0, 1, 1, 0, false, false, false, "＊最上层21以上", false, false},
      {"magic 0 bought, floor 20", 1, 0, 20, 1, 0, true, false, false, "＊最上层21以上", false, false},
      {"floor 21", 1, 0, 21, 1, 0, true, true, false, "＊最上层21以上", false, false},
      {"save point at 11", 1, 1, 21, 1, 0, true, false, true, "＊最上层31以上", false, false},
      {"floor 31", 1, 1, 31, 1, 0, true, true, true, "＊最上层31以上", false, false},
      {"hero 29", 0, 0, 1, 29, 0, false, false, false, "＊最上层21以上", false, false},
      {"hero 30", 0, 0, 1, 30, 0, false, false, false, "＊最上层21以上", true, false},
      {"griffin bought", 0, 0, 1, 30, 1, false, false, false, "＊最上层21以上", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game().magicLv[0] = c.magic0;
    game().magicLv[1] = c.magic1;
    game().currTopFloor = c.topFloor;
    game().heroLv = c.heroLv;
    game().summonLv[0] = c.summon0;
    // The levels above were written directly, so the derived values must be recomputed before the
    // shop is built from them.
    game().updateGameValue();
    game().currCoin = TrillionNumber(std::string("100000000000000000000"));
    ShopContent& shop = openShop();
    EXPECT_EQ(shop.magicShown[1], c.magic1Shown);
    EXPECT_EQ(shop.magicUnlocked[1], c.magic1Open);
    EXPECT_EQ(shop.magicShown[2], c.magic2Shown);
    EXPECT_EQ(shop.summonUnlocked[0], c.summon0Open);
    EXPECT_EQ(shop.summonShown[1], c.summon1Shown);
    const ShopContent::InfoNode& savePoint = shop.magicRows[1];
    EXPECT_EQ(savePoint.requirementLabel->string(), c.magic1Requirement);
    // The requirement is visible only in the state between, shown but not yet open. Its text is
    // kept right even while hidden, as in the fresh case, which is why the string is checked in
    // every case.
    EXPECT_EQ(savePoint.requirementLabel->isVisible(), c.magic1Shown && !c.magic1Open);
    // With coins to spare, only an open row can be bought.
    const bool canBuy = c.magic1Shown && c.magic1Open;
    // Either button counts as an offer: a row at level 0 is bought with buyButton, one that has a
    // level with levelUpSprite.
    EXPECT_EQ(savePoint.buyButton->isVisible() || savePoint.levelUpSprite->isVisible(), canBuy);
    EXPECT_EQ(shop.summonRows[0].buyButton->isVisible() || shop.summonRows[0].levelUpSprite->isVisible(),
              c.summon0Open);
    if (c.magic1 == 1) {
      EXPECT_EQ(savePoint.effectNowLabel->getString(), "11层");
      EXPECT_EQ(savePoint.effectNextLabel->getString(), "21层");
    }
    // Each case opens a shop of its own, so the runner is reset before the next one.
    ke::context().runner().reset();
  }
}

TEST_F(PanelTest, BuyingMagicsAndSummonsSavesThemAndTheirEffects) {
  // Hero level 30 opens summon 0, and floor 30 lies past the 21 that the save point asks for at
  // level 0.
  game().heroLv = 30;
  game().currTopFloor = 30;
  game().updateGameValue();
  // The four purchases below cost exactly this sum, so the balance must end at 0; a wrong price
  // would leave coins over or block a later purchase.
  game().currCoin = TrillionNumber(300 + 20000 + 1110 + 23000);
  ShopContent& shop = openShop();

  // Scrolls the row into view and runs a frame before choosing, so that the buttons' visibility
  // matches the present coins and level. The cast gives both arms of the conditional one type, as
  // the two members are pointers to different classes.
  auto buy = [&](const ShopContent::InfoNode& row) {
    bringIntoView(row);
    step();
    ke::Node* button = row.buyButton->isVisible() ? static_cast<ke::Node*>(row.buyButton) : row.levelUpSprite;
    tap(onScreen(row, button));
  };
  buy(shop.magicRows[0]);
  EXPECT_EQ(game().magicLv[0], 1);
  EXPECT_EQ(savedInt(DataManager::indexedKey(MAGIC_LV_KEY, 0)), 1);
  EXPECT_EQ(game().magicPrice[0], TrillionNumber(1110));
  // The purchase takes effect at once: the limit goes from 5 to 7, the same number the row now
  // shows as its present effect.
  EXPECT_EQ(game().maxHero, 7);
  EXPECT_EQ(shop.magicRows[0].effectNowLabel->getString(), "7");
  EXPECT_EQ(shop.magicRows[0].effectNextLabel->getString(), "9");
  EXPECT_EQ(shop.magicRows[0].nameLabel->getString(), MAGIC_NAME[0] + "   [Lv.1]");

  buy(shop.magicRows[0]);  // level 2, by the level-up picture
  EXPECT_EQ(game().magicLv[0], 2);
  EXPECT_EQ(game().maxHero, 9);

  buy(shop.summonRows[0]);
  EXPECT_EQ(game().summonLv[0], 1);
  EXPECT_EQ(savedInt(DataManager::indexedKey(SUMMON_LV_KEY, 0)), 1);
  EXPECT_EQ(game().summonPrice[0], TrillionNumber(48000));

  buy(shop.magicRows[1]);
  EXPECT_EQ(game().magicLv[1], 1);
  // The starting floor is 10 * level + 1, so level 1 gives 11.
  EXPECT_EQ(game().birthFloor, 11);
  EXPECT_EQ(game().currCoin, TrillionNumber(0));
  EXPECT_EQ(DataManager::loadData(CURR_COIN_KEY, "missing"), "0");
  // After the reload the levels can only be right if each purchase had reached the store.
  reload();
  EXPECT_EQ(game().magicLv[0], 2);
  EXPECT_EQ(game().magicLv[1], 1);
  EXPECT_EQ(game().summonLv[0], 1);
}

// The open shop keeps the texts it made, so each must follow whatever changes behind it without a
// purchase in the shop: a level bought or loaded elsewhere, an item from a chest, coins, a price.
TEST_F(PanelTest, AnOpenShopFollowsValuesChangedBehindIt) {
  // These values meet every requirement in the cases, the highest being floor 41 at save point
  // level 2. Magic 0 at level 1 keeps the save point's row shown, so its name is never the
  // question marks.
  game().heroLv = 30;
  game().currTopFloor = 50;
  game().magicLv[0] = 1;
  game().updateGameValue();
  game().currCoin = TrillionNumber(0);
  ShopContent& shop = openShop();
  const ShopContent::InfoNode& griffin = shop.summonRows[0];
  const ShopContent::InfoNode& savePoint = shop.magicRows[1];
  struct Case {
    const char* what;
    int griffinLevel, griffinItems, savePointLevel;
    const char* coins;
    const char* savePointRequirement;
  } cases[] = {
      {"as opened", 0, 0, 0, "0", "＊最上层21以上"},
      {"levels raised elsewhere", 3, 0, 2, "0", "＊最上层41以上"},
      {"an item from a chest", 3, 2, 2, "0", "＊最上层41以上"},
      {"a game loaded with less", 0, 2, 0, "0", "＊最上层21以上"},
      {"coins to buy everything", 0, 2, 0, "100000000000000000000", "＊最上层21以上"},
      {"the coins spent again", 0, 2, 0, "0", "＊最上层21以上"},
  };
  // The cases run in order on the one open shop, so each starts from the texts the case before it
  // left behind. That is what would expose a text that is kept too long; reopening the shop for
  // each case would hide it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game().summonLv[0] = c.griffinLevel;
    // This item's level is the item count that summon 0's effect texts depend on.
    game().itemLv[18] = c.griffinItems;
    game().magicLv[1] = c.savePointLevel;
    game().updateGameValue();
    game().currCoin = TrillionNumber(std::string(c.coins));
    step();
    EXPECT_EQ(griffin.nameLabel->getString(),
              SUMMON_NAME[0] + "   [Lv." + std::to_string(c.griffinLevel) + "]");
    // The expected texts come from the function that the tables above check, so this part tests
    // only whether the open row keeps up.
    const ShopContent::EffectTexts texts = ShopContent::summonEffectTexts(0, c.griffinLevel, c.griffinItems);
    EXPECT_EQ(griffin.effectNowLabel->getString(), texts.now);
    EXPECT_EQ(griffin.effectNextLabel->getString(), texts.next);
    const TrillionNumber& price = game().summonPrice[0];
    // The first price label carries only the number in the price's largest unit.
    EXPECT_EQ(griffin.priceLabels[0]->string(),
              std::to_string(price.getUnitValue(price.getMaxUnitNameIndex())));
    // The hero stays at level 30 throughout, so the coins alone decide whether summon 0 is
    // offered.
    EXPECT_EQ(griffin.buyButton->isVisible() || griffin.levelUpSprite->isVisible(), game().currCoin >= price);
    EXPECT_EQ(savePoint.nameLabel->getString(),
              MAGIC_NAME[1] + "   [Lv." + std::to_string(c.savePointLevel) + "]");
    EXPECT_EQ(savePoint.requirementLabel->string(), c.savePointRequirement);
  }
}

TEST_F(PanelTest, AHeldMagicStopsWhenCoinsRunOutAndRecomputesTheArmyOnceAtTheEnd) {
  game().magicLv[9] = 1;
  game().heroLv = 20;
  game().updateGameValue();
  TrillionNumber three;
  TrillionNumber price = game().magicPrice[9];
  // Adds up three levels, each 3.7 times as dear as the last: p + 3.7p + 13.69p = 18.39p. The
  // price is multiplied step by step, because the balance must come out at exactly 0 after the
  // third purchase.
  for (int k = 0; k < 3; ++k) {
    three += price;
    price *= 3.7f;
  }
  game().currCoin = three;
  ShopContent& shop = openShop();
  const ke::Vec2 p = bringIntoView(shop.magicRows[9]);
  step();
  // Taken after the panel has settled and before the press, as the value that must not move during
  // the hold.
  const TrillionNumber hp = game().heroHP;
  press(p);
  stepSeconds(3);
  EXPECT_EQ(game().magicLv[9], 4);
  EXPECT_EQ(game().currCoin, TrillionNumber(0));
  // Level, coins and store do not wait for the release; only the army values do.
  EXPECT_EQ(savedInt(DataManager::indexedKey(MAGIC_LV_KEY, 9)), 4);
  EXPECT_TRUE(shop.magicRows[9].levelUpLockButton->isVisible());
  EXPECT_EQ(game().heroHP, hp) << "the army is recomputed when the finger lifts, not on every level";
  release(p);
  // Lifting the finger clears the flag and brings the army up to date in one go, with all three
  // levels counted.
  EXPECT_FALSE(shop.armyValueDirty);
  EXPECT_GT(game().heroHP, hp);
  EXPECT_EQ(game().heroHP, game().calHeroHP(20));
}

// The requirement has to be tested again for every level of a hold, not only at the press. At
// level 5 it is 21 + 50 = 71, which floor 75 meets; at level 6 it is 81, so the hold must stop
// there although coins remain.
TEST_F(PanelTest, AHeldSavePointNeverPassesItsRequirement) {
  // Tower 1 (80 floors) reached floor 75 with the save point at 51: one more level is allowed
  // (61 + 10 lies below 75), the next would need floor 81.
  game().currTower = game().topTower = 1;
  game().currTopFloor = 75;
  game().magicLv[0] = 1;
  game().magicLv[1] = 5;
  game().updateGameValue();
  game().currCoin = TrillionNumber(std::string("1000000000000000000000000"));
  ShopContent& shop = openShop();
  const ke::Vec2 p = bringIntoView(shop.magicRows[1]);
  step();
  press(p);
  stepSeconds(3);
  release(p);
  EXPECT_EQ(game().magicLv[1], 6);
  EXPECT_EQ(game().birthFloor, 61);
  EXPECT_EQ(savedInt(DataManager::indexedKey(MAGIC_LV_KEY, 1)), 6);
  EXPECT_TRUE(shop.magicRows[1].requirementLabel->isVisible());
  EXPECT_EQ(shop.magicRows[1].requirementLabel->string(), "＊最上层81以上");
  EXPECT_TRUE(shop.magicRows[1].buyLockButton->isVisible() ||
              shop.magicRows[1].levelUpLockButton->isVisible());
}

// Adds a game with much progress to the panel fixture. A test calls farAlong before it opens the
// shop, so that the rows are built from these values.
class ResetTest : public PanelTest {
 protected:
  // A game far along: tower 3 at floor 120, strong levels, items, totals and running timers.
  void farAlong() {
    Game& g = game();
    g.currTower = g.topTower = 3;
    g.lastTower = 2;
    g.currTopFloor = 120;
    g.heroLv = 400;
    for (int j = 0; j < JOB_COUNT; ++j) g.soldierLv[j] = 100 + j;
    // Stops before RESET_MAGIC, which has no level of its own. Magic 1 gets 11 here and is lowered
    // to 9 further down, before the derived values are computed.
    for (int i = 0; i < RESET_MAGIC; ++i) g.magicLv[i] = 10 + i;
    for (int i = 0; i < SUMMON_COUNT; ++i) g.summonLv[i] = 5 + i;
    g.magicLv[1] = 9;  // save point at 91, below floor 120
    // Gives the items levels 0, 1, 2 in turn, so that kept items differ from cleared ones and from
    // each other.
    for (int i = 0; i < ITEM_COUNT; ++i) g.itemLv[i] = i % 3;
    g.summonCooldown[2] = 300;
    g.summonActive[1] = 20;
    g.allRdTotalCoin = TrillionNumber(std::string("123456789012345678"));
    g.allRdTotalPlayTime = 99999;
    g.totalSummonHero = 4242;
    // Must come before the coins are set, since they are worked out from the price of the reset
    // magic.
    g.updateGameValue();
    // The 77 coins above the price matter: a balance of 0 afterwards then shows that the reset
    // clears the coins and does not merely charge for itself.
    g.currCoin = g.magicPrice[RESET_MAGIC] + 77;
    // As the store would hold it.
    DataManager::saveData(CURR_TOWER_KEY, 3);
    // With the old progress in the store, the later reads of 0 and 1 prove that the reset
    // overwrote it.
    DataManager::saveData(TOP_TOWER_KEY, 3);
    DataManager::saveData(CURR_TOP_FLOOR_KEY, 120);
    DataManager::saveData(HERO_LV_KEY, 400);
    DataManager::encryptAndSave(CURR_COIN_KEY, g.currCoin.toNumString());
  }
};

TEST_F(ResetTest, TheResetMagicStartsOverAndKeepsTheRest) {
  farAlong();
  // Copied by value before the reset, so that the comparison does not read the game against
  // itself.
  const int items[] = {game().itemLv[0], game().itemLv[1], game().itemLv[2]};
  ShopContent& shop = openShop();
  const ShopContent::InfoNode& reset = shop.magicRows[RESET_MAGIC];
  bringIntoView(reset);
  step();
  ASSERT_TRUE(reset.buyButton->isVisible());
  // Remembered to tell later whether the scene has changed.
  ke::Scene* before = ke::context().runner().runningScene();
  tap(onScreen(reset, reset.buyButton));

  Game& g = game();
  EXPECT_TRUE(g.resetPending);
  EXPECT_EQ(g.heroLv, 1);
  EXPECT_EQ(g.currCoin, TrillionNumber(0));
  EXPECT_EQ(g.currTower, 0);
  EXPECT_EQ(g.topTower, 0);
  EXPECT_EQ(g.currTopFloor, 1);
  for (int i = 0; i < MAGIC_COUNT; ++i) EXPECT_EQ(g.magicLv[i], 0) << "magic " << i;
  for (int i = 0; i < SUMMON_COUNT; ++i) EXPECT_EQ(g.summonLv[i], 0) << "summon " << i;
  for (int j = 0; j < JOB_COUNT; ++j) EXPECT_EQ(g.soldierLv[j], 0) << "job " << j;
  EXPECT_EQ(g.heroPrice, g.calHeroPrice(1)) << "derived values follow";
  // With the save point at level 0 the starting floor is 10 * 0 + 1, and magic 0 at level 0 gives
  // the limit of 5 heroes.
  EXPECT_EQ(g.birthFloor, 1);
  EXPECT_EQ(g.maxHero, 5);
  // Kept: items, totals, timers, the last tower.
  EXPECT_EQ(g.itemLv[1], items[1]);
  EXPECT_EQ(g.itemLv[2], items[2]);
  EXPECT_EQ(g.summonCooldown[2], 300);
  EXPECT_EQ(g.summonActive[1], 20);
  EXPECT_EQ(g.allRdTotalCoin, TrillionNumber(std::string("123456789012345678")));
  EXPECT_EQ(g.allRdTotalPlayTime, 99999);
  EXPECT_EQ(g.totalSummonHero, 4242);
  EXPECT_EQ(g.lastTower, 2);
  EXPECT_TRUE(g.tuFinished);

  // A second tap on the way out buys nothing.
  const TrillionNumber leftover = g.currCoin;
  // Calls the handler directly, so the check does not depend on which button the row still shows.
  shop.magicBuyBtnCallback(nullptr, RESET_MAGIC);
  EXPECT_EQ(g.currCoin, leftover);

  // Saved: a restart reads the fresh start.
  EXPECT_EQ(savedInt(CURR_TOWER_KEY), 0);
  EXPECT_EQ(savedInt(TOP_TOWER_KEY), 0);
  EXPECT_EQ(savedInt(CURR_TOP_FLOOR_KEY), 1);
  EXPECT_EQ(savedInt(HERO_LV_KEY), 1);
  EXPECT_EQ(DataManager::loadData(CURR_COIN_KEY, "missing"), "0");
  // farAlong stored none of these indexed levels, so a reset that failed to write them would read
  // back as -99 rather than 0.
  EXPECT_EQ(savedInt(DataManager::indexedKey(MAGIC_LV_KEY, 3)), 0);
  EXPECT_EQ(savedInt(DataManager::indexedKey(SOLDIER_LV_KEY, 8)), 0);
  EXPECT_EQ(savedInt(DataManager::indexedKey(SUMMON_LV_KEY, 4)), 0);
  EXPECT_EQ(savedInt(DataManager::indexedKey(MAGIC_LV_KEY, RESET_MAGIC)), 0) << "never levelled";

  // A one-second fade to the tower selection.
  step(30);
  // At 60 frames a second, 30 frames are half of the fade, so the old scene is still the running
  // one; after 40 more the full second has passed.
  EXPECT_EQ(ke::context().runner().runningScene(), before);
  step(40);
  ke::Scene* now = ke::context().runner().runningScene();
  ASSERT_NE(now, before);
  ASSERT_FALSE(now->children().empty());
  EXPECT_NE(dynamic_cast<SelectScene*>(now->children().front()), nullptr);
}

}  // namespace
