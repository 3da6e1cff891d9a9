// The README's headless examples, run as written, each checked for what its comment claims.
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "HeadlessRun.h"

#ifndef KESTRUNE_SOURCE_DIR
#define KESTRUNE_SOURCE_DIR "."
#endif

namespace {

// One value of an exported saved game ("CURR_COIN_KEY": "446" or "CURR_TOP_FLOOR_KEY": 3).
long long savedValue(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\": \"?([0-9]+)"))) return -1;
  return std::stoll(m[1].str());
}

// The first node of that name in a scene dump's tree (depth first), or null.
const nlohmann::json* findNamed(const nlohmann::json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (const auto& child : node["children"])
    if (const nlohmann::json* found = findNamed(child, name)) return found;
  return nullptr;
}

TEST_F(HeadlessRun, ReadmeExamplesDoWhatTheySay) {
  std::ifstream readme(std::string(KESTRUNE_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme) << "README.md not found";
  std::vector<std::string> examples;
  std::string setUp;  // the line that puts the headless shell on the PATH
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("kestrune-headless ", 0) == 0) examples.push_back(line.substr(0, line.find("  #")));
    if (line.rfind("export PATH=", 0) == 0 && line.find("headless") != std::string::npos) setUp = line;
  }
  ASSERT_GE(examples.size(), 4u);
  ASSERT_FALSE(setUp.empty()) << "the README does not say how kestrune-headless gets on the PATH";
  // Run from the repository's folder, with this build in place of the README's build/.
  const std::filesystem::path build =
      std::filesystem::path(KESTRUNE_HEADLESS).parent_path().parent_path().parent_path();
  setUp = std::regex_replace(setUp, std::regex("\\$PWD/build"), build.string());
  // An example as a shell runs it: in the repository's folder, the README's set-up, then the line
  // (its output into log.txt).
  auto runAsWritten = [&](const std::string& line) {
    const std::string script = path("example.sh");
    std::ofstream(script) << "cd '" KESTRUNE_SOURCE_DIR "' || exit 99\n"
                          << setUp << "\nkestrune-headless " << line << " >>'" << path("log.txt")
                          << "' 2>&1\n";
    const int status = std::system(("bash '" + script + "' </dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  int checked = 0;
  for (size_t i = 0; i < examples.size(); ++i) {
    std::string args = examples[i].substr(std::string("kestrune-headless ").size());
    const std::string out = path("ex" + std::to_string(i));
    const std::string quoted = std::string("'").append(out).append("'");
    args = std::regex_replace(args, std::regex("\\bDIR\\b"), quoted);
    SCOPED_TRACE(args);
    if (args.rfind("story ", 0) == 0) {
      // The whole story takes minutes; StoryPlaysFromTheFirstStartToTheFirstClear plays it to the
      // first clear. Here: the mode is there.
      std::filesystem::remove(path("log.txt"));
      EXPECT_EQ(run("--help"), 0);
      EXPECT_NE(readFile(path("log.txt")).find("\n  story "), std::string::npos) << readFile(path("log.txt"));
      ++checked;
      continue;
    }
    if (args.rfind("balance ", 0) == 0) {
      // A week of several games takes minutes; the same flags over a few game minutes of one seed
      // each (BalanceRunWritesConsistentFilesAndPlots checks the files in depth).
      args = std::regex_replace(args, std::regex("--seeds [0-9]+\\.\\.[0-9]+"), "--seeds 1..1");
      args = std::regex_replace(args, std::regex("--days [0-9.]+"), "--days 0.005");
      ASSERT_EQ(runAsWritten(args), std::system("command -v gnuplot >/dev/null 2>&1") == 0 ? 0 : 1)
          << readFile(path("log.txt"));
      EXPECT_NE(readFile(out + "/summary.md").find("| active | 1 |"), std::string::npos);
      ++checked;
      continue;
    }
    ASSERT_EQ(runAsWritten(args), 0) << readFile(path("log.txt"));
    std::string saved;
    if (args.rfind("tower ", 0) == 0) {
      std::string exportArgs = "--export-save '";
      exportArgs.append(out).append("/save.json' --data-dir '").append(out).append("/.tower-data'");
      ASSERT_EQ(run(exportArgs), 0);
      saved = readFile(out + "/save.json");
    }
    if (args.find("--input") != std::string::npos) {
      // The warrior's level-up held for two seconds: level 1 and six more, each quicker than
      // the last; then the shop's list dragged to its end, where the reset magic is.
      std::smatch level;
      ASSERT_TRUE(std::regex_search(saved, level, std::regex("\"SOLDIER_LV_KEY\": \\[([0-9]+)"))) << saved;
      EXPECT_EQ(std::stoi(level[1].str()), 7) << saved;
      ASSERT_EQ(runAsWritten(args + " --dump-scene 480"), 0);
      const nlohmann::json dump = nlohmann::json::parse(readFile(out + "/scene_480.json"));
      const nlohmann::json* shop = findNamed(dump["root"], "shopContent");
      ASSERT_NE(shop, nullptr);
      EXPECT_TRUE((*shop)["shown"].get<bool>());
      EXPECT_EQ((*shop)["position"][1], 0) << "the list's end, where the reset magic is, at the bottom";
      ++checked;
    } else if (args.find("--taps") != std::string::npos) {
      // Three taps on floor 1: three heroes summoned there, and they earn coins.
      EXPECT_EQ(savedValue(saved, "TOTAL_SUMMON_HERO_KEY"), 3) << saved;
      EXPECT_GT(savedValue(saved, "CURR_COIN_KEY"), 0) << saved;
      ++checked;
    } else if (args.find("--bot") != std::string::npos) {
      // The bot climbs: past floor 1, with coins.
      EXPECT_GT(savedValue(saved, "CURR_TOP_FLOOR_KEY"), 1) << saved;
      EXPECT_GT(savedValue(saved, "CURR_COIN_KEY"), 0) << saved;
      EXPECT_TRUE(std::filesystem::exists(out + "/tower0_03600.png"));
      ++checked;
    } else if (args.rfind("play ", 0) == 0) {
      EXPECT_TRUE(std::filesystem::exists(out + "/frame_00100.png"));
      EXPECT_TRUE(std::filesystem::exists(out + "/frame_00600.png"));
      ++checked;
    } else if (args.rfind("demo ", 0) == 0) {
      EXPECT_TRUE(std::filesystem::exists(out + "/demo.png"));
      ++checked;
    }
  }
  EXPECT_EQ(checked, static_cast<int>(examples.size())) << "an example without a check of its claim";
}

}  // namespace
