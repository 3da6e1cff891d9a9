/*
 * Guards the static game tables with spot values, format checks and comparisons between tables
 * that must stay in step. The tests read the tables without changing them and don't depend on each
 * other. Edits to prices, stats or story texts that touch a checked entry need the same edit here.
 */
#include <gtest/gtest.h>

#include "base/DataTables.h"
#include "base/TrillionNumber.h"

TEST(DataTables, BigBaseValuesParseExactly) {
  // Values past 32 bits must come through the decimal text unchanged.
  const std::string* bigOnes[] = {&SOLDIER_HP_BASE[8], &SOLDIER_PRICE_BASE[8], &MAGIC_BASE_PRICE[12],
                                  &SUMMON_BASE_PRICE[4], &SUMMON_BASE_PRICE[3]};
  // Parallel to `bigOnes`, so both lists must keep the same order.
  const char* expected[] = {"10179000000", "15058400000", "20000000000", "300000000000000", "400000000000"};
  for (size_t i = 0; i < std::size(bigOnes); ++i) {
    EXPECT_EQ(*bigOnes[i], expected[i]);
    // The raw text and the round trip through TrillionNumber are checked apart, which shows
    // whether the table or the parsing is wrong.
    EXPECT_EQ(TrillionNumber(*bigOnes[i]).toNumString(), expected[i]);
  }
  // Every decimal table is plain digits.
  auto digitsOnly = [](const std::string& s) {
    // The empty string needs its own test, since find_first_not_of() returns npos for it too and
    // it would pass as digits.
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  };
  for (int j = 0; j < 9; ++j) {
    EXPECT_TRUE(digitsOnly(SOLDIER_HP_BASE[j]) && digitsOnly(SOLDIER_ATTK_BASE[j]) &&
                digitsOnly(SOLDIER_PRICE_BASE[j]))
        << j;
  }
  for (const std::string& p : HERO_PRICE) EXPECT_TRUE(digitsOnly(p)) << p;
  for (const std::string& p : MAGIC_BASE_PRICE) EXPECT_TRUE(digitsOnly(p)) << p;
  for (const std::string& p : SUMMON_BASE_PRICE) EXPECT_TRUE(digitsOnly(p)) << p;
}

TEST(DataTables, RowsAndSpotValues) {
  // Index 174 is 4 * 35 + 34, the last column of the fifth row of 35.
  EXPECT_EQ(MONSTER_BODY_OFFSET_X[174], 80);
  // Rows 1 to 4 must repeat row 0; the first difference ends the test and prints its row and
  // column.
  for (int t = 1; t < 5; ++t)
    for (int k = 0; k < 35; ++k)
      ASSERT_EQ(MONSTER_BODY_OFFSET_X[t * 35 + k], MONSTER_BODY_OFFSET_X[k]) << t << "," << k;
  EXPECT_EQ(TOTAL_FLOOR[4], 170);
  EXPECT_EQ(HERO_HP[9], 65);
  EXPECT_EQ(MONSTER_COIN_DROP[9], 280);
  EXPECT_FLOAT_EQ(SOLDIER_PRICE_MULTIPLIER[7], 1.26f);
  EXPECT_FLOAT_EQ(SUMMON_COOLDOWN[4], 3000.0f);
  EXPECT_EQ(EFF_SOLDIER_ATTK[2], "sounds/S101-0505.mp3");
  for (const std::string& s : MAGIC_UNLOCK_REQUIREMENT) EXPECT_TRUE(s.empty());
  EXPECT_EQ(SUMMON_UNLOCK_REQUIREMENT[2], "＊勇者 lv100以上");
}

TEST(DataTables, StoryTextsKeepEveryCharacter) {
  // The first line of tower 0's talk really ends with a closing bracket that opens nowhere.
  const std::string& first = TOWER_0_TALK[0];
  // The closing bracket takes several bytes in UTF-8, so its byte length is used to cut off the
  // whole last character.
  EXPECT_EQ(first.substr(first.size() - std::string("」").size()), "」");
  EXPECT_EQ(first,
            "可恶，命名神不在这里！\n这、这是带有麦克风的2p手柄！\n用这个的话我的声音就能传给他了！」");
  EXPECT_EQ(OPENING_BG1_TALK[2], "总算打倒魔王了･･････");
  EXPECT_EQ(TOWER_0_TALK[2], "诶，什么？你是……勇者？打倒魔王\n之后还有后续？");
  EXPECT_EQ(TOWER_2_TALK[5], "[？]");
  EXPECT_EQ(TOWER_0_TALK[9], "[勇者喜欢]啊！多亏了有你世界又恢复和平了！\n ");
  EXPECT_EQ(HERO_NAME[0], "勇者米●共");
  EXPECT_EQ(ENDING_TALK[2], "待续(请期待后续更新)");

  // Lengths and speaker tables line up; the new-name line of each tower is a bracketed name.
  const int counts[5] = {13, 9, 9, 9, 11};
  for (int t = 0; t < 5; ++t) {
    EXPECT_EQ(TOWER_TALK_COUNT[t], counts[t]);
    for (int i = 0; i < TOWER_TALK_COUNT[t]; ++i) {
      const int sp = TOWER_TALK_SPEAKER[t][i];
      // Speakers are limited to the values 0, 1 and 2.
      EXPECT_TRUE(sp >= 0 && sp <= 2);
      EXPECT_FALSE(TOWER_TALK[t][i].empty());
    }
    const std::string& name = TOWER_TALK[t][TOWER_NEW_HERO_NAME_INDEX[t]];
    EXPECT_EQ(name.front(), '[') << t;
    // Tower t introduces hero t + 1, since hero 0 is there from the start of the table. The name
    // is searched without its leading "勇者", so the talk line may leave that prefix out.
    EXPECT_NE(name.find(HERO_NAME[t + 1].substr(std::string("勇者").size())), std::string::npos)
        << t << " " << name;
  }
  EXPECT_EQ(OPENING_BG1_TALK_COUNT, 12);
  EXPECT_EQ(OPENING_BG3_TALK_COUNT, 5);
  EXPECT_EQ(ENDING_TALK_SPEAKER[1], 0);
}
