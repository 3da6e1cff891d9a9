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
  EXPECT_TRUE(std::filesystem::exists(path("story/data/captureScene1.png")));
  const std::string log = readFile(path("log.txt"));
  EXPECT_NE(log.find("share to Twitter"), std::string::npos);
  EXPECT_NE(log.find("story: tower 0 cleared in"), std::string::npos);
}

}  // namespace
