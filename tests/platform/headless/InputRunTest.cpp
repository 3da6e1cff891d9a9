// --input FILE: a scripted hold, drag and back key played on the running game, and a bad file
// refused before anything runs.
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessRun.h"

#ifndef KESTRUNE_SOURCE_DIR
#define KESTRUNE_SOURCE_DIR "."
#endif

namespace {

// The warrior's level in a scene dump: the text of its row's name label ("战士   Lv.66").
int warriorLevel(const std::string& dumpText) {
  // readFile gives an empty string for a missing dump, and parse throws on that, so the test fails
  // here.
  const nlohmann::json dump = nlohmann::json::parse(dumpText);
  // Depth-first search; inRow is passed by value, so it holds for everything below soldierRow_0
  // but not for that row's siblings.
  std::function<int(const nlohmann::json&, bool)> find = [&](const nlohmann::json& n, bool inRow) -> int {
    const std::string name = n.value("name", "");
    inRow = inRow || name == "soldierRow_0";
    const std::string text = n.value("text", "");
    // stoi stops at the first character that is not a digit.
    if (inRow && text.find("Lv.") != std::string::npos) return std::stoi(text.substr(text.find("Lv.") + 3));
    if (n.contains("children"))
      for (const auto& c : n["children"])
        if (int level = find(c, inRow); level > 0) return level;
    // 0 means no level was found below this node, and the caller's loop goes on to the next child.
    return 0;
  };
  return find(dump["root"], false);
}

TEST_F(HeadlessRun, AScriptHoldsDragsAndPressesTheBackKey) {
  // A saved game with coins to spare, at the tower selection.
  ASSERT_EQ(run("--import-save '" KESTRUNE_SOURCE_DIR "/tests/platform/headless/saves/coins_tower0.json' "
                "--data-dir '" +
                path("data") + "'"),
            0)
      << readFile(path("log.txt"));
  std::ofstream(path("input.txt"))
      << "# the first tower, then its party panel\n"
         "300 down 155,280\n"
         "301 up 155,280\n"
         "600 down 110,148\n"
         "601 up 110,148\n"
         "# the warrior's level-up held for two seconds\n"
         "640 down 510,231\n"
         "760 up 510,231\n"
         "# a drag from the same button, a second long: the hold ends after its first level\n"
         "800 down 510,231\n"
         "801 move 510,260\n"
         "802 move 510,300\n"
         "803 move 510,340\n"
         "870 up 510,340\n"
         "# the back key: the quit dialog, closed by the back key, again, and quit\n"
         "900 back\n"
         "930 back\n"
         "960 back\n"
         "990 down 200,350\n"
         "991 up 200,350\n";
  // Each dump falls between gestures: 639 just before the hold, 799 after its release at 760, and
  // 880 after the drag's release at 870.
  ASSERT_EQ(run("play --data-dir '" + path("data") + "' --frames 1200 --input '" + path("input.txt") +
                "' --dump-scene 639,799,880 --out '" + path("out") + "'"),
            0)
      << readFile(path("log.txt"));
  const int before = warriorLevel(readFile(path("out/scene_639.json")));
  // The hold spans 120 frames, two seconds. With waits shrinking by 0.06 s, levels come at 0, 0.5,
  // 0.94, 1.32, 1.64 and 1.90 s; the seventh would come at 2.10 s, too late.
  const int held = warriorLevel(readFile(path("out/scene_799.json")));
  const int dragged = warriorLevel(readFile(path("out/scene_880.json")));
  ASSERT_GT(before, 0);
  // Two seconds held: a level at once, then after 0.5 s and ever quicker (0.44, 0.38, ...).
  EXPECT_EQ(held - before, 6);
  // The button stays down for 70 frames, past the 0.5 s wait, so without the moves at frames 801
  // to 803 a second level would follow.
  EXPECT_EQ(dragged - held, 1) << "the drag ended the hold before its second level";

  const std::string log = readFile(path("log.txt"));
  // Each search starts where the last one matched, so the log must show the dialog opening,
  // closing and opening again in that order.
  const auto shown = log.find("exit dialog shown");
  ASSERT_NE(shown, std::string::npos) << log;
  const auto closed = log.find("closed", shown);
  ASSERT_NE(closed, std::string::npos) << "the second back key closes the dialog\n" << log;
  EXPECT_NE(log.find("exit dialog shown", closed), std::string::npos) << log;
  EXPECT_NE(log.find("the game asked to quit after frame 990"), std::string::npos) << log;
  // Quitting saved the game as leaving it does.
  ASSERT_EQ(run("--export-save '" + path("save.json") + "' --data-dir '" + path("data") + "'"), 0);
  // The first number of the saved list must match the level last seen on screen, which ties the
  // save to what was played.
  EXPECT_NE(readFile(path("save.json")).find("\"SOLDIER_LV_KEY\": [" + std::to_string(dragged)),
            std::string::npos)
      << readFile(path("save.json"));
}

TEST_F(HeadlessRun, ABadInputFileIsAUsageErrorNamingItsLine) {
  std::ofstream(path("bad.txt")) << "10 down 320,500\n\n# fine so far\n20 move 320\n";
  // The c_str() pointers belong to temporaries that live until this whole call ends; keep the
  // strings inside it, or store them in named variables.
  expectUsageErrors({
      {("play --input '" + path("bad.txt") + "'").c_str(),
       ("kestrune-headless: --input " + path("bad.txt") + ":4: move wants one design point X,Y").c_str()},
  });
  // Even the output folder is not created when the script is refused.
  EXPECT_FALSE(std::filesystem::exists(path("out"))) << "nothing ran";
  expectUsageErrors({{"tower --tower 0 --input /nonexistent/input.txt",
                      "kestrune-headless: --input /nonexistent/input.txt: no such file"}});
}

}  // namespace
