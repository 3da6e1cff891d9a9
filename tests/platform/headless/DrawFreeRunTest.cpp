#include <nlohmann/json.hpp>

#include "HeadlessRun.h"

namespace {

// The same seeded run of a tower with the bot playing, drawn every frame and drawn only where a
// screenshot is saved, leaves the same saved game: drawing never changes what the game does.
TEST_F(HeadlessRun, SavedGameIsTheSameDrawnOrNot) {
  const std::string common =
      "tower --tower 1 --floor 12 --hero-level 40 --companions 8 --bot --seed 77 --clock 1800000000 "
      "--frames 3000 --shots 2100";
  ASSERT_EQ(run(common + " --out '" + path("drawn") + "' --draw-every-frame"), 0);
  ASSERT_EQ(run(common + " --out '" + path("bare") + "'"), 0);
  auto drawn = storeRows(path("drawn/.tower-data/settings.sqlite"));
  auto bare = storeRows(path("bare/.tower-data/settings.sqlite"));
  // The run got somewhere: coins were earned and saved, floors were climbed.
  ASSERT_GT(drawn.size(), 20u);
  EXPECT_EQ(drawn, bare);
  EXPECT_TRUE(std::filesystem::exists(path("bare/tower1_02100.png")));
}

// --dump-scene writes the node tree of the listed frames, with the play screen's nodes in it.
TEST_F(HeadlessRun, DumpSceneWritesTheListedFrames) {
  ASSERT_EQ(run("tower --tower 0 --frames 30 --dump-scene 0,30 --out '" + path("out") + "'"), 0);
  for (int frame : {0, 30}) {
    std::string file = path("out/scene_" + std::to_string(frame) + ".json");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    nlohmann::json dump = nlohmann::json::parse(readFile(file));
    EXPECT_EQ(dump["frame"], frame);
    EXPECT_EQ(dump["root"]["base"], "Scene");
    // The tower's bottom picture is somewhere in the tree.
    std::function<bool(const nlohmann::json&)> has = [&](const nlohmann::json& n) {
      if (n.value("picture", "") == "Game/bg_bottom.png") return true;
      for (const auto& c : n["children"]) {
        if (has(c)) return true;
      }
      return false;
    };
    EXPECT_TRUE(has(dump["root"]));
  }
  EXPECT_FALSE(std::filesystem::exists(path("out/scene_15.json")));
  EXPECT_EQ(run("tower --tower 0 --frames 3 --dump-scene 1,x --out '" + path("out") + "'"), 2);
}

}  // namespace
