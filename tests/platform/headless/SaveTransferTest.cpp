// --export-save and --import-save of the headless shell: a played tower's save to a file and into
// another data folder; a refused file names the key, exits 1 and leaves the store as it was; an
// import over a game keeps that game as a backup that imports back.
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

  // A good import over a game keeps that game in the data folder, and importing it brings it back.
  std::string other = file;
  other.replace(at, other.find('\n', at) - at, "\"HERO_LV_KEY\": 5");
  std::ofstream(path("other.json")) << other;
  ASSERT_EQ(run("--import-save '" + path("other.json") + "' --data-dir '" + path("moved") + "'"), 0);
  const std::string log = readFile(path("log.txt"));
  const std::string kept = "the save it replaced is kept in ";
  const size_t named = log.find(kept);
  ASSERT_NE(named, std::string::npos) << log;
  const std::string backup = log.substr(named + kept.size(), log.find(" (", named) - named - kept.size());
  EXPECT_EQ(backup.rfind(path("moved") + "/saved-game-backup-", 0), 0u) << backup;
  ASSERT_EQ(run("--import-save '" + backup + "' --data-dir '" + path("moved") + "'"), 0);
  ASSERT_EQ(run("--export-save '" + path("back.json") + "' --data-dir '" + path("moved") + "'"), 0);
  EXPECT_EQ(readFile(path("back.json")), file);
}

// Bad flags end the run at once with status 2 and one line naming the flag and its range.
TEST_F(HeadlessRun, BadFlagsAreUsageErrorsNamingTheFlag) {
  expectUsageErrors({
      {"tower --tower 9", "kestrune-headless: --tower N (0-4): \"9\" is not a whole number from 0 to 4"},
      {"tower --tower --bot", "kestrune-headless: --tower N (0-4): the value is missing"},
      {"play --frobnicate", "kestrune-headless: unknown flag --frobnicate"},
      {"play --frames -5", "kestrune-headless: --frames N (0-100000000)"},
      {"play --size 3x3", "kestrune-headless: --size WxH: width and height each from 64 to 8192"},
      // Numbers are read whole, in range and without wrapping around.
      {"play --dump-scene 4294967306", "kestrune-headless: --dump-scene wants frame numbers from 0 to"},
      {"play --shots 1,,2", "kestrune-headless: --shots wants frame numbers"},
      {"play --frames 60x", "kestrune-headless: --frames N (0-100000000)"},
      {"play --taps '4294967297:320,500'", "kestrune-headless: --taps wants FRAME:X,Y"},
      {"play --taps '10:nan,500'", "kestrune-headless: --taps wants FRAME:X,Y"},
      {"autoplay --policy idle --days 7x", "kestrune-headless: --days D (more than 0, at most 3650): \"7x\""},
      {"story --max-days nan", "kestrune-headless: --max-days DAYS (more than 0, at most 3650): \"nan\""},
      {"story --max-days inf", "kestrune-headless: --max-days DAYS (more than 0, at most 3650)"},
      {"tower --tower 0 --coins abc", "kestrune-headless: --coins DIGITS: \"abc\" is not a whole number"},
      {"tower --tower 0 --coins -5", "kestrune-headless: --coins DIGITS: \"-5\""},
      {"tower --tower 0 --seed 4294967297", "kestrune-headless: --seed S (0-2147483647)"},
  });
}

}  // namespace
