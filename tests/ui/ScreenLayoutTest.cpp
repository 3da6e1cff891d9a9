// What the main screen shows does not hide itself: windows drawn whole over the bars they
// overlap, and an empty list that says it is empty.
#include "MainScreenFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"

namespace {

// A node's box on the screen.
ke::Rect onScreen(const ke::Node* node) {
  const ke::Size s = node->contentSize();
  const ke::Vec2 low = node->convertToWorldSpace({0, 0}),
                 high = node->convertToWorldSpace({s.width, s.height});
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

TEST_F(MainScreenTest, TheInventoryIsDrawnOverTheBarsItOverlapsAndSaysWhenItIsEmpty) {
  open();
  tap(centreOf(screen->inventoryButton));
  ASSERT_TRUE(screen->inventoryNode->isVisible());
  const ke::Node* frame = findNode(screen->inventoryNode, "inventoryBackground");
  const ke::Node* plate = findNode(screen->headerNode, "heroPlate");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(plate, nullptr);
  // The frame reaches over the footer's buttons and under the hero plate, so it is drawn after
  // both bars, whole.
  ASSERT_TRUE(onScreen(frame).intersects(onScreen(screen->partyButton)));
  EXPECT_GT(screen->inventoryNode->localZOrder(), screen->footerNode->localZOrder());
  EXPECT_GT(screen->inventoryNode->localZOrder(), screen->headerNode->localZOrder());

  auto* empty = dynamic_cast<ke::Label*>(findNode(screen->inventoryNode, "inventoryEmptyLabel"));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isVisible()) << "no item yet: the list says so";
  EXPECT_EQ(empty->string(), "还没有道具");
  EXPECT_TRUE(onScreen(frame).containsPoint(centreOf(empty)));
  game().itemLv[3] = 1;  // a treasure found while the list is open
  step();
  EXPECT_FALSE(empty->isVisible());
}

}  // namespace
