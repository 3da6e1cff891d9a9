// The one command-line parser of the shells, in this process: the common flags with their values,
// the strict numbers every numeric flag is read with, and the shell's own and declared flags.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ShellOptions.h"
#include "StrictNumber.h"

namespace {

// Names the shell for the base class, so that a test can make a fresh set of options without
// arguments.
struct TestOptions : platform::ShellOptions {
  TestOptions() : ShellOptions("test") {}
};

// Builds an argv as main would get it, program name first, and runs the parser on it. The words
// are taken by value because argv needs writable characters, and its pointers refer into them
// until the call returns.
bool parse(std::vector<std::string> args, TestOptions& o, std::string& error,
           const std::vector<platform::OwnFlag>& own = {}) {
  std::vector<char*> argv{const_cast<char*>("shell")};
  for (auto& a : args) argv.push_back(a.data());
  return platform::parseShellArgs(static_cast<int>(argv.size()), argv.data(), o, own, nullptr, error);
}

// The range is 0 to 100000000, both ends included. The two long numbers are 2^32 + 10 and 2^64 +
// 10: cut to 32 or 64 bits they would pass as 10, so the range has to be checked on the full
// value.
TEST(StrictNumber, WholeNumbersAreTheWholeTextInRangeWithoutWrapping) {
  struct Case {
    const char* text;
    bool ok;
    int64_t value;
  } cases[] = {
      {"0", true, 0},
      {"100000000", true, 100000000},
      {"-1", false, 0},
      {"100000001", false, 0},
      {"4294967306", false, 0},  // would be frame 10 as a 32-bit number
      {"18446744073709551626", false, 0},
      {"7x", false, 0},
      {" 7", false, 0},
      {"7 ", false, 0},
      {"+7", false, 0},
      {"", false, 0},
      {"0x10", false, 0},
      {"1e3", false, 0},
      {"3.0", false, 0},
  };
  for (const auto& c : cases) {
    // -42 lies outside the range and marks the output, which a refused text must leave as it was.
    int64_t n = -42;
    EXPECT_EQ(platform::parseWholeNumber(c.text, 0, 100000000, n), c.ok) << c.text;
    EXPECT_EQ(n, c.ok ? c.value : -42) << c.text;
  }
}

// Here an exponent is allowed, unlike with whole numbers: 1e3 gives 1000. 1e999 is beyond what a
// double holds, and nan and inf are refused although the C library's number reading knows these
// words.
TEST(StrictNumber, DecimalNumbersAreFiniteWholeTextsInRange) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"7", true, 7},    {"0.5", true, 0.5},     {"1e3", true, 1000}, {"3650", true, 3650},
      {"0", false, 0},  // more than 0
      {"-1", false, 0},  {"3650.5", false, 0},   {"nan", false, 0},   {"NAN", false, 0},
      {"inf", false, 0}, {"infinity", false, 0}, {"7x", false, 0},    {"7days", false, 0},
      {"", false, 0},    {" 1", false, 0},       {"1e999", false, 0},
  };
  for (const auto& c : cases) {
    double d = -42;
    // The true shuts out the lower bound itself, so 0 fails while 3650, the upper bound, passes.
    EXPECT_EQ(platform::parseDecimalNumber(c.text, 0, 3650, true, d), c.ok) << c.text;
    EXPECT_EQ(d, c.ok ? c.value : -42) << c.text;
  }
  double d = 0;
  EXPECT_TRUE(platform::parseDecimalNumber("0", 0, 1, false, d)) << "the lowest value itself, when allowed";
  // isDigits looks at the characters alone and has no range: these 31 digits pass though no 64-bit
  // number could hold them.
  EXPECT_TRUE(platform::isDigits("0123456789012345678901234567890"));
  for (const char* bad : {"", "abc", "-5", "+5", "1.5", "12 ", "1e9"})
    EXPECT_FALSE(platform::isDigits(bad)) << bad;
}

// Values come as the next word or after "=". A repeated --resources adds to the list in the order
// given. --coins stays text, since 12345678901234567890 is above the largest signed 64-bit number.
TEST(ShellOptions, CommonFlagsAreReadInBothSpellings) {
  TestOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--lang", "ja", "--edition=en", "--tablet", "--size=800x1000", "--data-dir", "/tmp/d",
                     "--mute", "--tower", "3", "--resources", "/r1", "--resources=/r2", "--shell-check",
                     "--coins=12345678901234567890"},
                    o, error))
      << error;
  EXPECT_EQ(o.language, "ja");
  EXPECT_EQ(o.edition, "en");
  EXPECT_TRUE(o.tablet);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 1000);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.getInt("tower", -1), 3);
  EXPECT_TRUE(o.has("shell-check"));
  EXPECT_EQ(o.get("coins").value_or(""), "12345678901234567890");
  EXPECT_EQ(o.resources, (std::vector<std::string>{"/r1", "/r2"}));
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.transfersSave());
}

