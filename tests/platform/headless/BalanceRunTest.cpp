// The balance simulator run as a designer runs it: two policies, two seeds, a short stretch of
// game time. Its files are read back: the CSVs well formed and moving the way game time allows,
// the purchases the policy made through the panels the same as the levels in each saved game,
// the summary, and the plots real PNG and SVG files.
#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "HeadlessRun.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

Table readCsv(const std::string& file, std::vector<std::string>& header) {
  std::ifstream in(file);
  Table rows;
  std::string line;
  auto cells = [](const std::string& l) {
    std::vector<std::string> out;
    std::stringstream s(l);
    for (std::string c; std::getline(s, c, ',');) out.push_back(c);
    if (!l.empty() && l.back() == ',') out.emplace_back();
    return out;
  };
  if (std::getline(in, line)) header = cells(line);
  while (std::getline(in, line)) rows.push_back(cells(line));
  return rows;
}

int columnOf(const std::vector<std::string>& header, const std::string& name) {
  for (size_t k = 0; k < header.size(); ++k)
    if (header[k] == name) return static_cast<int>(k);
  ADD_FAILURE() << "no column " << name;
  return 0;
}

const std::string kSavePoint = "magic_1";

bool gnuplotInstalled() { return std::system("command -v gnuplot >/dev/null 2>&1") == 0; }

