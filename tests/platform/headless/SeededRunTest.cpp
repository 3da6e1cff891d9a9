// Seeded tower runs against the saved games they left when they were recorded: the battle, the
// autosave and the store may be made faster, but a run with the same seed must still save the
// same game. A change that means to alter how the game plays re-records the files with
// KESTRUNE_RECORD_SEEDED_RUNS=1 (and says so in its commit).
#include <cstdlib>
#include <fstream>

#include "HeadlessRun.h"

namespace {

TEST_F(HeadlessRun, SeededRunsSaveTheRecordedGame) {
  struct Case {
    const char* args;
    const char* recorded;
  } cases[] = {
      // Floors climbed and coins earned on a small tower.
      {"--tower 1 --floor 12 --hero-level 40 --companions 8 --summons 2 --frames 6000",
       "seeded_tower1_6000_frames.json"},
      // The longest tower, every floor open: 170 floors of monsters every frame.
      {"--tower 4 --floor 170 --hero-level 300 --companions 100 --summons 10 --frames 3000",
       "seeded_tower4_3000_frames.json"},
  };
  const bool record = std::getenv("KESTRUNE_RECORD_SEEDED_RUNS") != nullptr;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string out = path("run" + std::to_string(++n));
    ASSERT_EQ(run(std::string("tower ") + c.args + " --bot --seed 15 --clock 1800000000 --out '" + out + "'"),
              0);
    const std::string saved = path("saved" + std::to_string(n) + ".json");
    std::string exportArgs = "--export-save '" + saved;
    exportArgs += "' --data-dir '" + out + "/.tower-data'";
    ASSERT_EQ(run(exportArgs), 0);
    const std::string file =
        std::string(KESTRUNE_SOURCE_DIR) + "/tests/platform/headless/fixtures/" + c.recorded;
    if (record) std::ofstream(file, std::ios::binary) << readFile(saved);
    const std::string expected = readFile(file);
    ASSERT_FALSE(expected.empty()) << file;
    EXPECT_EQ(readFile(saved), expected) << "the run saved another game than the one recorded in " << file;
  }
}

}  // namespace
