// Every text of both editions laid out with the real font at the size its label uses, in the box
// the screen gives that label: the room up to the next thing drawn beside it (a price, a button,
// the other half of a row) or inside the picture behind it. The boxes come from the same
// positions as the screens and from the generated pictures' sizes. A text that overflows fails
// with its edition, its box, its width and the room it had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "base/ShortScale.h"
#include "base/TextEdition.h"
#include "base/TrillionNumber.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "ui/InventoryContent.h"
#include "ui/StatusNode.h"
#include "widgets/CustomLabel.h"

namespace {

constexpr const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
constexpr float kScreenWidth = 640;
constexpr float kMargin = 10;  // kept free at a box's edge

// One kind of label: its font size and the room it has. A height of 0 leaves the lines free.
struct Box {
  std::string what;
  int fontSize;
  float width;
  float height;
  std::vector<std::string> texts;
};

// Two labels of one row, the name left and its value right, sharing the row's width.
struct Row {
  std::string what;
  int fontSize;
  float width;
  std::vector<std::pair<std::string, std::string>> pairs;
};

ke::Size pictureSize(const std::string& path) {
  ke::RefPtr<ke::Sprite> s(ke::Sprite::create(path));
  return s ? s->contentSize() : ke::Size();
}

std::string format(const char* fmt, int a) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}
std::string format(const char* fmt, const std::string& a) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, a.c_str());
  return buf;
}
std::string format(const char* fmt, const std::string& a, int b) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, a.c_str(), b);
  return buf;
}

std::vector<std::string> all(const TextList& list) { return {list.begin(), list.end()}; }
std::vector<std::string> spokenBy(const TextList& list, const int* speakers, int speaker) {
  std::vector<std::string> out;
  for (int i = 0; i < list.size(); ++i)
    if (speakers[i] == speaker) out.push_back(list[i]);
  return out;
}
std::vector<std::string> withLevel(const TextList& names, const char* level) {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(n + "   [Lv." + level + "]");
  return out;
}

// Width and height of a text as a CustomLabel lays it out (the brackets are not shown).
ke::Size measure(const std::string& text, int fontSize) {
  ke::RefPtr<CustomLabel> label(CustomLabel::create(text, kFont, fontSize, 0));
  // As the screens' labels with marked words: the brackets are not drawn.
  if (label) label->setSecondaryColor(ke::Color3B::white(), true);
  return label ? ke::Size(label->getMaxLineWidth(), label->getTotalHeight()) : ke::Size();
}

