// The party list and the magic shop inside the main screen: opened from the footer, bought and
// held through the screen's own touch routing, and the reset leaving for the tower selection.
#include "MainScreenFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "persistence/DataManager.h"
#include "scenes/SelectScene.h"
#include "ui/PartyContent.h"
#include "ui/ShopContent.h"

namespace {

// A node's position is relative to its parent, so this is right only for direct children of the
// row's node.
ke::Vec2 onScreen(const PanelRow& row, const ke::Node* n) {
  return row.node->convertToWorldSpace(n->position());
}

class PanelsInMainScreenTest : public MainScreenTest {
 protected:
  // This calls open() itself, so a test sets levels and coins first and does not open the screen
  // again. The wait lets the panel finish sliding before positions are read.
  PartyContent& openParty() {
    open();
    tap(centreOf(screen->footer()->partyButton()));
    stepSeconds(0.35f);
    return *screen->footer()->partyContent();
  }
  ShopContent& openShop() {
    open();
    tap(centreOf(screen->footer()->shopButton()));
    stepSeconds(0.35f);
    return *screen->footer()->shopContent();
  }
  // Scrolls a list so the row's button stands in the middle of the panel.
  ke::Vec2 bringIntoView(ke::ScrollView* view, const PanelRow& row) {
    const ke::Vec2 inContent = row.node->position() + row.levelUpSprite->position();
    view->setContentOffset({0, view->viewSize().height / 2 - inContent.y}, false);
    // Runs a frame after the scroll, before the button's place on screen is worked out.
    step();
    return onScreen(row, row.levelUpSprite);
  }
};

TEST_F(PanelsInMainScreenTest, APlayerBuysACompanionAndHoldsTheHeroToLevelFast) {
  game().heroLv = 5;
  game().updateGameValue();
  game().currCoin = TrillionNumber(1000000);
  PartyContent& party = openParty();
  ASSERT_TRUE(party.soldierRows[0].buyButton->isVisible());
  tap(onScreen(party.soldierRows[0], party.soldierRows[0].buyButton));
  EXPECT_EQ(game().soldierLv[0], 1);
  EXPECT_TRUE(party.soldierRows[1].node->isVisible());
  // The level is read back from storage with -1 as the default, so a purchase that was never saved
  // fails instead of passing by chance.
  EXPECT_EQ(DataManager::loadData(DataManager::indexedKey(SOLDIER_LV_KEY, 0).c_str(), -1), 1);

  // Read after the purchase, which has just made another row visible, so the touch uses the
  // current layout.
  const ke::Vec2 hero = onScreen(party.heroRow, party.heroRow.levelUpSprite);
  tap(hero);
  EXPECT_EQ(game().heroLv, 6) << "a tap is one level";
  press(hero);
  stepSeconds(4);
  release(hero);
  // Twenty levels a second for four seconds would be 80; asking for more than 30 leaves room for a
  // slower start.
  EXPECT_GT(game().heroLv, 6 + 30) << "a hold of four seconds reaches twenty levels a second";
  const int level = game().heroLv;
  // A further second shows that the release ended the hold, and the saved level must match the
  // final one.
  stepSeconds(1);
  EXPECT_EQ(game().heroLv, level);
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, -1), level);
}

TEST_F(PanelsInMainScreenTest, ACancelledTouchOnTheScreenEndsALevelUpHold) {
  game().heroLv = 5;
  game().updateGameValue();
  game().currCoin = TrillionNumber(std::string("1000000000000"));
  PartyContent& party = openParty();
  const ke::Vec2 hero = onScreen(party.heroRow, party.heroRow.levelUpSprite);
  press(hero);
  stepSeconds(1);
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Cancelled, hero);
  step();
  // The level is noted once the cancel has been handled, so the levels gained during the hold do
  // not count against the check two seconds later.
  const int level = game().heroLv;
  EXPECT_FALSE(party.isHolding());
  stepSeconds(2);
  EXPECT_EQ(game().heroLv, level);
}

TEST_F(PanelsInMainScreenTest, TheShopSellsAMagicAndTheResetLeavesForTheTowerSelection) {
  game().currCoin = TrillionNumber(std::string("20000001410"));
  ShopContent& shop = openShop();
  ASSERT_TRUE(shop.magicRows[0].buyButton->isVisible());
  tap(onScreen(shop.magicRows[0], shop.magicRows[0].buyButton));
  EXPECT_EQ(game().magicLv[0], 1);
  EXPECT_EQ(game().maxHero, 7);
  // The next level by a click whose press and release reach the screen in one frame.
  const ke::Vec2 levelUp = onScreen(shop.magicRows[0], shop.magicRows[0].levelUpSprite);
  // Both touches are queued before one step, so the press and the release are handled in the same
  // frame; the level must still rise by exactly one, from 1 to 2.
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Began, levelUp);
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Ended, levelUp);
  step();
  EXPECT_EQ(game().magicLv[0], 2);
  EXPECT_EQ(game().maxHero, 9) << "the hold's end recomputes what the magic changes";

  const ShopContent::InfoNode& reset = shop.magicRows[RESET_MAGIC];
  // The row is scrolled to the middle first, so that its button lies inside the panel where a tap
  // can reach it.
  bringIntoView(screen->footer()->shopScrollView(), reset);
  ASSERT_TRUE(reset.buyButton->isVisible());
  ke::Scene* before = ke::context().runner().runningScene();
  tap(onScreen(reset, reset.buyButton));
  EXPECT_TRUE(game().resetPending);
  // The magic bought above had reached level 2, so 0 shows that the reset cleared it.
  EXPECT_EQ(game().magicLv[0], 0);
  EXPECT_FALSE(screen->touchListener->isEnabled()) << "the screen takes no more input";
  // Leaves time for the change of scene; the old scene's pointer is afterwards only compared, not
  // read through.
  stepSeconds(1.2f);
  ke::Scene* after = ke::context().runner().runningScene();
  ASSERT_NE(after, before);
  EXPECT_NE(dynamic_cast<SelectScene*>(after->children().front()), nullptr);
}

}  // namespace
