// The localized text file: the line rules, whole files with odd line ends, and the table's
// load-once / retry-while-empty behaviour.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/base/Files.h"
#include "persistence/LocalizedString.h"

namespace {

struct LineCase {
  const char* line;
  bool parsed;
  const char* key;
  const char* value;
};

TEST(LocalizedLine, FollowsTheFileRules) {
  const LineCase cases[] = {
      {R"("APP_NAME" = "Game";)", true, "APP_NAME", "Game"},
      {R"(APP_NAME = Game;)", true, "APP_NAME", "Game"},    // no quotes at all
      {R"("APP_NAME"="Game";)", true, "APP_NAME", "Game"},  // the dropped character is the quote
      {R"(APP_NAME=Game;)", true, "APP_NAM", "Game"},       // ... or the key's last letter
      {"\t \"KEY\" =  \t\"v\";  ", true, "KEY", "v"},       // blanks and tabs around
      {R"("K" = "a = b";)", true, "K", "a = b"},            // the first "=" splits
      {R"("K" = "two\nlines";)", true, "K", "two\nlines"},  // backslash n is a line break
      {R"("K" = "end\";)", true, "K", "end\\"},             // a lone backslash stays
      {R"("K" = "";)", true, "K", ""},
      {R"("K" = "x";;;)", true, "K", "x"},                            // every trailing ";"
      {R"("K" = "x" ;)", true, "K", "x\" "},                          // ";" then quotes, in that order
      {R"("名前" = "カストルーネ";)", true, "名前", "カストルーネ"},  // UTF-8 as bytes
      {R"(= "v";)", true, "", "v"},
      {R"("URL" = "http://example.com";)", false, "", ""},  // "//" anywhere
      {R"(// "K" = "v";)", false, "", ""},
      {R"(/* "K" = "v"; */)", false, "", ""},
      {R"("K" = "v"; */)", false, "", ""},
      {R"("K" "v";)", false, "", ""},  // no "="
      {"", false, "", ""},
  };
  for (const LineCase& c : cases) {
    std::string key = "unset", value = "unset";
    EXPECT_EQ(parseLocalizedLine(c.line, key, value), c.parsed) << c.line;
    if (c.parsed) {
      EXPECT_EQ(key, c.key) << c.line;
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

TEST(LocalizedText, ParsesWholeFilesWithOddLineEndsAndBytes) {
  using namespace std::string_literals;
  std::map<std::string, std::string> table;
  const std::string text =
      "// header comment\r\n"
      "\"APP_NAME\" = \"First\";\r\n"
      "\"APP_NAME\" = \"Second\";\n"  // a key defined twice keeps its first value
      "\xff\xfe\x01 = \x80;\n"
      "\n"
      "\"A\" = \"x\0y\";\n"
      "\"LAST\" = \"no newline\";"s;  // a NUL byte inside, and no final line end
  parseLocalizedText(text, table);
  EXPECT_EQ(table.at("APP_NAME"), "First");  // CR-LF ends a line like LF
  EXPECT_EQ(table.at("LAST"), "no newline");
  EXPECT_EQ(table.at("\xff\xfe\x01"), "\x80");
  EXPECT_EQ(table.at("A"), "x\0y"s);
  EXPECT_EQ(table.size(), 4u);

  // A line far longer than any real one is still just a line.
  std::map<std::string, std::string> big;
  parseLocalizedText("\"K\" = \"" + std::string(4 << 20, 'v') + "\";\n\"Z\" = \"z\";", big);
  EXPECT_EQ(big.at("K").size(), size_t(4 << 20));
  EXPECT_EQ(big.at("Z"), "z");
}

TEST(LocalizedTable, ReturnsTheKeyPointerWhenAbsentAndLoadsOnce) {
  int loads = 0;
  LocalizedStringTable table([&]() -> std::optional<std::string> {
    ++loads;
    return std::string("\"NOTICE_TEXT\" = \"Notice\";\n");
  });
  const char* missing = "CANCEL_TEXT";
  EXPECT_EQ(table.lookup(missing), missing);  // the same pointer, not a copy
  const char* notice = table.lookup("NOTICE_TEXT");
  EXPECT_STREQ(notice, "Notice");
  EXPECT_EQ(table.lookup("NOTICE_TEXT"), notice);  // stable
  EXPECT_EQ(loads, 1);
}

TEST(LocalizedTable, RetriesWhileTheFileGivesNothing) {
  int loads = 0;
  LocalizedStringTable table([&]() -> std::optional<std::string> {
    ++loads;
    if (loads == 1) return std::nullopt;                       // missing
    if (loads == 2) return std::string("// only comments\n");  // no entries
    return std::string("\"INSTALL_TEXT\" = \"Install\";");
  });
  const char* key = "INSTALL_TEXT";
  EXPECT_EQ(table.lookup(key), key);
  EXPECT_EQ(table.lookup(key), key);
  EXPECT_STREQ(table.lookup(key), "Install");
  EXPECT_STREQ(table.lookup(key), "Install");
  EXPECT_EQ(loads, 3);
}

TEST(LocalizedString, ReadsTheShippedFilesForTheChosenLanguage) {
  // The committed files, found the way the game finds resources.
  ke::context().files().setResourceRoots({std::string(KESTRUNE_SOURCE_DIR) + "/resources"});
  ke::context().files().setSearchPaths({"hd"});
  ASSERT_TRUE(ke::context().files().exists("Localized_ja"));
  ASSERT_TRUE(ke::context().files().exists("Localized_en"));
  int asked = 0;
  setLocalizedLanguageQuery([&] {
    ++asked;
    return true;
  });
  std::map<std::string, std::string> ja;
  parseLocalizedText(*ke::context().files().readText("Localized_ja"), ja);
  std::map<std::string, std::string> en;
  parseLocalizedText(*ke::context().files().readText("Localized_en"), en);
  ASSERT_NE(ja["APP_NAME"], en["APP_NAME"]);  // so the texts below show which file was read
  for (const char* key : {"APP_NAME", "MOREAPP_URL_AND", "NOTICE_TEXT", "CANCEL_TEXT", "INSTALL_TEXT"}) {
    ASSERT_EQ(ja.count(key), 1u) << key;
    EXPECT_EQ(localizedString(key, "comment"), ja.at(key)) << key;
  }
  // The language was asked once and is kept even if the device changes it later.
  setLocalizedLanguageQuery([] { return false; });
  EXPECT_EQ(localizedString("APP_NAME", nullptr), ja.at("APP_NAME"));
  EXPECT_EQ(asked, 1);
  const char* unknown = "NO_SUCH_KEY";
  EXPECT_EQ(localizedString(unknown, ""), unknown);
}

}  // namespace