class TextFit : public GameFixture {
 protected:
  // The boxes of the current edition's texts.
  std::vector<Box> boxes() const {
    const GameTexts& t = gameTexts();
    const bool english = textEdition() == TextEdition::En;
    std::vector<Box> b;

    b.push_back(
        {"header hero name", 27, pictureSize("UI/bg_hero_head.png").width - 80 - kMargin, 0, all(HERO_NAME)});

    // A panel row: the name from x -240 up to the price, which ends at 262 less its "G" and is
    // two units wide at most: four digits a unit in Chinese, three in English, 16 each.
    const float unit = pictureSize("UI/number/JP/number_shop_digit_00.png").width;
    const float tail = pictureSize("UI/number/number_shop_g.png").width;
    const float price = 2 * ((english ? 3 : 4) * 16 + unit) + tail;
    const float rowName = 262 - price - (-240) - kMargin;
    std::vector<std::string> party = withLevel(HERO_NAME, "1000000");
    for (const std::string& s : withLevel(SOLDIER_NAME_JP, "1000000")) party.push_back(s);
    b.push_back({"party row name", 23, rowName, 0, party});
    std::vector<std::string> shop = withLevel(MAGIC_NAME, "1000");
    for (const std::string& s : withLevel(SUMMON_NAME, "1000")) shop.push_back(s);
    b.push_back({"shop row name", 23, rowName, 0, shop});
    // The captions end at x -45 and start right of the 90-wide icon centred at -215.
    const float icon = pictureSize("UI/shop/job_01.png").width;
    b.push_back(
        {"party captions", 20, -45 - (-215 + icon / 2) - kMargin, 0, {t.partyHp, t.partyAttk, t.partySpeed}});
    // The description from x -140 to the row's button, centred at 190.
    const float button = pictureSize("UI/shop/btn_buy_off.png").width;
    std::vector<std::string> desc = all(MAGIC_DESC);
    for (const std::string& s : all(SUMMON_DESC)) desc.push_back(s);
    b.push_back({"shop description", 20, 190 - button / 2 - (-140) - kMargin, 0, desc});
    // The requirement ends at x 270 and may reach back to the frame's left edge.
    std::vector<std::string> req = all(SUMMON_UNLOCK_REQUIREMENT);
    req.push_back(format(t.savePointRequirement, 9991));
    b.push_back(
        {"shop requirement", 20, 270 + pictureSize("UI/shop/frame_shop.png").width / 2 - kMargin, 0, req});

    // The inventory row: title and effect from 170 into the frame to its right edge.
    const float itemRoom = pictureSize("UI/frame_itemlist.png").width - 170 - kMargin;
    std::vector<std::string> titles, effects;
    for (int i = 0; i < ITEM_COUNT; ++i) {
      titles.push_back(InventoryContent::titleText(i, 999));
      effects.push_back(InventoryContent::effectText(i, 999));
    }
    b.push_back({"inventory title", 23, itemRoom, 0, titles});
    b.push_back({"inventory effect", 20, itemRoom, 0, effects});
    b.push_back({"inventory empty",
                 26,
                 pictureSize("UI/bg_itemlist.png").width - 2 * kMargin,
                 0,
                 {t.inventoryEmpty}});

    // The status panels' titles, centred on their pictures.
    std::vector<std::string> towers = all(TOWER_NAME);
    towers.push_back(t.statusTotal);
    b.push_back({"status title", 20, pictureSize("Game/bg_status_00.png").width - 2 * kMargin, 0, towers});

    // The story: each speaker's label in its bubble or frame, or across the screen.
    const ke::Size heroBubble = pictureSize("Opening/bg_hero_tal.png");
    b.push_back({"opening hero", 21, heroBubble.width - 2 * kMargin, 0,
                 spokenBy(OPENING_BG1_TALK, OPENING_BG1_TALK_SPEAKER, 0)});
    b.push_back({"opening narrator", 25, kScreenWidth - 2 * kMargin, 0,
                 spokenBy(OPENING_BG1_TALK, OPENING_BG1_TALK_SPEAKER, 2)});
    const ke::Size godFrame = pictureSize("Clear/bg_god_talk.png");
    b.push_back({"opening sky", 21, godFrame.width - 2 * kMargin, 0, all(OPENING_BG3_TALK)});
    const ke::Size clearBubble = pictureSize("Clear/bg_hero_tal.png");
    std::vector<std::string> hero, god, narrator;
    for (int tower = 0; tower < TOWER_COUNT; ++tower) {
      for (const std::string& s : spokenBy(TOWER_TALK[tower], TOWER_TALK_SPEAKER[tower], 0))
        hero.push_back(s);
      for (const std::string& s : spokenBy(TOWER_TALK[tower], TOWER_TALK_SPEAKER[tower], 1)) god.push_back(s);
      for (const std::string& s : spokenBy(TOWER_TALK[tower], TOWER_TALK_SPEAKER[tower], 2))
        narrator.push_back(s);
    }
    for (const std::string& s : spokenBy(ENDING_TALK, ENDING_TALK_SPEAKER, 0)) hero.push_back(s);
    b.push_back({"clear hero", 21, clearBubble.width - 2 * kMargin, 0, hero});
    // The god's lines start 100 left of the frame's centre and run to its right edge.
    b.push_back({"clear god", 21, godFrame.width / 2 + 100 - kMargin, 0, god});
    b.push_back({"clear narrator", 21, godFrame.width - 2 * kMargin, 0, narrator});
    b.push_back({"ending", 21, kScreenWidth - 2 * kMargin, 0, spokenBy(ENDING_TALK, ENDING_TALK_SPEAKER, 1)});

    b.push_back({"tutorial",
                 21,
                 pictureSize("UI/bg_foot.png").width - 2 * kMargin,
                 0,
                 {t.tutorialTapFloor, t.tutorialLevelUp}});
    // The info bar's text starts 225 left of its centre.
    std::vector<std::string> info;
    for (const std::string& item : ITEM_NAME) info.push_back(format(t.chestFoundFormat, item));
    info.push_back(t.stageCleared);
    b.push_back({"info bar", 25, pictureSize("UI/bg_head_info.png").width / 2 + 225 - kMargin, 0, info});
    std::vector<std::string> plates = all(TOWER_NAME);
    plates.push_back("?????");
    b.push_back(
        {"map tower name", 23, pictureSize("Select/frame_tower_name.png").width - kMargin, 0, plates});
    // The reward dialog's invitation starts 70 left of its picture's centre.
    std::vector<std::string> invite;
    for (const std::string& name : HERO_NAME) invite.push_back(format(t.movieInviteFormat, name));
    b.push_back(
        {"movie invite", 20, pictureSize("MovieAds/txt_movie.png").width / 2 + 70 - kMargin, 0, invite});
    return b;
  }

