/*
 * Checks how the desktop program's command line becomes an Options object: a helper turns a list
 * of strings into argc and argv, and the tests look at the values read, at the refusals with their
 * error text, and at the language picked from a locale name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DesktopOptions.h"

namespace {

// Takes args by value because argv needs writable characters. The pointers lead into this copy,
// which ends with the call, so o must not keep them.
bool parse(std::vector<std::string> args, desktop::Options& o, std::string& error) {
  std::vector<char*> argv{const_cast<char*>("kestrune")};
  for (auto& a : args) argv.push_back(a.data());
  return desktop::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(DesktopOptions, FlagsAreReadWithTheirValues) {
  desktop::Options o;
  std::string error;
  // Mixes "--name value" with "--name=value", and repeats --resources, whose values add up in the
  // order given.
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
}

TEST(DesktopOptions, LanguageComesFromTheLocale) {
  EXPECT_EQ(desktop::languageFromLocale("ja_JP.UTF-8"), "ja");
  EXPECT_EQ(desktop::languageFromLocale("en_GB.UTF-8"), "en");
  EXPECT_EQ(desktop::languageFromLocale("C"), "en");
  // A null pointer is what std::getenv returns for an unset variable; it gives English, like the
  // "C" locale.
  EXPECT_EQ(desktop::languageFromLocale(nullptr), "en");
}

}  // namespace