TEST_F(HeadlessRun, BalanceRunWritesConsistentFilesAndPlots) {
  const double days = 0.03;  // 43 game minutes: the tutorial, shopping, a session's end for idle
  const int rc =
      run("balance --policy active,idle --seeds 1..2 --days 0.03 --jobs 15 --out '" + path("bal") + "'");
  const std::string log = readFile(path("log.txt"));
  ASSERT_EQ(rc, gnuplotInstalled() ? 0 : 1) << log;
  EXPECT_NE(log.find("simulated days per wall second"), std::string::npos) << log;

  std::vector<std::string> summaryHeader;
  const Table summary = readCsv(path("bal/summary.csv"), summaryHeader);
  ASSERT_EQ(summary.size(), 4u) << "one line per policy and seed";
  for (const auto& row : summary) EXPECT_EQ(row.size(), summaryHeader.size());
  const std::string md = readFile(path("bal/summary.md"));
  EXPECT_NE(md.find("| active | 1 |"), std::string::npos) << md;
  EXPECT_NE(md.find("| idle | 2 |"), std::string::npos) << md;
  // Fifteen jobs were allowed, but four games can only run four at a time.
  EXPECT_NE(md.find(" 4 at a time: "), std::string::npos) << md;
  EXPECT_EQ(md.find("15 at a time"), std::string::npos) << md;

  for (const char* policy : {"active", "idle"}) {
    for (int seed : {1, 2}) {
      SCOPED_TRACE(std::string(policy) + " seed " + std::to_string(seed));
      const std::string base = path("bal/") + policy + "/seed_" + std::to_string(seed);
      std::vector<std::string> h;
      const Table samples = readCsv(base + ".csv", h);
      ASSERT_GE(samples.size(), 3u);
      const int time = columnOf(h, "sim_seconds"), bought = columnOf(h, "purchases");
      const int hero = columnOf(h, "hero_lv"), floor = columnOf(h, "floor");
      const int climbed = columnOf(h, "floors_climbed"), topTower = columnOf(h, "top_tower");
      std::vector<int> growing = {time, bought, columnOf(h, "top_tower")};
      for (const char* c : {"spent_hero", "spent_companions", "spent_magics", "spent_summons"})
        growing.push_back(columnOf(h, c));
      for (size_t r = 0; r < samples.size(); ++r) {
        ASSERT_EQ(samples[r].size(), h.size()) << "row " << r;
        EXPECT_GE(std::stoi(samples[r][hero]), 1);
        EXPECT_GE(std::stoi(samples[r][floor]), 1);
        // Before the first clear every floor climbed is one of the tower being climbed.
        if (std::stoi(samples[r][topTower]) == 0) {
          EXPECT_EQ(samples[r][climbed], samples[r][floor]) << "row " << r;
        }
        EXPECT_LE(std::stod(samples[r][time]), days * 86400 + 1) << "no sample past the end of the run";
        if (r == 0) continue;
        EXPECT_GT(std::stod(samples[r][time]), std::stod(samples[r - 1][time])) << "row " << r;
        for (int c : growing)
          EXPECT_GE(std::stod(samples[r][c]), std::stod(samples[r - 1][c])) << h[c] << " at row " << r;
      }

      // Every level the purchases name is the level the game saved: the policy bought through
      // the panels, and nothing else changed the levels.
      std::vector<std::string> ph;
      const Table purchases = readCsv(base + "_purchases.csv", ph);
      EXPECT_EQ(static_cast<int>(purchases.size()), std::stoi(samples.back()[bought]));
      std::map<std::string, int> levels;
      double lastTime = 0;
      for (const auto& p : purchases) {
        ASSERT_EQ(p.size(), 5u);
        const std::string key = p[1] + "_" + p[2];
        // The save point (magic 1) belongs to a tower: the next tower starts it at 0 again.
        const bool restarted = key == kSavePoint && std::stoi(p[3]) == 1;
        if (!restarted) {
          EXPECT_EQ(std::stoi(p[3]), (levels.count(key) ? levels[key] : (p[1] == "hero" ? 1 : 0)) + 1)
              << key << ": one level at a time";
        }
        levels[key] = std::stoi(p[3]);
        EXPECT_GE(std::stod(p[0]), lastTime);
        lastTime = std::stod(p[0]);
        EXPECT_GT(std::stod(p[4]), 0) << key;
      }
      EXPECT_GT(levels.size(), 2u) << "the policy bought more than the tutorial does";
      ASSERT_EQ(run("--export-save '" + base + ".json' --data-dir '" + path("bal/") + policy + "/data_" +
                    std::to_string(seed) + "'"),
                0);
      const auto save = nlohmann::json::parse(readFile(base + ".json"))["values"];
      auto saved = [&](const char* key, int index) {
        if (!save.contains(key)) return 0;
        return save[key].is_array() ? save[key][index].get<int>() : save[key].get<int>();
      };
      EXPECT_EQ(saved("HERO_LV_KEY", 0), levels.count("hero_0") ? levels["hero_0"] : 1);
      EXPECT_EQ(std::stoi(samples.back()[hero]), saved("HERO_LV_KEY", 0));
      for (int j = 0; j < 9; ++j) {
        const std::string key = "companion_" + std::to_string(j);
        EXPECT_EQ(saved("SOLDIER_LV_KEY", j), levels.count(key) ? levels[key] : 0) << key;
        EXPECT_EQ(std::stoi(samples.back()[columnOf(h, "companion_lv_" + std::to_string(j))]),
                  saved("SOLDIER_LV_KEY", j));
      }
      for (int i = 0; i < 12; ++i) {
        const std::string key = "magic_" + std::to_string(i);
        if (key == kSavePoint && saved("TOP_TOWER_KEY", 0) > 0) continue;  // started again at the next tower
        EXPECT_EQ(saved("MAGIC_LV_KEY", i), levels.count(key) ? levels[key] : 0) << key;
      }
    }
  }

  // The clear-time plot shows every tower for every policy: a dot per game that cleared it, and
  // beside the plot, kept apart, how many games were still climbing it (and how high) and how many
  // never reached it.
  std::map<std::pair<int, int>, int> dots, climbing, unreached;
  // Each data row of a plot file: policy, tower, and the rest of the row.
  auto eachRow = [&](const std::string& file,
                     const std::function<void(int, int, std::istream&, const std::string&)>& row) {
    std::ifstream in(path("bal/plots/" + file));
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      int k = -1, t = -1;
      std::istringstream fields(line);
      fields >> k >> t;
      row(k, t, fields, line);
    }
  };
  eachRow("clear_times.dat", [&](int k, int t, std::istream& rest, const std::string& line) {
    double d = -1;
    rest >> d;
    EXPECT_GE(d, 0) << line;
    EXPECT_LE(d, days) << line;
    ++dots[{k, t}];
  });
  eachRow("clear_times_open.dat", [&](int k, int t, std::istream& rest, const std::string& line) {
    std::string kind;
    int games = 0;
    rest >> kind >> games;
    const std::string policy = k == 0 ? "active" : "idle";
    auto& count = kind == "climbing" ? climbing : unreached;
    EXPECT_EQ(count.count({k, t}), 0u) << "one line per policy, tower and kind: " << line;
    count[{k, t}] = games;
    const std::string says = kind == "climbing" ? " of 2 still climbing, floor " : " of 2 never reached it\"";
    EXPECT_NE(line.find("\"" + policy + ": " + std::to_string(games) + says), std::string::npos) << line;
  });
  for (int k = 0; k < 2; ++k) {
    for (int t = 0; t < 5; ++t) {
      SCOPED_TRACE((k == 0 ? "active tower " : "idle tower ") + std::to_string(t));
      const std::pair<int, int> at{k, t};
      EXPECT_EQ(dots[at] + climbing[at] + unreached[at], 2) << "each game once, in one way";
    }
    EXPECT_EQ(unreached[std::make_pair(k, 4)], 2) << "nobody reaches tower 4";
  }
  EXPECT_NE(md.find("not reached in 0.03 d (2)"), std::string::npos) << md;

  if (!gnuplotInstalled()) {
    EXPECT_NE(log.find("gnuplot not found"), std::string::npos) << log;
    GTEST_SKIP() << "gnuplot is not installed (Debian package gnuplot-nox): plots not checked";
  }
  // The plots' commands: the clear times' axis ends with the run; every game has a colour of its
  // own; a tower's key names only games that played in it.
  const std::string script = readFile(path("bal/plots/balance.gp"));
  auto block = [&script](const std::string& plot) {
    const size_t at = script.find("set output 'plots/" + plot + ".png'");
    return at == std::string::npos ? std::string() : script.substr(at, script.find("unset output", at) - at);
  };
  EXPECT_NE(block("clear_times").find("set xrange ["), std::string::npos);
  EXPECT_NE(block("clear_times").find(":0.03]"), std::string::npos) << "the axis runs past the run\n"
                                                                    << block("clear_times");
  std::set<std::string> colours;
  const std::string climb = block("progress");
  for (size_t at = climb.find("lc rgb '"); at != std::string::npos; at = climb.find("lc rgb '", at + 1))
    if (climb.rfind("plot", at) != std::string::npos) colours.insert(climb.substr(at + 8, 7));
  EXPECT_GE(colours.size(), 4u) << "one colour for each of the four games\n" << climb;
  for (int t = 0; t < 5; ++t) {
    const std::string tower = block("coins_floor_tower" + std::to_string(t));
    if (tower.empty()) continue;
    SCOPED_TRACE("tower " + std::to_string(t));
    for (const char* policy : {"active", "idle"}) {
      for (int seed : {1, 2}) {
        std::vector<std::string> h;
        const Table samples = readCsv(path("bal/") + policy + "/seed_" + std::to_string(seed) + ".csv", h);
        const int c = columnOf(h, "tower");
        const bool played = std::any_of(samples.begin(), samples.end(),
                                        [&](const auto& row) { return std::stoi(row[c]) == t; });
        EXPECT_EQ(tower.find("title '" + std::string(policy) + " " + std::to_string(seed) + "'") !=
                      std::string::npos,
                  played)
            << policy << " " << seed;
      }
    }
  }
  // The coins in hand per period: the median inside the middle half of the values.
  eachRow("coins_tower0.dat", [&](int, int, std::istream&, const std::string& line) {
    double mid = 0, median = 0, low = 0, high = 0;
    std::istringstream(line) >> mid >> mid >> median >> low >> high;
    EXPECT_LE(low, median) << line;
    EXPECT_LE(median, high) << line;
    EXPECT_LE(mid, days) << line;
  });
  for (const char* plot : {"progress", "coins_floor_tower0", "clear_times", "coins_spent"}) {
    SCOPED_TRACE(plot);
    const std::string png = readFile(path("bal/plots/") + plot + ".png");
    ASSERT_GT(png.size(), 2000u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const std::string svg = readFile(path("bal/plots/") + plot + ".svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
  }
}

// The story run under the active policy: the first tower cleared within hours of game time, with
// the reward video watched (its roulette stopped) and summons used on the way.
TEST_F(HeadlessRun, StoryPlaysUnderTheActivePolicy) {
  setenv("KESTRUNE_SERVICE_HOST", "127.0.0.1:9", 1);
  setenv("KESTRUNE_AD_HOST", "127.0.0.1:9", 1);
  ASSERT_EQ(run("story --policy active --until-clears 1 --max-days 2 --out '" + path("story") + "'"), 0)
      << readFile(path("log.txt"));
  std::ifstream in(path("story/story.jsonl"));
  int videos = 0, summons = 0, purchases = 0;
  nlohmann::json last;
  for (std::string line; std::getline(in, line);) {
    last = nlohmann::json::parse(line);
    const std::string m = last["milestone"];
    videos += m.rfind("video prize ", 0) == 0;
    summons += m.rfind("summon ", 0) == 0;
    purchases += m == "bought";
  }
  EXPECT_GT(videos, 0) << "the video was watched and its roulette stopped";
  EXPECT_GT(summons, 0);
  EXPECT_GT(purchases, 0);
  EXPECT_EQ(last["topTower"], 1);
  // Seeded from the clock: within the first session or soon after (the cheapest-row story player
  // needs days of game time).
  EXPECT_LT(last["simSeconds"].get<double>(), 86400 / 2);
}

// Story runs from a saved game under a policy, up to the first clear.
class PolicyStory : public HeadlessRun {
 protected:
  // The run's milestones.
  std::vector<nlohmann::json> storyFromSave(const std::string& policy, const std::string& save) {
    const std::string out = path("story_" + policy);
    EXPECT_EQ(
        run("story --policy " + policy + " --from-save '" + std::string(KESTRUNE_SOURCE_DIR) +
            "/tests/platform/headless/saves/" + save + "' --until-clears 1 --max-days 1 --out '" + out + "'"),
        0)
        << readFile(path("log.txt"));
    std::ifstream in(out + "/story.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
};

// With the wyvern summon running, the players hold a finger on the top floor, and heroes come
// faster than five taps a second would bring them (a fresh field: 55 heroes may stand on it).
TEST_F(PolicyStory, HoldTheTopFloorWhileTheWyvernRuns) {
  for (const char* policy : {"active", "idle"}) {
    SCOPED_TRACE(policy);
    int holds = 0, best = 0;
    for (const auto& m : storyFromSave(policy, "wyvern_tower0.json")) {
      int heroes = 0;
      float seconds = 0;
      const std::string text = m["milestone"];
      if (std::sscanf(text.c_str(), "held for the wyvern: %d heroes in %f s", &heroes, &seconds) != 2)
        continue;
      ++holds;
      EXPECT_LE(seconds, 3.05f);
      best = std::max(best, heroes);
    }
    EXPECT_GT(holds, 0);
    EXPECT_GE(best, 20) << "ten heroes a second while held, against five taps a second";
  }
}

// The idle player, with coins for hundreds of levels and only a few presses a visit, holds the
// level-up button: one visit raises a job by more levels than it has presses. The active player
// presses once a level.
TEST_F(PolicyStory, IdleHoldsTheLevelUpButtonActiveTapsIt) {
  for (const char* policy : {"idle", "active"}) {
    SCOPED_TRACE(policy);
    const auto lines = storyFromSave(policy, "coins_tower0.json");
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](const auto& m) { return m["milestone"] == "bought"; });
    ASSERT_NE(first, lines.end());
    int rise = 0;
    for (int lv : (*first)["soldierLv"]) rise += lv - 60;
    if (std::string(policy) == "idle") {
      EXPECT_GT(rise, 8) << first->dump();
    } else {
      EXPECT_LE(rise, 4) << first->dump();
    }
  }
}

// Balance's flags, and the policy the story run may be given.
TEST_F(HeadlessRun, BalanceFlagsAreCheckedBeforeAnythingRuns) {
  expectUsageErrors({
      {"balance --policy lazy --seeds 1..2 --days 1",
       "kestrune-headless: --policy P: \"lazy\" is not a policy"},
      {"balance --seeds 1..2 --days 1", "kestrune-headless: --policy P: which policy to play"},
      {"balance --policy active --seeds 5..1 --days 1",
       "kestrune-headless: --seeds A..B: A from 0, B at least A"},
      {"balance --policy active --seeds 1-8 --days 1",
       "kestrune-headless: --seeds A..B: a range of whole numbers"},
      {"balance --policy active --seeds 1..2147483648 --days 1",
       "kestrune-headless: --seeds A..B: A from 0, B at least A and at most 2147483647"},
      {"balance --policy active --seeds 1..99999999999999999999 --days 1",
       "kestrune-headless: --seeds A..B: a range of whole numbers"},
      {"balance --policy active --seeds 1..20000 --days 1", "kestrune-headless: --seeds A..B: A from 0"},
      {"balance --policy active --seeds 1..2 --days 0",
       "kestrune-headless: --days D (more than 0, at most 3650)"},
      {"balance --policy active --seeds 1..2 --days 2x",
       "kestrune-headless: --days D (more than 0, at most 3650)"},
      {"balance --policy active --seeds 1..2 --days nan",
       "kestrune-headless: --days D (more than 0, at most 3650)"},
      {"balance --policy active --seeds 1..2 --days 1 --jobs 0", "kestrune-headless: --jobs N (1-1024)"},
      {"story --policy lazy", "kestrune-headless: --policy P: \"lazy\" is not a policy"},
  });
  EXPECT_FALSE(std::filesystem::exists(path("out/summary.csv")));
}

// The largest seed is one game: counting past it must not wrap around to the smallest int and
// go on for ever.
TEST_F(HeadlessRun, BalanceOfTheLargestSeedPlaysOneGame) {
  ASSERT_EQ(run("balance --policy idle --seeds 2147483647..2147483647 --days 0.002 --jobs 1 --out '" +
                path("bal") + "'"),
            0)
      << readFile(path("log.txt"));
  const std::string log = readFile(path("log.txt"));
  EXPECT_NE(log.find("balance: 1 games (idle, seeds 2147483647..2147483647)"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(path("bal/idle/seed_2147483647_result.csv")));
}

}  // namespace
