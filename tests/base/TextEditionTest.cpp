/*
 * Compares the Chinese and English editions of the game's texts entry by entry. Small scanners
 * reduce a text to its printf conversions, its count of opening brackets and whether it holds CJK
 * characters, and the tests compare those results instead of the wording. GameTexts is flattened
 * into named entries by fields(), while the tables are walked through kLists. The remaining tests
 * tie the hero names to the tower talks and cover the choice of edition from a name or a browser
 * language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "base/TextEdition.h"

namespace {

// The printf conversions of a format, in order ("%d%s" -> {"d", "s"}; "%%" is none).
std::vector<std::string> conversions(const std::string& format) {
  std::vector<std::string> out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    size_t j = i + 1;
    while (j < format.size() && std::string("0123456789.-+ #l").find(format[j]) != std::string::npos) ++j;
    // Only the conversion letter is kept, so "%.0f" and "%.2f" both give "f"; a lone '%' at the
    // end gives nothing.
    if (j < format.size() && format[j] != '%') out.push_back(format.substr(j, 1));
    // Resuming after the character at j keeps the second '%' of "%%" from starting a conversion of
    // its own.
    i = j;
  }
  return out;
}

// True when the text holds a CJK character: ideographs, kana, CJK and full-width punctuation.
bool hasCjk(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte of a UTF-8 character gives its length, and the mask below keeps its payload
    // bits, 0x0F for three bytes. E4 B8 87 becomes 4, then 0x138 and finally 0x4E07, which lies in
    // the first range.
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (int k = 1; k < len && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
    i += len;
  }
  return false;
}

// Counts opening brackets, which mark words in the texts; '[' is ASCII and can't occur inside a
// multi-byte UTF-8 character.
int brackets(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '[';
  return n;
}

struct NamedList {
  const char* name;
  const TextList& list;
};

const NamedList kLists[] = {
    {"TOWER_NAME", TOWER_NAME},
    {"TOWER_BOSS_NAME", TOWER_BOSS_NAME},
    {"SOLDIER_NAME_JP", SOLDIER_NAME_JP},
    {"HERO_NAME", HERO_NAME},
    {"MAGIC_NAME", MAGIC_NAME},
    {"MAGIC_DESC", MAGIC_DESC},
    {"MAGIC_UNLOCK_REQUIREMENT", MAGIC_UNLOCK_REQUIREMENT},
    {"SUMMON_NAME", SUMMON_NAME},
    {"SUMMON_DESC", SUMMON_DESC},
    {"SUMMON_UNLOCK_REQUIREMENT", SUMMON_UNLOCK_REQUIREMENT},
    {"ITEM_NAME", ITEM_NAME},
    {"OPENING_BG1_TALK", OPENING_BG1_TALK},
    {"OPENING_BG3_TALK", OPENING_BG3_TALK},
    {"TOWER_0_TALK", TOWER_0_TALK},
    {"TOWER_1_TALK", TOWER_1_TALK},
    {"TOWER_2_TALK", TOWER_2_TALK},
    {"TOWER_3_TALK", TOWER_3_TALK},
    {"TOWER_4_TALK", TOWER_4_TALK},
    {"ENDING_TALK", ENDING_TALK},
};

// Every text field of GameTexts, with its name.
std::vector<std::pair<std::string, const char*>> fields(const GameTexts& t) {
  // Both editions are listed in the same order, since the test pairs the entries by index. The
  // pointers are kept as they are, so a null one reaches the test instead of being turned into a
  // string here.
  std::vector<std::pair<std::string, const char*>> f = {
      {"tutorialTapFloor", t.tutorialTapFloor},
      {"tutorialLevelUp", t.tutorialLevelUp},
      {"partyHp", t.partyHp},
      {"partyAttk", t.partyAttk},
      {"partySpeed", t.partySpeed},
      {"speedFormat", t.speedFormat},
      {"savePointRequirement", t.savePointRequirement},
      {"floorFormat", t.floorFormat},
      {"wyvernEffectFormat", t.wyvernEffectFormat},
      {"inventoryEmpty", t.inventoryEmpty},
      {"statusTowerCoin", t.statusTowerCoin},
      {"statusTowerTime", t.statusTowerTime},
      {"statusTowerFloor", t.statusTowerFloor},
      {"statusTotal", t.statusTotal},
      {"statusTotalCoin", t.statusTotalCoin},
      {"statusTotalTime", t.statusTotalTime},
      {"statusHeroCount", t.statusHeroCount},
      {"statusTopFloor", t.statusTopFloor},
      {"statusClearCount", t.statusClearCount},
      {"topFloorFormat", t.topFloorFormat},
      {"movieInviteFormat", t.movieInviteFormat},
      {"chestFoundFormat", t.chestFoundFormat},
      {"shareFormat", t.shareFormat},
      {"exitTitle", t.exitTitle},
      {"exitDetail", t.exitDetail},
      {"exitQuit", t.exitQuit},
      {"exitCancel", t.exitCancel},
      {"stageCleared", t.stageCleared},
      {"stageCoins", t.stageCoins},
  };
  for (int i = 0; i < ITEM_COUNT; ++i) {
    f.push_back({"itemEffect " + std::to_string(i), t.itemEffect[i]});
    f.push_back({"itemEffectUnit " + std::to_string(i), t.itemEffectUnit[i]});
  }
  for (int i = 0; i < 8; ++i) f.push_back({"statusPlaceholder " + std::to_string(i), t.statusPlaceholder[i]});
  for (int i = 0; i < 4; ++i) {
    f.push_back({"clearScoreName " + std::to_string(i), t.clearScoreName[i]});
    f.push_back({"clearScorePlaceholder " + std::to_string(i), t.clearScorePlaceholder[i]});
  }
  for (int i = 0; i < 2; ++i) f.push_back({"reminder " + std::to_string(i), t.reminder[i]});
  return f;
}

}  // namespace

TEST(TextEditions, EveryFormatTakesTheSameArgumentsInBothEditions) {
  const auto zh = fields(gameTexts(TextEdition::Zh));
  const auto en = fields(gameTexts(TextEdition::En));
  ASSERT_EQ(zh.size(), en.size());
  for (size_t i = 0; i < zh.size(); ++i) {
    // Stops the test before a null pointer is made into a std::string, which is undefined
    // behaviour.
    ASSERT_NE(zh[i].second, nullptr) << zh[i].first;
    ASSERT_NE(en[i].second, nullptr) << en[i].first;
    EXPECT_EQ(conversions(zh[i].second), conversions(en[i].second)) << en[i].first << ": " << en[i].second;
    EXPECT_EQ(brackets(zh[i].second), brackets(en[i].second)) << en[i].first;
    EXPECT_FALSE(hasCjk(en[i].second)) << en[i].first << ": " << en[i].second;
  }
  // The check itself sees a conversion that differs.
  EXPECT_NE(conversions("%d层"), conversions("%s F"));
  EXPECT_EQ(conversions("%.0f%%\n%.2f"), (std::vector<std::string>{"f", "f"}));
}

TEST(TextEditions, EveryTableIsWrittenWholeInEnglish) {
  for (const NamedList& l : kLists) {
    ASSERT_GT(l.list.size(), 0) << l.name;
    for (int i = 0; i < l.list.size(); ++i) {
      const std::string& zh = l.list.at(TextEdition::Zh, i);
      const std::string& en = l.list.at(TextEdition::En, i);
      // An entry may be blank, but then it has to be blank in both editions.
      EXPECT_EQ(zh.empty(), en.empty()) << l.name << " " << i;
      EXPECT_FALSE(hasCjk(en)) << l.name << " " << i << ": " << en;
      EXPECT_EQ(brackets(zh), brackets(en)) << l.name << " " << i << ": the same words marked";
      // A '%' before a word counts too: "5% more" skips the blank and yields "m".
      EXPECT_TRUE(conversions(en).empty()) << l.name << " " << i;
    }
  }
  // With no engine to ask, the tables show the Chinese edition.
  EXPECT_EQ(textEdition(), TextEdition::Zh);
  // Comparing addresses shows that [] hands out the Chinese entry itself, not an equal text from
  // elsewhere.
  EXPECT_EQ(&HERO_NAME[0], &HERO_NAME.at(TextEdition::Zh, 0));
}

TEST(TextEditions, TheNewNameLineNamesTheHeroInEachEdition) {
  for (TextEdition e : {TextEdition::Zh, TextEdition::En}) {
    const std::string prefix = e == TextEdition::Zh ? "勇者" : "Hero ";
    for (int t = 0; t < TOWER_COUNT; ++t) {
      std::string line = TOWER_TALK[t].at(e, TOWER_NEW_HERO_NAME_INDEX[t]);
      ASSERT_GE(line.size(), 2u);
      EXPECT_EQ(line.front(), '[');
      // Keeps what stands between the brackets: for "[Abc] x", find gives 4 and the length is 3,
      // so "Abc" remains.
      line = line.substr(1, line.find(']') - 1);
      // The line of tower t names hero t + 1, so HERO_NAME needs at least TOWER_COUNT + 1 entries,
      // and hero 0 isn't covered here.
      const std::string& hero = HERO_NAME.at(e, t + 1);
      EXPECT_EQ(hero, prefix + line) << editionName(e) << " tower " << t;
    }
  }
}

TEST(TextEditions, NamesAndBrowserLanguages) {
  EXPECT_EQ(parseEdition("zh"), TextEdition::Zh);
  EXPECT_EQ(parseEdition("en"), TextEdition::En);
  // An edition name has to match exactly: another case, a region suffix or a leading blank makes
  // it fail.
  for (const char* bad : {"", "EN", "en-US", "ja", " en", "english"}) EXPECT_FALSE(parseEdition(bad)) << bad;
  EXPECT_STREQ(editionName(TextEdition::En), "en");
  EXPECT_STREQ(editionName(TextEdition::Zh), "zh");

  // The part before '-' or '_' decides, whatever its case: "zh" and "ja" lead to Chinese, the
  // other languages here to English. "jam" shows that the first two letters alone aren't enough,
  // and an empty language falls back to Chinese.
  const struct {
    const char* language;
    TextEdition edition;
  } cases[] = {
      {"en-US", TextEdition::En}, {"en", TextEdition::En},         {"fr-FR", TextEdition::En},
      {"de", TextEdition::En},    {"jam", TextEdition::En},        {"zh", TextEdition::Zh},
      {"zh-CN", TextEdition::Zh}, {"zh-Hant-TW", TextEdition::Zh}, {"zh_TW", TextEdition::Zh},
      {"ZH-cn", TextEdition::Zh}, {"ja", TextEdition::Zh},         {"ja-JP", TextEdition::Zh},
      {"", TextEdition::Zh},
  };
  for (const auto& c : cases)
    EXPECT_EQ(editionForBrowserLanguage(c.language), c.edition) << '"' << c.language << '"';
}
