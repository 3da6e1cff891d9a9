// The tower mode as an engineer starts it with no levels given: the bot climbs the chosen tower
// from its first floor, whichever tower it is.
#include <regex>

#include "HeadlessRun.h"

namespace {

// The digits of one whole-number value of an exported saved game ("CURR_COIN_KEY": "446" or
// "CURR_TOP_FLOOR_KEY": 3); empty when it is not there.
std::string savedDigits(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\": \"?([0-9]+)"))) return "";
  return m[1].str();
}

TEST_F(HeadlessRun, TheBotClimbsEveryTowerAtItsDefaultLevels) {
  for (int tower : {0, 2, 4}) {
    SCOPED_TRACE("tower " + std::to_string(tower));
    const std::string out = path("t" + std::to_string(tower));
    // Ten game minutes.
    std::string play = "tower --tower ";
    play.append(std::to_string(tower)).append(" --bot --frames 36000 --out '").append(out).append("'");
    ASSERT_EQ(run(play), 0) << readFile(path("log.txt"));
    std::string exportSave = "--export-save '";
    exportSave.append(out).append("/save.json' --data-dir '").append(out).append("/.tower-data'");
    ASSERT_EQ(run(exportSave), 0);
    const std::string saved = readFile(out + "/save.json");
    const std::string floor = savedDigits(saved, "CURR_TOP_FLOOR_KEY"),
                      coins = savedDigits(saved, "CURR_COIN_KEY");
    ASSERT_FALSE(floor.empty()) << saved;
    EXPECT_GT(std::stoi(floor), 5) << saved;
    EXPECT_NE(coins, "0") << saved;
    EXPECT_FALSE(coins.empty()) << saved;
  }
}

}  // namespace