// A word that begins with "--" is never taken as a value, so "--lang --tablet" lacks one. An empty
// value is a different error from a missing one. 4294967936 is 2^32 + 640 and 4294967296 is 2^32:
// wrapped to 32 bits they would pass as a width of 640 and as tower 0.
TEST(ShellOptions, UsageErrorsNameTheFlag) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--lang", "fr"}, "--lang ja|en: \"fr\" is not ja or en"},
      {{"--lang"}, "--lang ja|en: the value is missing"},
      {{"--lang", "--tablet"}, "--lang ja|en: the value is missing"},
      {{"--edition", "fr"}, "--edition zh|en: \"fr\" is not zh or en"},
      {{"--edition", "EN"}, "--edition zh|en: \"EN\" is not zh or en"},
      {{"--edition", "ja"}, "--edition zh|en: \"ja\" is not zh or en"},
      {{"--edition"}, "--edition zh|en: the value is missing"},
      {{"--edition="}, "--edition zh|en: the value is empty"},
      {{"--size", "big"}, "--size WxH: width and height each from 64 to 8192"},
      {{"--size", "32x32"}, "--size WxH: width and height each from 64 to 8192"},
      {{"--size", "640x960x2"}, "--size WxH"},
      {{"--size", "4294967936x960"}, "--size WxH"},
      {{"--data-dir="}, "--data-dir DIR: the value is empty"},
      {{"--data-dir", ""}, "--data-dir DIR: the value is empty"},
      {{"--export-save", ""}, "--export-save FILE: the value is empty"},
      {{"--export-save", "a", "--import-save", "b"}, "--export-save and --import-save exclude each other"},
      {{"--tablet=yes"}, "--tablet takes no value"},
      {{"stray"}, "unexpected argument stray"},
      {{"--tower", "9"}, "--tower N (0-4): \"9\" is not a whole number from 0 to 4"},
      {{"--tower", "4294967296"}, "--tower N (0-4): \"4294967296\""},
      {{"--tower", "--mute"}, "--tower N (0-4): the value is missing"},
      {{"--floor=0"}, "--floor F (1-170)"},
      {{"--coins", "abc"}, "--coins DIGITS: \"abc\" is not a whole number of decimal digits"},
      {{"--coins", ""}, "--coins DIGITS: the value is empty"},
      {{"--max-days", "nan"}, "--max-days DAYS (more than 0, at most 3650): \"nan\""},
      {{"--bot=yes"}, "--bot takes no value"},
      {{"--no-such-flag"}, "unknown flag --no-such-flag"},
  };
  for (const auto& c : cases) {
    // Fresh options for each case, so nothing an earlier line had set can sway the next.
    TestOptions o;
    std::string error;
    EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
    // Only the beginning has to match, which lets some cases above give just the flag and its
    // usage.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.args[0] << ": " << error;
  }
}

TEST(ShellOptions, AShellsOwnFlagsAreReadByTheSameRules) {
  int frames = -1;
  bool quiet = false;
  // Each own flag gives its name without dashes, whether it takes a value, and a handler. A
  // handler that returns false refuses the whole command line with the error it wrote. The one for
  // quiet returns its own assignment, which is true.
  const std::vector<platform::OwnFlag> own = {
      {"frames", true,
       [&frames](const std::string& v, std::string& error) {
         int64_t n = 0;
         if (!platform::parseWholeNumber(v, 0, 100, n)) {
           error = "--frames N (0-100)";
           return false;
         }
         // The range check above keeps n within 0 to 100, so the cast loses nothing.
         frames = static_cast<int>(n);
         return true;
       }},
      {"quiet", false, [&quiet](const std::string&, std::string&) { return quiet = true; }},
  };
  TestOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--frames=30", "--quiet", "--lang", "en"}, o, error, own)) << error;
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(quiet);
  for (std::vector<std::string> bad :
       {std::vector<std::string>{"--frames", "300"}, {"--frames"}, {"--quiet=1"}, {"--frames", "--quiet"}}) {
    TestOptions other;
    // Cleared because the string is shared by the cases: a message left from the one before would
    // satisfy the check below.
    error.clear();
    EXPECT_FALSE(parse(bad, other, error, own)) << bad[0];
    EXPECT_EQ(error.rfind("--", 0), 0u) << error;
  }
}

// Only the ja locale gives Japanese here; "C" and a null pointer fall to English.
TEST(ShellOptions, TheLanguageComesFromTheLocaleUnlessGiven) {
  EXPECT_EQ(platform::languageFromLocale("ja_JP.UTF-8"), "ja");
  EXPECT_EQ(platform::languageFromLocale("en_GB.UTF-8"), "en");
  EXPECT_EQ(platform::languageFromLocale("C"), "en");
  EXPECT_EQ(platform::languageFromLocale(nullptr), "en");
  // A language set beforehand wins even though LC_ALL says Japanese; the empty one below is filled
  // from it.
  TestOptions given;
  given.language = "en";
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  platform::resolveLanguage(given);
  EXPECT_EQ(given.language, "en");
  TestOptions fromLocale;
  platform::resolveLanguage(fromLocale);
  EXPECT_EQ(fromLocale.language, "ja");
  // The environment belongs to the whole process, so the variable must not stay set for the tests
  // that follow.
  unsetenv("LC_ALL");
}

}  // namespace
