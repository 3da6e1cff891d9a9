#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "HeadlessRun.h"

namespace {

std::vector<nlohmann::json> milestones(const std::string& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// How bright a picture is on average, from 0 (all black) to 1, as ImageMagick reads it.
double meanBrightness(const std::string& png) {
  const std::string cmd = "convert '" + png + "' -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return -1;
  double mean = -1;
  if (std::fscanf(pipe, "%lf", &mean) != 1) mean = -1;
  ::pclose(pipe);
  return mean;
}

// From an empty data folder: the splash, the opening story, the tutorial and the first tower with
// its clear, played through touches, up to the tower selection with one tower cleared. The login
// request goes to the loopback address, where nothing answers.
TEST_F(HeadlessRun, StoryPlaysFromTheFirstStartToTheFirstClear) {
  setenv("KESTRUNE_SERVICE_HOST", "127.0.0.1:9", 1);
  setenv("KESTRUNE_AD_HOST", "127.0.0.1:9", 1);
  ASSERT_EQ(run("story --until-clears 1 --max-days 30 --out '" + path("story") + "'"), 0)
      << readFile(path("log.txt"));
  const auto lines = milestones(path("story/story.jsonl"));
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> scenes;
  double lastTime = -1;
  for (const auto& m : lines) {
    const std::string name = m["milestone"];
    if (name.rfind("scene ", 0) == 0) scenes.push_back(name.substr(6));
    EXPECT_TRUE(m["inBounds"].get<bool>()) << m.dump();
    EXPECT_GE(m["simSeconds"].get<double>(), lastTime) << "game time only runs forward";
    lastTime = m["simSeconds"];
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"splash", "opening", "tower0", "selection"}));
  const auto& last = lines.back();
  EXPECT_EQ(last["topTower"], 1);
  EXPECT_EQ(last["tower"], -1);
  EXPECT_GT(last["heroLv"].get<int>(), 1) << "the hero was levelled in the party panel";
  // A picture of every scene and of the clear, and the shared screenshot in the data folder.
  for (const char* shot :
       {"01_splash.png", "02_opening.png", "03_tower0.png", "04_selection.png", "clear_tower0.png"})
    EXPECT_TRUE(std::filesystem::exists(path(std::string("story/") + shot))) << shot;
  // The opening fades in from black; its picture shows the first line over the castle.
  EXPECT_GT(meanBrightness(path("story/02_opening.png")), 0.2);
  EXPECT_TRUE(std::filesystem::exists(path("story/data/captureScene1.png")));
  const std::string log = readFile(path("log.txt"));
  EXPECT_NE(log.find("share to Twitter"), std::string::npos);
  EXPECT_NE(log.find("story: tower 0 cleared in"), std::string::npos);
  // The milestones are in story.jsonl only; the output says how far the run got.
  EXPECT_EQ(log.find("{\"milestone\""), std::string::npos) << log;
  EXPECT_NE(log.find("% of the game time allowed played"), std::string::npos) << log;
  EXPECT_NE(log.find("story: goal reached"), std::string::npos) << log;
}

// Each tower from a saved game at its start, imported from a file as a player would bring one:
// the towers before it cleared, no tower in progress, levels that beat this tower's boss. The run
// chooses the tower on the map, climbs it by taps, beats and finishes the boss, goes through the
// whole clear sequence and is back on the map with one more tower cleared; after the last tower
// the ending plays first. The clear is in the saved game, not only on the screen.
class StoryFromSave : public HeadlessRun, public ::testing::WithParamInterface<int> {};

TEST_P(StoryFromSave, ClearsItsTowerFromAnImportedSave) {
  setenv("KESTRUNE_SERVICE_HOST", "127.0.0.1:9", 1);
  setenv("KESTRUNE_AD_HOST", "127.0.0.1:9", 1);
  const int tower = GetParam();
  const std::string save = std::string(KESTRUNE_SOURCE_DIR) + "/tests/platform/headless/saves/story_tower" +
                           std::to_string(tower) + ".json";
  const std::string untilClears = tower < 4 ? " --until-clears " + std::to_string(tower + 1) : "";
  ASSERT_EQ(
      run("story --from-save '" + save + "'" + untilClears + " --max-days 1 --out '" + path("story") + "'"),
      0)
      << readFile(path("log.txt"));

  const auto lines = milestones(path("story/story.jsonl"));
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> scenes;
  bool cleared = false;
  for (const auto& m : lines) {
    const std::string name = m["milestone"];
    if (name.rfind("scene ", 0) == 0) scenes.push_back(name.substr(6));
    if (name == "clear tower " + std::to_string(tower)) cleared = true;
    EXPECT_TRUE(m["inBounds"].get<bool>()) << m.dump();
  }
  EXPECT_TRUE(cleared);
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"splash", "selection", "tower" + std::to_string(tower), "selection"}));
  const auto& last = lines.back();
  EXPECT_EQ(last["milestone"], tower < 4 ? "towers cleared: " + std::to_string(tower + 1) : "ending reached");
  EXPECT_EQ(last["topTower"], tower + 1);
  EXPECT_EQ(last["tower"], -1);
  EXPECT_TRUE(std::filesystem::exists(path("story/clear_tower" + std::to_string(tower) + ".png")));
  const std::string log = readFile(path("log.txt"));
  EXPECT_NE(log.find("story: tower " + std::to_string(tower) + " cleared in"), std::string::npos);

  // The saved game after the run: the clear recorded, no tower in progress.
  ASSERT_EQ(run("--export-save '" + path("after.json") + "' --data-dir '" + path("story/data") + "'"), 0)
      << readFile(path("log.txt"));
  const auto after = nlohmann::json::parse(readFile(path("after.json")))["values"];
  EXPECT_EQ(after["TOP_TOWER_KEY"], tower + 1);
  EXPECT_EQ(after["TOTAL_CLEAR_TOWER_KEY"], tower + 1);
  EXPECT_EQ(after["CURR_TOWER_KEY"], -1);
  EXPECT_EQ(after["LAST_TOWER_KEY"], tower);
}

INSTANTIATE_TEST_SUITE_P(EveryTower, StoryFromSave, ::testing::Range(0, 5));

// A saved game that cannot be imported stops the run before the game starts, naming the key.
TEST_F(HeadlessRun, StoryRefusesASaveItCannotImport) {
  std::ofstream(path("bad.json")) << R"({"format": "kestrune-saved-game", "version": 1,)"
                                  << R"( "values": {"TOP_TOWER_KEY": 9}})";
  EXPECT_EQ(run("story --from-save '" + path("bad.json") + "' --out '" + path("story") + "'"), 2);
  EXPECT_NE(readFile(path("log.txt")).find("TOP_TOWER_KEY"), std::string::npos) << readFile(path("log.txt"));
  EXPECT_FALSE(std::filesystem::exists(path("story/story.jsonl")));
}

}  // namespace
