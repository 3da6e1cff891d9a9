// Which panel is open, and what each touch reaches while it is.
#include "MainScreenFixture.h"
#include "engine/event/TouchListener.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "services/CommonFunction.h"
#include "ui/GameSceneFooter.h"
#include "ui/InventoryContent.h"
#include "ui/InventoryWindow.h"
#include "ui/PartyContent.h"
#include "ui/ShopContent.h"
#include "ui/StatusNode.h"

namespace {

// Walks through a full cycle: open the party panel, try the covered shop button, close, then open
// the shop. Each 0.35 second wait outlasts the slide, so positions are compared only at rest.
TEST_F(MainScreenTest, FooterButtonsOpenOnePanelAndOnlyTheCloseButtonBringsThemBack) {
  open();
  ASSERT_TRUE(screen->footer()->partyMenu()->isVisible());
  tap(centreOf(screen->footer()->partyButton()));
  EXPECT_TRUE(screen->footer()->partyNode()->isVisible());
  // All three footer menus go at once, before the panel has finished moving.
  EXPECT_FALSE(screen->footer()->partyMenu()->isVisible());
  EXPECT_FALSE(screen->footer()->shopMenu()->isVisible());
  EXPECT_FALSE(screen->footer()->statusMenu()->isVisible());
  EXPECT_FALSE(screen->footer()->closeButton()->isVisible()) << "the close button waits for the slide to end";
  stepSeconds(0.35f);
  EXPECT_EQ(screen->footer()->partyNode()->position(), ke::Vec2(0, 0));
  EXPECT_TRUE(screen->footer()->closeButton()->isVisible());

  // The magic button is hidden under the open panel: pressing its place opens nothing.
  tap(centreOf(screen->footer()->shopButton()));
  // The wait matters for a check that nothing happened: a panel that had started to open would be
  // visible by now.
  stepSeconds(0.35f);
  EXPECT_FALSE(screen->footer()->shopNode()->isVisible());
  EXPECT_EQ(screen->footer()->partyNode()->position(), ke::Vec2(0, 0));

  tap(centreOf(screen->footer()->closeButton()));
  // Closing runs in the reverse order: the button disappears at once, while the panel stays until
  // its slide ends and only then gives the menus back.
  EXPECT_FALSE(screen->footer()->closeButton()->isVisible());
  stepSeconds(0.35f);
  EXPECT_EQ(screen->footer()->partyNode()->positionY(), GameScene::kPanelClosedY);
  EXPECT_FALSE(screen->footer()->partyNode()->isVisible());
  EXPECT_TRUE(screen->footer()->partyMenu()->isVisible());
  EXPECT_TRUE(screen->footer()->shopMenu()->isVisible());
  EXPECT_TRUE(screen->footer()->statusMenu()->isVisible());

  tap(centreOf(screen->footer()->shopButton()));
  stepSeconds(0.35f);
  EXPECT_TRUE(screen->footer()->shopNode()->isVisible());
  EXPECT_EQ(screen->footer()->shopNode()->position(), ke::Vec2(0, 0));
  EXPECT_FALSE(screen->footer()->partyNode()->isVisible());
  // The shop opens at the top of its list.
  const ke::ScrollView* shop = screen->footer()->shopScrollView();
  // View height minus content height is the offset that lines up the two top edges.
  EXPECT_EQ(shop->contentOffset().y, shop->viewSize().height - shop->contentSize().height);
}

TEST_F(MainScreenTest, WhileAPanelIsOpenTheTowerHearsOnlyTouchesThatBeginOutsideIt) {
  // Set before open(), so the screen is built with a tower tall enough to have a second floor
  // above the panel.
  game().currTopFloor = 3;
  game().updateGameValue();
  open();
  tap(centreOf(screen->footer()->partyButton()));
  stepSeconds(0.35f);
  const ke::Rect frame = screen->footer()->partyNode()->boundingBox();
  // The rest of the test depends on this layout, floor 1 under the panel and floor 2 clear of it,
  // so it stops here if the art or the positions change.
  ASSERT_TRUE(frame.containsPoint(floorCentre(1)));
  ASSERT_FALSE(frame.containsPoint(floorCentre(2)));

  // Floor 1 lies under the open panel: no hero, and a drag there does not scroll the tower.
  const ke::Vec2 towerOffset = screen->towerScrollView->contentOffset();
  tap(floorCentre(1));
  drag({320, 300}, {320, 500});
  stepSeconds(3.0f);  // the list's own glide ends
  EXPECT_TRUE(tower->heroes.empty());
  EXPECT_EQ(screen->towerScrollView->contentOffset(), towerOffset);

  // Floor 2 is above the panel: the tower takes the tap, and a drag up there leaves the list be.
  const ke::Vec2 listOffset = screen->footer()->partyScrollView()->contentOffset();
  // The list's offset was recorded only after the three second wait above; taken during the glide,
  // it would differ from the later reading even if this touch never reached the list.
  tap(floorCentre(2));
  EXPECT_EQ(tower->heroes.size(), 1u);
  drag({320, 800}, {320, 700});
  // Gives any scrolling set off by the drag time to show before the offset is compared.
  stepSeconds(0.5f);
  EXPECT_EQ(screen->footer()->partyScrollView()->contentOffset(), listOffset);

  // Touch-end turned every scroll view back on.
  EXPECT_TRUE(screen->towerScrollView->isTouchEnabled());
  EXPECT_TRUE(screen->footer()->partyScrollView()->isTouchEnabled());
}

// The counterpart to the open panel case: the same tap on floor 1 that was swallowed there summons
// a hero here.
TEST_F(MainScreenTest, WithNoPanelOpenATapSummonsAndADragScrollsTheTower) {
  open();
  tap(floorCentre(1));
  EXPECT_EQ(tower->heroes.size(), 1u);
  const float before = screen->towerScrollView->contentOffset().y;
  drag({320, 400}, {320, 250});
  // The drag goes down the screen by 150 points, from y = 400 to 250, and the offset falls with
  // it.
  EXPECT_LT(screen->towerScrollView->contentOffset().y, before);
}

TEST_F(MainScreenTest, AnyTapClosesTheStatusPanelAndTurnsInputBackOn) {
  open();
  tap(centreOf(screen->footer()->statusButton()));
  ASSERT_TRUE(screen->footer()->statusNode()->isVisible());
  EXPECT_TRUE(screen->footer()->statusOnSprite()->isVisible());
  EXPECT_FALSE(screen->header()->isMenuEnabled());
  // The header menu and the tower are switched off while the panel is up, but the status menu
  // itself stays enabled.
  EXPECT_FALSE(screen->towerScrollView->isTouchEnabled());
  EXPECT_TRUE(screen->footer()->statusMenu()->isEnabled());

  tap(floorCentre(1));  // closes the panel and nothing else
  EXPECT_FALSE(screen->footer()->statusNode()->isVisible());
  EXPECT_FALSE(screen->footer()->statusOnSprite()->isVisible());
  EXPECT_TRUE(screen->header()->isMenuEnabled());
  EXPECT_TRUE(tower->heroes.empty());
  // The same tap again: the first was used up by closing the panel, and this one reaches the
  // tower, which shows that input is back.
  tap(floorCentre(1));
  EXPECT_EQ(tower->heroes.size(), 1u);
}

// Opens the inventory over an open shop, checks that nothing behind it reacts, then closes it and
// checks that the tower does.
TEST_F(MainScreenTest, TheInventorySnapsPanelsShutAndHoldsInputUntilItCloses) {
  open();
  tap(centreOf(screen->footer()->shopButton()));
  stepSeconds(0.35f);
  tap(centreOf(screen->header()->inventoryButton()));
  EXPECT_TRUE(screen->inventoryWindow()->isVisible());
  // Checked straight after the tap without the usual 0.35 second wait, since here the panel jumps
  // to its closed place instead of sliding.
  EXPECT_EQ(screen->footer()->shopNode()->positionY(), GameScene::kPanelClosedY);
  EXPECT_FALSE(screen->footer()->shopNode()->isVisible());
  EXPECT_TRUE(screen->footer()->shopMenu()->isVisible());
  EXPECT_FALSE(screen->footer()->closeButton()->isVisible());

  // One tap for the tower and one for the footer, as both have to ignore input under the window.
  tap(floorCentre(1));
  tap(centreOf(screen->footer()->partyButton()));
  EXPECT_TRUE(tower->heroes.empty());
  EXPECT_FALSE(screen->footer()->partyNode()->isVisible());

  ke::Node* close = findNode(screen->inventoryWindow(), "closeInventoryButton");
  // Stops the test before the missing button's position would be needed.
  ASSERT_NE(close, nullptr);
  tap(centreOf(close));
  EXPECT_FALSE(screen->inventoryWindow()->isVisible());
  tap(floorCentre(1));
  EXPECT_EQ(tower->heroes.size(), 1u);
}

TEST_F(MainScreenTest, ACancelledTouchEndsAHoldLikeARelease) {
  game().summonLv[3] = 1;
  game().summonActive[3] = 100;  // the wyvern: holding a floor keeps summoning
  game().maxHero = 50;
  open();
  // Set again after open(), so the limit is 50 when the hold begins whatever opening the screen
  // did to it.
  game().maxHero = 50;
  press(floorCentre(1));
  stepSeconds(1.0f);
  // The hold must still be running at this point, or the cancel below would prove nothing.
  ASSERT_TRUE(tower->isTouching);
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Cancelled, floorCentre(1));
  step();
  EXPECT_FALSE(tower->isTouching);
  // Taken after the cancel has been handled; two more seconds must not raise it.
  const int64_t summoned = game().totalSummonHero;
  stepSeconds(2.0f);
  EXPECT_EQ(game().totalSummonHero, summoned) << "the hold kept summoning after the cancel";
  EXPECT_TRUE(screen->towerScrollView->isTouchEnabled());
}

