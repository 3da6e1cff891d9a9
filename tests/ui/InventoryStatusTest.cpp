// The inventory list (rows appear as items are found, the rows on screen stay put, every effect
// text) and the status panel (its values and times).
#include <string>

#include "UiFixture.h"
#include "core/Util.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "ui/InventoryContent.h"
#include "ui/StatusNode.h"
#include "widgets/CustomLabel.h"

namespace {

class InventoryTest : public UiTest {
 protected:
  void build() {
    view = ke::ScrollView::create(ke::Size(580, 540));
    view->setDirection(ke::ScrollDirection::Vertical);
    content = InventoryContent::create(view);
    ASSERT_NE(content, nullptr);
    view->setContainer(content);
    view->setPosition(30, 150);
    runScene(view);
  }
  float rowY(int item) const { return content->infoNodes[item]->positionY(); }
  float rowOnScreenY(int item) const { return content->infoNodes[item]->convertToWorldSpace({0, 0}).y; }

  ke::ScrollView* view = nullptr;
  InventoryContent* content = nullptr;
};

TEST_F(InventoryTest, RowsAppearAsItemsAreFoundAndTheShownOnesStayInPlace) {
  build();
  EXPECT_EQ(content->shownCount, 0);
  for (ke::Node* row : content->infoNodes) EXPECT_FALSE(row->isVisible());
  EXPECT_EQ(view->contentSize().height, 0);

  game().itemLv[5] = 1;
  content->update();
  EXPECT_EQ(content->shownCount, 1);
  EXPECT_TRUE(content->infoNodes[5]->isVisible());
  EXPECT_EQ(rowY(5), 0);
  EXPECT_EQ(view->contentSize(), ke::Size(580, 135));
  view->setContentOffset(view->minContentOffset(), false);  // the top of the list, as the screen opens it
  const float item5OnScreen = rowOnScreenY(5);

  // A higher item goes below; the first row moves up in the list but not on screen.
  game().itemLv[9] = 1;
  content->update();
  EXPECT_EQ(rowY(5), 135);
  EXPECT_EQ(rowY(9), 0);
  EXPECT_EQ(view->contentSize().height, 270);
  EXPECT_FLOAT_EQ(rowOnScreenY(5), item5OnScreen);

  // A lower item takes its place in item order, at the top, and the rows after it move down one.
  game().itemLv[2] = 3;
  content->update();
  EXPECT_EQ(rowY(2), 270);
  EXPECT_EQ(rowY(5), 135);
  EXPECT_EQ(rowY(9), 0);
  EXPECT_FLOAT_EQ(rowOnScreenY(2), item5OnScreen);
  EXPECT_FLOAT_EQ(rowOnScreenY(5), item5OnScreen - 135);

  // A level-up of an owned item changes its texts only.
  const ke::Vec2 offset = view->contentOffset();
  game().itemLv[5] = 4;
  EXPECT_FALSE(content->isNeedUpdateLayout());
  content->update();
  EXPECT_EQ(rowY(5), 135);
  EXPECT_EQ(view->contentOffset(), offset);
  EXPECT_EQ(content->titleLabels[5]->getString(), "绿之魔法书   [Lv.4]");
  EXPECT_EQ(content->effectLabels[5]->string(), "召唤兽的恢复速度增加 20%");
}

TEST_F(InventoryTest, ASavedGameOpensWithEveryOwnedRowAndTheRowsDrawTheirPictures) {
  for (int i : {0, 7, 23}) game().itemLv[i] = 2;
  build();
  EXPECT_EQ(content->shownCount, 3);
  EXPECT_EQ(view->contentSize().height, 3 * 135);
  EXPECT_EQ(rowY(0), 270);
  EXPECT_EQ(rowY(23), 0);
  // Rows are 580 wide content with a frame centred at 290, the icon left of the texts.
  ke::Node* row = content->infoNodes[7];
  EXPECT_EQ(content->iconSprites[7]->picturePath(), "UI/shop/item_08.png");
  EXPECT_GT(content->iconSprites[7]->contentSize().width, 0) << "the item picture was not found";
  EXPECT_EQ(content->iconSprites[7]->position(), ke::Vec2(108, 55));
  EXPECT_EQ(content->titleLabels[7]->position(), ke::Vec2(180, 65));
  EXPECT_EQ(content->effectLabels[7]->position(), ke::Vec2(180, 40));
  EXPECT_EQ(row->parent(), content);
  content->update();
  step();
  shot("inventory_rows");
}

TEST(InventoryTexts, EveryItemShowsItsEffectForItsLevel) {
  struct Case {
    int item, level;
    const char* effect;
  } cases[] = {
      {0, 1, "勇者和战士的攻击力增加 50%"},
      {1, 3, "勇者和战士的HP增加 90%"},  // 3 x 0.3 x 100 would truncate to 89
      {2, 4, "强化勇者的召唤率增加 20%"},
      {3, 1, "战士的出现速度增加 2%"},
      {3, 7, "战士的出现速度增加 14%"},
      {4, 3, "勇者和战士的移动速度增加 9%"},
      {5, 1, "召唤兽的恢复速度增加 5%"},
      {6, 3, "强化勇者的HP增加 30%"},
      {7, 7, "怪物攻击力减少 35%"},
      {8, 2, "金鲤鱼出现频率增加 20%"},
      {9, 7, "狮鹫时间增加 7秒"},
      {10, 1, "魔狼时间增加 1秒"},
      {11, 2, "海怪时间增加 2秒"},
      {12, 3, "飞龙时间增加 3秒"},
      {13, 4, "奥丁时间增加 4秒"},
      {14, 3, "怪物HP减少 15%"},
      {15, 6, "放置时金币获得量增加 60%"},
      {16, 2, "点击时勇者召唤数增加 2人"},
      {17, 9, "怪物恢复速度降低 90%"},
      {18, 1, "强化召唤狮鹫 5%"},
      {19, 3, "强化召唤魔狼 30%"},
      {20, 2, "强化召唤海怪 10%"},
      {21, 5, "强化召唤飞龙 25%"},
      {22, 6, "强化召唤奥丁 30%"},
      {23, 20, "召唤战士时所需的金币减少 100%"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InventoryContent::effectText(c.item, c.level), c.effect)
        << "item " << c.item << " lv " << c.level;
  // Every level of every percentage item shows the whole percent it stands for.
  const int percentPerLevel[24] = {50, 30, 5, 2,  3, 5,  10, 5,  10, 1, 1, 1,
                                   1,  1,  5, 10, 1, 10, 5,  10, 5,  5, 5, 5};
  for (int item = 0; item < 24; ++item) {
    for (int level = 1; level <= 200; ++level) {
      const std::string text = InventoryContent::effectText(item, level);
      const std::string number = std::to_string(level * percentPerLevel[item]);
      EXPECT_NE(text.find(" " + number), std::string::npos) << text;
    }
  }
  EXPECT_EQ(InventoryContent::titleText(0, 1), "恶魔的尾巴   [Lv.1]");
  EXPECT_EQ(InventoryContent::titleText(16, 12), "女神的果实   [Lv.12]");
}

class StatusTest : public UiTest {};

TEST_F(StatusTest, ShowsTheTowerAndTheWholeGame) {
  Game& g = game();
  g.currTower = 1;
  g.currTopFloor = 23;
  g.towerTotalCoin = TrillionNumber("123456789");
  g.towerTotalPlayTime = 59;
  g.allRdTotalCoin = TrillionNumber("1000000000000");
  g.allRdTotalPlayTime = 100 * 3600 + 2 * 60 + 3;
  g.totalSummonHero = 4321;
  g.allRdTopTower = 2;
  g.allRdTopTowerFloor = 77;
  g.totalClearTower = 2;
  StatusNode* status = StatusNode::create();
  ASSERT_NE(status, nullptr);
  runScene(status);
  EXPECT_FALSE(status->isVisible());
  status->show();
  status->update();
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->towerFloorValue->string(), "23层");
  EXPECT_EQ(status->towerCoinValue->string(), "1億2345万 G");
  EXPECT_EQ(status->towerTimeValue->string(), "0:00:59");
  EXPECT_EQ(status->totalCoinValue->string(), "1兆 G");
  EXPECT_EQ(status->totalTimeValue->string(), "100:02:03");
  EXPECT_EQ(status->heroCountValue->string(), "4321");
  EXPECT_EQ(status->topFloorValue->string(), "教室之塔 77层");
  EXPECT_EQ(status->clearCountValue->string(), "2");
  step();
  shot("status");
  // Values end 380 right of their names; the coin values stand out in orange.
  const ke::Vec2 c = Util::POINT_CENTER();
  EXPECT_EQ(status->towerCoinValue->position(), c + ke::Vec2(-190 + 380, 70 + 10));
  EXPECT_EQ(status->clearCountValue->position(), c + ke::Vec2(-190 + 380, -130 + 40 - 4 * 30));
  EXPECT_NE(status->totalCoinValue->color(), ke::Color3B::white());
  EXPECT_EQ(status->heroCountValue->color(), ke::Color3B::white());
  status->hide();
  EXPECT_FALSE(status->isVisible());
}

TEST_F(StatusTest, TimesAndOutOfRangeTowers) {
  struct Case {
    long long seconds;
    const char* text;
  } cases[] = {{0, "0:00:00"},    {59, "0:00:59"},     {60, "0:01:00"},           {3599, "0:59:59"},
               {3600, "1:00:00"}, {86399, "23:59:59"}, {360000 + 61, "100:01:01"}};
  for (const Case& c : cases) EXPECT_EQ(StatusNode::timeText(c.seconds), c.text) << c.seconds;

  // A stored tower index outside the five towers shows the first one's name instead of reading past
  // the table.
  game().allRdTopTower = 9;
  game().currTower = -1;
  StatusNode* status = StatusNode::create();
  ASSERT_NE(status, nullptr);
  status->update();
  EXPECT_EQ(status->topFloorValue->string().rfind("团地之塔", 0), 0u);
}

TEST_F(StatusTest, ATabletRaisesTheUpperPanel) {
  answer("isTablet", true);
  StatusNode* status = StatusNode::create();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->towerCoinValue->position(), Util::POINT_CENTER() + ke::Vec2(-190 + 380, 140 + 10));
}

}  // namespace