  // The rows whose name and value share one width.
  std::vector<Row> rows() const {
    const GameTexts& t = gameTexts();
    const std::string coins = unitText(TrillionNumber(std::string(228, '9')), 2) + " G";
    const std::string time = StatusNode::timeText(99999 * 3600 + 59 * 60 + 59);
    std::string longestTower;
    for (const std::string& name : TOWER_NAME)
      if (measure(name, 20).width > measure(longestTower, 20).width) longestTower = name;
    std::string longestBoss;
    for (const std::string& name : TOWER_BOSS_NAME)
      if (measure(name, 20).width > measure(longestBoss, 20).width) longestBoss = name;
    const std::string floor = format(t.floorFormat, 170);
    std::vector<Row> r;
    // The status rows: the name at x -190, the value ending at +190.
    r.push_back({"status row",
                 20,
                 380 - kMargin,
                 {{t.statusTowerCoin, coins},
                  {t.statusTowerTime, time},
                  {t.statusTowerFloor, floor},
                  {t.statusTotalCoin, coins},
                  {t.statusTotalTime, time},
                  {t.statusHeroCount, "9999999999"},
                  {t.statusTopFloor, format(t.topFloorFormat, longestTower, 170)},
                  {t.statusClearCount, "99"}}});
    // The clear's score: the name at x -180, the value ending at +180.
    r.push_back({"clear score",
                 20,
                 360 - kMargin,
                 {{t.clearScoreName[0], coins},
                  {t.clearScoreName[1], time},
                  {t.clearScoreName[2], floor},
                  {t.clearScoreName[3], longestBoss}}});
    return r;
  }

  // The texts that do not fit, one line each.
  std::vector<std::string> overflows() const {
    std::vector<std::string> out;
    char line[768];
    for (const Box& box : boxes()) {
      EXPECT_GT(box.width, 0) << box.what << ": a box needs its picture";
      EXPECT_FALSE(box.texts.empty()) << box.what;
      for (const std::string& text : box.texts) {
        const ke::Size size = measure(text, box.fontSize);
        EXPECT_GT(size.width, 0) << box.what << ": \"" << text << "\" laid out to nothing";
        if (size.width > box.width || (box.height > 0 && size.height > box.height)) {
          std::snprintf(line, sizeof line, "%s: \"%s\" is %.0f x %.0f, the box %.0f x %.0f", box.what.c_str(),
                        text.c_str(), size.width, size.height, box.width, box.height);
          out.push_back(line);
        }
      }
    }
    for (const Row& row : rows()) {
      for (const auto& [name, value] : row.pairs) {
        const float w = measure(name, row.fontSize).width + kMargin + measure(value, row.fontSize).width;
        if (w > row.width) {
          std::snprintf(line, sizeof line, "%s: \"%s\" and \"%s\" take %.0f of %.0f", row.what.c_str(),
                        name.c_str(), value.c_str(), w, row.width);
          out.push_back(line);
        }
      }
    }
    return out;
  }
};

}  // namespace

TEST_F(TextFit, EveryTextOfBothEditionsFitsItsBox) {
  startPlaying();
  for (TextEdition e : {TextEdition::Zh, TextEdition::En}) {
    setTextEdition(e);
    std::string report;
    for (const std::string& line : overflows()) report += "\n  " + line;
    EXPECT_TRUE(report.empty()) << editionName(e) << " edition:" << report;
  }
  setTextEdition(TextEdition::Zh);
}

// The measure sees an overflow: a line twice as long is about twice as wide, more lines are
// higher, and the brackets of marked words take no room.
TEST_F(TextFit, AnOverlongTextIsSeen) {
  startPlaying();
  const float one = measure("Hero & Anteater", 27).width;
  EXPECT_GT(one, 100);
  EXPECT_GT(measure("Hero & Anteater Hero & Anteater", 27).width, 1.9f * one);
  EXPECT_FLOAT_EQ(measure("[Hero] & Anteater", 27).width, one) << "the brackets are not shown";
  EXPECT_GT(measure("a\nb\nc", 21).height, 2.5f * measure("a", 21).height);
}