// The first press closes the web view without asking to quit; the second finds no web view and
// brings up the exit panel.
TEST_F(MainScreenTest, BackKeyClosesAnOpenWebViewElseAsksToQuit) {
  open();
  CommonFunction::getInstance()->showPreLoadedUrl();
  ASSERT_NE(panel("webview"), nullptr);
  ke::context().runner().queueBackKey();
  step();
  EXPECT_EQ(panel("webview"), nullptr);
  EXPECT_EQ(panel("exit"), nullptr);

  ke::context().runner().queueBackKey();
  step();
  const platform::Panel* exit = panel("exit");
  ASSERT_NE(exit, nullptr);
  // Checked as a hard condition because the next line reads the first button.
  ASSERT_EQ(exit->buttons.size(), 2u);
  EXPECT_EQ(exit->buttons[0].action, platform::PanelButton::Action::Quit);
}

TEST_F(MainScreenTest, AResetStopsInputAndTheFrameForGood) {
  open();
  game().resetPending = true;
  // A single frame is enough for the screen to notice the flag and switch itself off.
  step();
  EXPECT_FALSE(screen->touchListener->isEnabled());
  EXPECT_FALSE(screen->header()->isMenuEnabled());
  EXPECT_FALSE(screen->isUpdateScheduled());
  // The cooldown serves as a clock: a running frame update would change it within the second that
  // follows, so an equal value shows that the game stands still.
  const float cooldown = game().summonCooldown[0] = 50;
  stepSeconds(1.0f);
  EXPECT_EQ(game().summonCooldown[0], cooldown);
}

