// The party list: which rows show, buying and levelling the hero and the companions (saved at
// once), press and hold against coins running out, and how a press ends.
#include <vector>

#include "PanelFixture.h"
#include "base/DataTables.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "persistence/DataManager.h"
#include "ui/PartyContent.h"
#include "widgets/CustomLabel.h"
#include "widgets/ScrollMenu.h"

namespace {

int savedInt(const std::string& key, int fallback = -99) {
  return DataManager::loadData(key.c_str(), fallback);
}
std::string savedCoin() { return DataManager::loadData(CURR_COIN_KEY, "missing"); }

ke::Vec2 buttonOnScreen(const PanelRow& row, ke::Node* button) {
  return row.node->convertToWorldSpace(button->position());
}

std::vector<bool> shownRows(const PartyContent& p) {
  std::vector<bool> shown;
  for (const auto& row : p.soldierRows) shown.push_back(row.node->isVisible());
  return shown;
}

TEST_F(PanelTest, FreshGameListsTheHeroAndTheFirstJobAndBuyingItAddsTheNextRowInPlace) {
  PartyContent& party = openParty();
  EXPECT_EQ(shownRows(party),
            std::vector<bool>({true, false, false, false, false, false, false, false, false}));
  EXPECT_EQ(party.visibleRowCount, 2);
  EXPECT_EQ(party.soldierRows[0].icon->picturePath(), "UI/shop/job_01_lock.png");
  EXPECT_EQ(party.heroRow.icon->picturePath(), "UI/shop/job_00.png");
  EXPECT_EQ(party.heroRow.nameLabel->getString(), HERO_NAME[0] + "   [Lv.1]");
  // No coins: the job shows its locked buy button, the hero its locked level-up.
  EXPECT_TRUE(party.soldierRows[0].buyLockButton->isVisible());
  EXPECT_FALSE(party.soldierRows[0].buyButton->isVisible());
  EXPECT_TRUE(party.heroRow.levelUpLockButton->isVisible());
  EXPECT_FALSE(party.heroRow.buyButton->isVisible());

  game().currCoin = game().soldierPrice[0] + 5;
  step();
  ASSERT_TRUE(party.soldierRows[0].buyButton->isVisible());
  const ke::Vec2 heroBefore = party.heroRow.node->convertToWorldSpace({0, 0});
  const ke::Vec2 job0Before = party.soldierRows[0].node->convertToWorldSpace({0, 0});
  tap(buttonOnScreen(party.soldierRows[0], party.soldierRows[0].buyButton));

  EXPECT_EQ(game().soldierLv[0], 1);
  EXPECT_EQ(game().currCoin, TrillionNumber(5));
  EXPECT_EQ(savedInt(DataManager::indexedKey(SOLDIER_LV_KEY, 0)), 1);
  EXPECT_EQ(savedCoin(), "5");
  EXPECT_EQ(party.soldierRows[0].icon->picturePath(), "UI/shop/job_01.png");
  EXPECT_EQ(party.soldierRows[0].nameLabel->getString(), SOLDIER_NAME_JP[0] + "   [Lv.1]");
  EXPECT_EQ(game().soldierPrice[0], game().calSoldierPrice(0, 1));
  EXPECT_EQ(shownRows(party),
            std::vector<bool>({true, true, false, false, false, false, false, false, false}));
  EXPECT_EQ(party.visibleRowCount, 3);
  EXPECT_EQ(party.contentSize().height, 2 * 190.0f + 290);
  // The list grew above; what the player looked at stays where it was.
  EXPECT_EQ(party.heroRow.node->convertToWorldSpace({0, 0}), heroBefore);
  EXPECT_EQ(party.soldierRows[0].node->convertToWorldSpace({0, 0}), job0Before);
  // Rows stand 190 apart from the top: hero, job 0, job 1.
  EXPECT_EQ(party.heroRow.node->positionY() - party.soldierRows[0].node->positionY(), 190);
  EXPECT_EQ(party.soldierRows[0].node->positionY() - party.soldierRows[1].node->positionY(), 190);
}

TEST_F(PanelTest, TheLastJobShowsOnceTheEighthIsBoughtAndBuyingItKeepsTheLayout) {
  for (int j = 0; j < 8; ++j) game().soldierLv[j] = 1;
  game().updateGameValue();
  PartyContent& party = openParty();
  EXPECT_EQ(shownRows(party), std::vector<bool>(9, true));
  EXPECT_EQ(party.visibleRowCount, 10);
  const ke::Vec2 last = party.soldierRows[8].node->position();
  const float height = party.contentSize().height;
  EXPECT_EQ(last.y, 2 * 190.0f - 280);

  game().currCoin = game().soldierPrice[8];
  step();
  bringIntoView(party.soldierRows[8]);
  tap(buttonOnScreen(party.soldierRows[8], party.soldierRows[8].buyButton));
  EXPECT_EQ(game().soldierLv[8], 1);
  EXPECT_EQ(party.soldierRows[8].node->position(), last);
  EXPECT_EQ(party.contentSize().height, height);
  EXPECT_EQ(party.visibleRowCount, 10);
}

TEST_F(PanelTest, DuringTheTutorialCompanionsCannotBeBoughtButTheHeroLevels) {
  game().tuFinished = false;
  game().currCoin = TrillionNumber(1000);
  PartyContent& party = openParty();
  tap(buttonOnScreen(party.soldierRows[0], party.soldierRows[0].buyButton));
  EXPECT_EQ(game().soldierLv[0], 0);
  EXPECT_EQ(game().currCoin, TrillionNumber(1000));
  EXPECT_EQ(savedInt(DataManager::indexedKey(SOLDIER_LV_KEY, 0)), -99) << "nothing is saved";

  tap(buttonOnScreen(party.heroRow, party.heroRow.levelUpSprite));
  EXPECT_EQ(game().heroLv, 2);
  EXPECT_EQ(game().currCoin, TrillionNumber(1000 - 3));
  EXPECT_EQ(savedInt(HERO_LV_KEY), 2);
  EXPECT_EQ(savedCoin(), "997");
}

TEST_F(PanelTest, HoldingTheHeroLevelsFasterUntilTheCoinsRunOut) {
  struct Case {
    int affordable;  // coins for exactly this many levels
    float seconds;   // how long the finger stays
    int levels;      // levels bought
  } cases[] = {
      // One level at once, the next after 0.5 s, then 0.44 s, 0.38 s later ...
      {10, 0.25f, 1},
      {10, 0.7f, 2},
      {10, 1.1f, 3},
      {10, 1.45f, 4},
      // ... and the coins stop it wherever they run out.
      {0, 1.1f, 0},
      {1, 1.1f, 1},
      {2, 1.1f, 2},
      {3, 1.1f, 3},
      {5, 10.0f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.affordable << " levels of coins, " << c.seconds << " s");
    game().heroLv = 5;
    game().updateHeroValue();
    DataManager::saveData(HERO_LV_KEY, 5);
    const TrillionNumber total = heroCost(c.affordable), spent = heroCost(c.levels);
    game().currCoin = total;
    PartyContent& party = openParty();
    const ke::Vec2 p = buttonOnScreen(party.heroRow, party.heroRow.levelUpSprite);
    press(p);
    stepSeconds(c.seconds - kDt);
    release(p);
    EXPECT_EQ(game().heroLv, 5 + c.levels);
    EXPECT_EQ(game().currCoin, total - spent);
    EXPECT_EQ(savedInt(HERO_LV_KEY, 5), 5 + c.levels);
    step(60);
    EXPECT_EQ(game().heroLv, 5 + c.levels) << "nothing more after the release";
    // Out of coins the locked button shows; the picture that was held is back to its normal look.
    EXPECT_EQ(party.heroRow.levelUpLockButton->isVisible(), c.levels == c.affordable);
    EXPECT_EQ(party.heroRow.levelUpSprite->picturePath(), "UI/shop/btn_lvup_off.png");
    ke::context().runner().reset();
  }
}

TEST_F(PanelTest, AHeldLevelUpSpeedsUpToTwentyLevelsASecond) {
  game().heroLv = 5;
  game().updateHeroValue();
  game().currCoin = heroCost(200);
  PartyContent& party = openParty();
  const ke::Vec2 p = buttonOnScreen(party.heroRow, party.heroRow.levelUpSprite);
  std::vector<int> levelFrames;
  press(p);
  int frame = 0, level = game().heroLv;
  if (level != 5) levelFrames.push_back(frame);
  for (; frame < 240; ++frame) {
    step();
    if (game().heroLv != level) levelFrames.push_back(frame);
    level = game().heroLv;
  }
  release(p);
  // The first level on the press, then waits of 0.5, 0.44, 0.38 ... 0.08 s and then 0.05 s for
  // good, in whole frames (a wait ends on the first frame that reaches it).
  const int waits[] = {30, 27, 23, 20, 16, 12, 9, 5, 3, 3, 3, 3, 3, 3, 3, 3};
  ASSERT_EQ(levelFrames.size() > std::size(waits), true) << levelFrames.size() << " levels";
  EXPECT_EQ(levelFrames[0], 0);
  for (size_t k = 0; k < std::size(waits); ++k) {
    const int gap = levelFrames[k + 1] - levelFrames[k];
    EXPECT_NEAR(gap, waits[k], 1) << "wait " << k;
  }
}

TEST_F(PanelTest, ATapBuysOneLevelHoweverLongThePanelHasBeenOpen) {
  game().heroLv = 5;
  game().updateHeroValue();
  game().currCoin = heroCost(50);
  PartyContent& party = openParty();
  step(600);  // ten seconds with the panel open and no finger on it
  const ke::Vec2 p = buttonOnScreen(party.heroRow, party.heroRow.levelUpSprite);
  press(p);
  step(8);  // a tap of 0.15 s
  release(p);
  EXPECT_EQ(game().heroLv, 6);
  // A hold that follows starts over at the slow steps too.
  step(120);
  press(p);
  stepSeconds(0.45f);
  release(p);
  EXPECT_EQ(game().heroLv, 7);
  // A mouse click whose release arrives in the same frame as its press is a tap too.
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Began, p);
  ke::context().runner().queueTouchAtDesign(ke::TouchPhase::Ended, p);
  step(30);
  EXPECT_EQ(game().heroLv, 8);
  EXPECT_FALSE(party.isHolding());
}

