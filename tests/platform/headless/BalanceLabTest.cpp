// The balance lab as a designer and a batch of machines use it: a sweep played under a tuning
// file, refused tunings and shares, a sweep cut into shares on "machines" and merged back into
// the bytes of one run, and the saved games of a tuned sweep that the game never loads.
#include <filesystem>
#include <set>
#include <vector>

#include "HeadlessRun.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of a folder by its relative path, CSVs only (the logs and wall times differ by
// machine and run).
std::map<std::string, std::string> csvFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().extension() == ".csv" &&
        e.path().string().find("/plots/") == std::string::npos)
      files[fs::relative(e.path(), dir).string()] = readAll(e.path());
  }
  return files;
}

class BalanceLab : public HeadlessRun {
 protected:
  void writeTuning(const std::string& name, const std::string& json) { std::ofstream(path(name)) << json; }
  // A short sweep of three seeds of two policies: six games, three of them past the tutorial.
  int sweep(const std::string& out, const std::string& more = "") {
    return run("balance --policy active,idle --seeds 1..3 --days 0.02 --jobs 6 --out '" + path(out) + "' " +
               more);
  }
};

TEST_F(BalanceLab, TuningsAndSharesAreCheckedBeforeAnythingRuns) {
  writeTuning("unknown.json", R"({"monster_floor_factr": 1.1})");
  writeTuning("text.json", R"({"monster_floor_factor": "1.1"})");
  writeTuning("range.json", R"({"growth_switch_level": 5})");
  writeTuning("broken.json", R"({"monster_floor_factor": 1.1)");
  const std::string grid = "balance --policy active --seeds 1..2 --days 1 ";
  expectUsageErrors({
      {(grid + "--tuning '" + path("unknown.json") + "'").c_str(), "kestrune-headless: --tuning "},
      {(grid + "--tuning '" + path("text.json") + "'").c_str(), "kestrune-headless: --tuning "},
      {(grid + "--tuning '" + path("range.json") + "'").c_str(), "kestrune-headless: --tuning "},
      {(grid + "--tuning '" + path("broken.json") + "'").c_str(), "kestrune-headless: --tuning "},
      {(grid + "--tuning '" + path("none.json") + "'").c_str(), "kestrune-headless: --tuning "},
      {(grid + "--shard 0/2").c_str(), "kestrune-headless: --shard K/N: share K of N"},
      {(grid + "--shard 3/2").c_str(), "kestrune-headless: --shard K/N: share K of N"},
      {(grid + "--shard 1-2").c_str(), "kestrune-headless: --shard K/N: share K of N"},
      {"balance --merge a --policy active", "kestrune-headless: --merge takes the grid from its folders"},
  });
  // Each refusal names what is wrong with the file.
  run(grid + "--tuning '" + path("unknown.json") + "' --out '" + path("out") + "'");
  run(grid + "--tuning '" + path("text.json") + "' --out '" + path("out") + "'");
  run(grid + "--tuning '" + path("range.json") + "' --out '" + path("out") + "'");
  const std::string reasons = readFile(path("log.txt"));
  EXPECT_NE(reasons.find("\"monster_floor_factr\" is not a tuning name"), std::string::npos) << reasons;
  EXPECT_NE(reasons.find("\"monster_floor_factor\" must be a number"), std::string::npos) << reasons;
  EXPECT_NE(reasons.find("growth_switch_level is 5; it must be from 11 to 1000000"), std::string::npos)
      << reasons;
  EXPECT_FALSE(fs::exists(path("out/summary.csv")));

  fs::remove(path("log.txt"));
  ASSERT_EQ(run("balance --tuning-help"), 0);
  const std::string help = readFile(path("log.txt"));
  EXPECT_NE(help.find("  monster_floor_factor           1.2 "), std::string::npos) << help;
  EXPECT_NE(help.find("  companion_attack_late          6 "), std::string::npos) << help;
}

