// --export-save and --import-save of the headless shell: a played tower's save to a file and into
// another data folder; a refused file names the key, exits 1 and leaves the store as it was.
#include <algorithm>
#include <fstream>

#include "HeadlessRun.h"

namespace {

TEST_F(HeadlessRun, SavedGameMovesThroughAFileAndABadOneIsRefused) {
  ASSERT_EQ(run("tower --tower 0 --bot --frames 900 --clock 1900000000 --out '" + path("played") + "'"), 0);
  const std::string played = path("played") + "/.tower-data";
  ASSERT_EQ(run("--export-save '" + path("save.json") + "' --data-dir '" + played + "'"), 0);
  const std::string file = readFile(path("save.json"));
  EXPECT_NE(file.find("\"format\": \"kestrune-saved-game\""), std::string::npos) << file;
  EXPECT_NE(file.find("\"CURR_COIN_KEY\": \""), std::string::npos) << file;

  ASSERT_EQ(run("--import-save '" + path("save.json") + "' --data-dir '" + path("moved") + "'"), 0);
  ASSERT_EQ(run("--export-save '" + path("again.json") + "' --data-dir '" + path("moved") + "'"), 0);
  EXPECT_EQ(readFile(path("again.json")), file);

  std::string bad = file;
  const size_t at = bad.find("\"HERO_LV_KEY\": ");
  ASSERT_NE(at, std::string::npos);
  bad.replace(at, bad.find('\n', at) - at, "\"HERO_LV_KEY\": -3");
  std::ofstream(path("bad.json")) << bad;
  EXPECT_EQ(run("--import-save '" + path("bad.json") + "' --data-dir '" + path("moved") + "'"), 1);
  EXPECT_NE(readFile(path("log.txt")).find("HERO_LV_KEY must be a whole number in 1..1000000"),
            std::string::npos)
      << readFile(path("log.txt"));
  ASSERT_EQ(run("--export-save '" + path("after.json") + "' --data-dir '" + path("moved") + "'"), 0);
  EXPECT_EQ(readFile(path("after.json")), file);
  EXPECT_EQ(run("--export-save '" + path("x.json") + "' --data-dir '" + path("nothing-here") + "'"), 1);
}

// Bad flags end the run at once with status 2 and one line naming the flag and its range.
TEST_F(HeadlessRun, BadFlagsAreUsageErrorsNamingTheFlag) {
  expectUsageErrors({
      {"tower --tower 9", "kestrune-headless: --tower N (0-4): \"9\" is not a whole number from 0 to 4"},
      {"tower --tower --bot", "kestrune-headless: --tower N (0-4): the value is missing"},
      {"play --frobnicate", "kestrune-headless: unknown flag --frobnicate"},
      {"play --frames -5", "kestrune-headless: --frames N (0-100000000)"},
      {"play --size 3x3", "kestrune-headless: --size WxH: width and height each from 16 to 8192"},
  });
}

}  // namespace