TEST_F(PanelTest, TheFirstHeroLevelUpIsAlwaysASingleStep) {
  game().currCoin = heroCost(20);
  PartyContent& party = openParty();
  const ke::Vec2 p = buttonOnScreen(party.heroRow, party.heroRow.levelUpSprite);
  press(p);
  EXPECT_EQ(game().heroLv, 2);
  EXPECT_FALSE(party.heroPressed) << "the finger is still down, the hold is over";
  stepSeconds(3);
  EXPECT_EQ(game().heroLv, 2);
  EXPECT_EQ(party.heroRow.levelUpSprite->picturePath(), "UI/shop/btn_lvup_off.png");
  release(p);
}

TEST_F(PanelTest, APressEndsWithTheFingerHoweverItLeaves) {
  enum class End { Release, Cancel, DragAway, InputOff, SmallDrag };
  struct Case {
    End end;
    bool stillHeld;
  } cases[] = {
      {End::Release, false},  {End::Cancel, false},   {End::DragAway, false},
      {End::InputOff, false}, {End::SmallDrag, true},  // a finger that trembles keeps levelling
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    game().heroLv = 5;
    game().updateHeroValue();
    game().currCoin = heroCost(100);
    PartyContent& party = openParty();
    const ke::Vec2 p = buttonOnScreen(party.heroRow, party.heroRow.levelUpSprite);
    press(p);
    stepSeconds(0.2f);
    ASSERT_EQ(game().heroLv, 6);
    switch (c.end) {
      case End::Release:
        release(p);
        break;
      case End::Cancel:
        cancel(p);
        break;
      case End::DragAway:
        moveTo(p + ke::Vec2(0, 41));
        break;
      case End::InputOff:
        party.setTouchEnable(false);
        break;
      case End::SmallDrag:
        moveTo(p + ke::Vec2(0, 30));
        break;
    }
    EXPECT_EQ(party.isHolding(), c.stillHeld);
    stepSeconds(2);
    if (c.stillHeld) {
      EXPECT_GT(game().heroLv, 8);
    } else {
      EXPECT_EQ(game().heroLv, 6);
      EXPECT_EQ(party.heroRow.levelUpSprite->picturePath(), "UI/shop/btn_lvup_off.png");
    }
    ke::context().runner().reset();
  }
}