// Three "machines" play shares 1/3, 2/3 and 3/3 of six games (two each, across both policies);
// merged, they give the single run's CSVs byte for byte, its summary and plots.
TEST_F(BalanceLab, SharesMergeIntoTheBytesOfOneRun) {
  writeTuning("t.json", R"({"about": "cheaper floors", "monster_floor_factor": 1.1})");
  const std::string tuning = "--tuning '" + path("t.json") + "'";
  ASSERT_EQ(sweep("whole", tuning), 0) << readFile(path("log.txt"));
  std::set<std::string> games;
  for (int k = 1; k <= 3; ++k) {
    const std::string out = "share" + std::to_string(k);
    ASSERT_EQ(sweep(out, tuning + " --shard " + std::to_string(k) + "/3"), 0) << readFile(path("log.txt"));
    std::set<std::string> mine;
    for (const auto& [file, text] : csvFiles(path(out)))
      if (file.find("_result.csv") != std::string::npos) mine.insert(file);
    EXPECT_EQ(mine.size(), 2u) << out;
    for (const auto& g : mine) EXPECT_TRUE(games.insert(g).second) << g << " played twice";
  }
  EXPECT_EQ(games.size(), 6u);

  ASSERT_EQ(run("balance --merge '" + path("share1") + "' '" + path("share2") + "' '" + path("share3") +
                "' --out '" + path("merged") + "'"),
            0)
      << readFile(path("log.txt"));
  const auto whole = csvFiles(path("whole")), merged = csvFiles(path("merged"));
  EXPECT_EQ(whole.size(), 6u * 3 + 1) << "three files a game and the summary";
  ASSERT_EQ(merged.size(), whole.size());
  for (const auto& [file, text] : whole) {
    ASSERT_TRUE(merged.count(file)) << file;
    EXPECT_EQ(merged.at(file), text) << file;
  }
  const std::string md = readFile(path("merged/summary.md"));
  EXPECT_NE(md.find("Tuning: monster_floor_factor=1.1 (cheaper floors)."), std::string::npos) << md;
  EXPECT_NE(md.find("3 folders merged"), std::string::npos) << md;
  EXPECT_NE(md.find("| 0 (50 floors) |"), std::string::npos) << md;
  // The clear-time plot names the tuning as written (underscores, not gnuplot's subscripts).
  const std::string script = readFile(path("merged/plots/balance.gp"));
  EXPECT_NE(script.find("\\ntuning: monster_floor_factor=1.1\" noenhanced"), std::string::npos) << script;

  // A missing share, a share given twice, and a share of another grid are refused.
  fs::remove(path("log.txt"));
  EXPECT_EQ(
      run("balance --merge '" + path("share1") + "' '" + path("share2") + "' --out '" + path("m2") + "'"), 1);
  EXPECT_NE(readFile(path("log.txt")).find("2 of the 6 games are in none of the folders"), std::string::npos)
      << readFile(path("log.txt"));
  EXPECT_EQ(
      run("balance --merge '" + path("share1") + "' '" + path("share1") + "' --out '" + path("m3") + "'"), 2);
  EXPECT_NE(readFile(path("log.txt")).find("is in both"), std::string::npos) << readFile(path("log.txt"));
  ASSERT_EQ(
      run("balance --policy active,idle --seeds 1..3 --days 0.02 --shard 3/3 --out '" + path("plain3") + "'"),
      0);
  EXPECT_EQ(run("balance --merge '" + path("share1") + "' '" + path("share2") + "' '" + path("plain3") +
                "' --out '" + path("m4") + "'"),
            2);
  EXPECT_NE(readFile(path("log.txt")).find("played another grid or tuning"), std::string::npos)
      << readFile(path("log.txt"));
  EXPECT_EQ(run("balance --merge '" + path("share1") + "' --out '" + path("share1") + "'"), 2);
  EXPECT_FALSE(fs::exists(path("m2/summary.csv")));
  EXPECT_FALSE(fs::exists(path("m3/summary.csv")));
  EXPECT_FALSE(fs::exists(path("m4/summary.csv")));
}

// A game played under a tuning is marked in its store; the game refuses to play it, export it or
// import into it, and the store stays as it was.
TEST_F(BalanceLab, ATunedSaveIsMarkedAndNeverLoaded) {
  writeTuning("t.json", R"({"video_prize_factor": 90})");
  ASSERT_EQ(run("balance --policy active --seeds 4 --days 0.02 --out '" + path("bal") + "' --tuning '" +
                path("t.json") + "'"),
            0)
      << readFile(path("log.txt"));
  const std::string data = path("bal/active/data_4");
  const std::string store = data + "/settings.sqlite";
  const auto rows = storeRows(store);
  ASSERT_TRUE(rows.count("BALANCE_TUNING"));
  EXPECT_EQ(rows.at("BALANCE_TUNING"), "video_prize_factor=90");
  EXPECT_GT(rows.size(), 20u) << "the game saved its values beside the mark";

  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {"play --frames 30 --data-dir '" + data + "' --out '" + path("p") + "'", 1},
      {"--export-save '" + path("out.json") + "' --data-dir '" + data + "'", 2},
      {"--import-save '" + std::string(KESTRUNE_SOURCE_DIR) +
           "/tests/platform/headless/saves/story_tower1.json' --data-dir '" + data + "'",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove(path("log.txt"));
    EXPECT_EQ(run(c.args), c.status);
    const std::string log = readFile(path("log.txt"));
    EXPECT_NE(log.find("holds a game of the balance lab played under the tuning \"video_prize_factor=90\"; "
                       "the game does not load it"),
              std::string::npos)
        << log;
  }
  EXPECT_FALSE(fs::exists(path("out.json")));
  EXPECT_EQ(storeRows(store), rows);
}

}  // namespace
