#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/OutsideText.h"

namespace {

TEST(OutsideTextTest, QuotedTextCannotEndALineNorReachTheTerminal) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\nINJECTED: response code: 200", "\"a\\nINJECTED: response code: 200\""},
      {"\r\t", "\"\\r\\t\""},
      {"\x1b[2J\x07", "\"\\x1b[2J\\x07\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {"\xc2\x9b"
       "31m",
       "\"\\u009b31m\""},                    // the C1 escape, written as UTF-8
      {"\x7f\xff", "\"\\x7f\\xff\""},        // DEL and a byte that starts no character
      {"勇者「改名」", "\"勇者「改名」\""},  // characters are kept whole
      {std::string("nul\0x", 5), "\"nul\\x00x\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ke::quoted(c.in), c.out) << c.in;
}

TEST(OutsideTextTest, CutsCountCharactersAndNeverSplitOne) {
  EXPECT_EQ(ke::cutText("abcdef", 6), "abcdef");
  EXPECT_EQ(ke::cutText("abcdef", 4), "abcd...");
  EXPECT_EQ(ke::cutText("勇者改名吧", 2), "勇者...");
  EXPECT_EQ(ke::cutText("", 0), "");
  // A broken character at the end counts byte by byte and stays as it is.
  EXPECT_EQ(ke::cutText("ab\xe5\x8b", 3), "ab\xe5...");
  EXPECT_EQ(ke::quoted("勇者改名吧", 3), "\"勇者改\"...");
  EXPECT_EQ(ke::quoted(std::string(100000, 'x'), 300).size(), 305u);
}

TEST(OutsideTextTest, EveryLogCallIsOneLineWhateverItsArguments) {
  std::vector<std::string> lines;
  ke::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  ke::log("Dialog Ads:%s,%d", "x\nINJECTED: response code: 200\x1b[0m", 5);
  ke::log("kept: %s", "勇者 \"as is\"");
  ke::setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Dialog Ads:x\\nINJECTED: response code: 200\\x1b[0m,5");
  EXPECT_EQ(lines[1], "kept: 勇者 \"as is\"");
}

}  // namespace