TEST_F(PanelTest, WithTheCompanionsBondACompanionLevelUpStrengthensTheHeroToo) {
  game().magicLv[11] = 3;
  game().soldierLv[0] = 40;
  game().heroLv = 30;
  game().updateGameValue();
  game().currCoin = game().soldierPrice[0];
  PartyContent& party = openParty();
  const TrillionNumber before = game().heroAttk;
  tap(buttonOnScreen(party.soldierRows[0], party.soldierRows[0].levelUpSprite));
  ASSERT_EQ(game().soldierLv[0], 41);
  EXPECT_GT(game().heroAttk, before);
  EXPECT_EQ(game().heroAttk, game().calHeroAttk(30)) << "new heroes get the new attack";
  EXPECT_EQ(party.heroRow.attkLabel->string(), game().heroAttk.toUnitString(2));
}

TEST_F(PanelTest, OpenRowsFollowValuesChangedElsewhere) {
  game().soldierLv[0] = 3;
  game().heroLv = 12;
  game().updateGameValue();
  PartyContent& party = openParty();
  const std::string attk = party.heroRow.attkLabel->string();
  const std::string hp = party.soldierRows[0].hpLabel->string();
  const std::string price = party.soldierRows[0].priceLabels[0]->string();
  // A chest opened while the panel is open: the ring of power, the ring of life, the discount.
  game().itemLv[0] = 4;
  game().itemLv[1] = 4;
  game().itemLv[23] = 10;
  game().updateGameValue();
  step();
  EXPECT_NE(party.heroRow.attkLabel->string(), attk);
  EXPECT_EQ(party.heroRow.attkLabel->string(), game().heroAttk.toUnitString(2));
  EXPECT_NE(party.soldierRows[0].hpLabel->string(), hp);
  EXPECT_EQ(party.soldierRows[0].hpLabel->string(), game().soldierHP[0].toUnitString(2));
  EXPECT_NE(party.soldierRows[0].priceLabels[0]->string(), price);
  // Levels set by a loaded game show with their icons and rows.
  game().soldierLv[1] = 2;
  game().updateGameValue();
  step();
  EXPECT_EQ(party.soldierRows[1].nameLabel->getString(), SOLDIER_NAME_JP[1] + "   [Lv.2]");
  EXPECT_EQ(party.soldierRows[1].icon->picturePath(), "UI/shop/job_02.png");
  EXPECT_TRUE(party.soldierRows[2].node->isVisible());
  // ... and a level back at 0 (a reload) shows the hire buttons and the locked icon again.
  game().soldierLv[1] = 0;
  game().updateGameValue();
  step();
  EXPECT_EQ(party.soldierRows[1].icon->picturePath(), "UI/shop/job_02_lock.png");
  EXPECT_EQ(party.soldierRows[1].buyButton->normalImage()->picturePath(), "UI/shop/btn_party_off.png");
  EXPECT_EQ(party.soldierRows[1].buyLockButton->normalImage()->picturePath(),
            "UI/shop/btn_party_off_lock.png");
  EXPECT_FALSE(party.soldierRows[2].node->isVisible());
}

}  // namespace