// Tests, benchmarks and the players reach the footer's parts through its accessors, and the scene
// dump names the same nodes: each accessor is the node of its name, where the screen's depths put
// it (the close button over the panels and the status panel stand on the screen, not the footer).
TEST_F(MainScreenTest, TheFootersPartsAreTheNodesTheSceneDumpNames) {
  open();
  GameSceneFooter* footer = screen->footer();
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->name(), "footerNode");
  EXPECT_EQ(footer->parent(), screen);
  struct Part {
    const char* name;
    const ke::Node* node;
    const ke::Node* parent;
  };
  // The first seven entries hang from the footer and the next two from the screen. The buttons sit
  // in their own menus and the scroll views in their panels, so a part moved elsewhere in the tree
  // fails by name.
  const Part parts[] = {
      {"partyMenu", footer->partyMenu(), footer},
      {"shopMenu", footer->shopMenu(), footer},
      {"statusMenu", footer->statusMenu(), footer},
      {"statusOnSprite", footer->statusOnSprite(), footer},
      {"partyNode", footer->partyNode(), footer},
      {"shopNode", footer->shopNode(), footer},
      {"closeMenu", footer->closeMenu(), screen},
      {"statusNode", footer->statusNode(), screen},
      {"partyButton", footer->partyButton(), footer->partyMenu()},
      {"shopButton", footer->shopButton(), footer->shopMenu()},
      {"statusButton", footer->statusButton(), footer->statusMenu()},
      {"closeButton", footer->closeButton(), footer->closeMenu()},
      {"partyScrollView", footer->partyScrollView(), footer->partyNode()},
      {"shopScrollView", footer->shopScrollView(), footer->shopNode()},
  };
  for (const Part& part : parts) {
    SCOPED_TRACE(part.name);
    // A missing part ends the test here, before its name and parent are read through the pointer.
    ASSERT_NE(part.node, nullptr);
    EXPECT_EQ(part.node->name(), part.name);
    EXPECT_EQ(part.node->parent(), part.parent);
  }
  // The search by name has to arrive at the very node that the accessor returns, not just one with
  // the same name.
  EXPECT_EQ(findNode(footer->partyScrollView(), "partyContent"), footer->partyContent());
  EXPECT_EQ(findNode(footer->shopScrollView(), "shopContent"), footer->shopContent());
}

}  // namespace
