#include <gtest/gtest.h>

#include <vector>

#include "DesktopOptions.h"

namespace {

bool parse(std::vector<std::string> args, desktop::Options& o, std::string& error) {
  std::vector<char*> argv{const_cast<char*>("kestrune")};
  for (auto& a : args) argv.push_back(a.data());
  return desktop::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(DesktopOptions, FlagsAreReadWithTheirValues) {
  desktop::Options o;
  std::string error;
  ASSERT_TRUE(parse({"--lang", "ja", "--tablet", "--size=800x1000", "--data-dir", "/tmp/d", "--mute",
                     "--tower", "3", "--resources", "/r1", "--resources=/r2", "--shell-check"},
                    o, error))
      << error;
  EXPECT_EQ(o.language, "ja");
  EXPECT_TRUE(o.tablet);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 1000);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.getInt("tower", -1), 3);
  EXPECT_TRUE(o.has("shell-check"));
  EXPECT_EQ(o.resources, (std::vector<std::string>{"/r1", "/r2"}));
  EXPECT_FALSE(o.help);
}

TEST(DesktopOptions, BadArgumentsAreUsageErrors) {
  const std::vector<std::vector<std::string>> bad = {
      {"--lang", "fr"},        {"--lang"},      {"--size", "big"}, {"--size", "10x10"},
      {"--size", "640x960x2"}, {"--data-dir="}, {"stray"},
  };
  for (const auto& args : bad) {
    desktop::Options o;
    std::string error;
    EXPECT_FALSE(parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  // Flags of the modes and launchers: an unknown one, a missing or out-of-range value is an error
  // that names the flag and its range, never a silent default or a neighbouring tower.
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--tower", "9"}, "--tower N (0-4): \"9\" is not a whole number from 0 to 4"},
      {{"--tower", "-1"}, "--tower N (0-4): \"-1\""},
      {{"--tower", "x"}, "--tower N (0-4): \"x\""},
      {{"--tower", "--mute"}, "--tower N (0-4): the value is missing"},
      {{"--tower"}, "--tower N (0-4): the value is missing"},
      {{"--floor=0"}, "--floor F (1-170)"},
      {{"--bot=yes"}, "--bot takes no value"},
      {{"--no-such-flag"}, "unknown flag --no-such-flag"},
  };
  for (const auto& c : cases) {
    desktop::Options o;
    std::string error;
    EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  desktop::Options o;
  std::string error;
  ASSERT_TRUE(parse({"--tower", "4", "--floor=170", "--bot"}, o, error)) << error;
  EXPECT_EQ(o.getInt("tower", -1), 4);
}

// The help text is the installed manual page too: it names nothing an install lacks (the source
// tree's scripts).
TEST(DesktopOptions, TheHelpNamesNoScriptOfTheSourceTree) {
  const std::string usage = desktop::usageText();
  EXPECT_NE(usage.find("--ads-demo"), std::string::npos);
  EXPECT_EQ(usage.find("./run"), std::string::npos) << usage;
  EXPECT_EQ(usage.find("./test"), std::string::npos) << usage;
}

TEST(DesktopOptions, LanguageComesFromTheLocale) {
  EXPECT_EQ(desktop::languageFromLocale("ja_JP.UTF-8"), "ja");
  EXPECT_EQ(desktop::languageFromLocale("en_GB.UTF-8"), "en");
  EXPECT_EQ(desktop::languageFromLocale("C"), "en");
  EXPECT_EQ(desktop::languageFromLocale(nullptr), "en");
}

}  // namespace
