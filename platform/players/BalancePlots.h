#pragma once
// The balance simulator's report over all its games: summary.csv (one line per game),
// summary.md (the same as tables, with each policy's averages), and the plots drawn by gnuplot
// into DIR/plots as PNG and SVG:
//   progress          floors climbed over the whole game and coins earned, against game days,
//                     a line per game
//   coins_floor_towerT  for each tower some game reached: each game's top floor in it, and each
//                     policy's median coins in hand per day (per few hours in a short run)
//   clear_times       game days to clear each tower, a point per game, per policy; right of it,
//                     for each tower a policy did not clear in every game, how many games were
//                     still climbing it (and how high) and how many never reached it
//   coins_spent       where the coins went: hero, companions, magics, summons, reset
#include <filesystem>
#include <string>
#include <vector>

class BalancePlots {
 public:
  struct RunFiles {
    std::string policy;
    int seed = 0;
    std::filesystem::path samples;  // relative to the output folder
  };

  BalancePlots(std::string outDir, std::vector<std::string> policies, double days);

  // The tuning the games were played under (Tuning::changes(), empty for the game's own values)
  // and its "about" text; both are named in the summary and the plots' titles.
  void setTuning(std::string changes, std::string about);
  // How the games were played, for the summary's first line: "15 at a time", "4 shards".
  struct Timing {
    double simDays = 0, wallSeconds = 0;
    std::string how;
  };
  // `results` are result lines in BalanceRecorder::resultHeader's columns, `walls` the wall
  // seconds each game took (the same order; fewer when unknown).
  bool writeSummary(const std::vector<std::string>& results, const std::vector<double>& walls,
                    const Timing& timing);
  // Writes the gnuplot scripts and runs gnuplot on them; false (with a line on standard error)
  // when gnuplot is missing or fails.
  bool drawPlots(const std::vector<RunFiles>& runs);

 private:
  struct Row {
    std::vector<std::string> cells;
  };
  // How the games of one policy fared in one tower.
  struct TowerOutcome {
    int games = 0, cleared = 0, climbing = 0;  // climbing: in this tower, not cleared, at the end
    double clearDaysSum = 0;
    int floorMin = 0, floorMax = 0;  // the top floor of the games still climbing it
    int notCleared() const { return games - cleared; }
    double meanClearDays() const { return cleared ? clearDaysSum / cleared : -1; }
  };
  TowerOutcome outcome(const std::string& policy, int tower) const;
  // "not cleared in 7 d, floor 30-39" and the like, for a tower some games did not clear.
  std::string notClearedText(const TowerOutcome& o) const;
  // The run's length, "7 d" or "0.03 d".
  std::string runLength() const;
  int column(const std::string& name) const;
  double number(const Row& row, const std::string& name, double fallback = -1) const;
  struct Samples;
  Samples readSamples(const RunFiles& run) const;
  std::string plotScript(const std::vector<RunFiles>& runs) const;
  bool runGnuplot(const std::string& script) const;

  // "day 3.2 (8 of 8)", "floor 40-45 (8 of 8)": how one policy's games fared in one tower.
  std::string towerCell(const std::string& policy, int tower) const;

  std::string outDir_;
  std::string tuningChanges_, tuningAbout_;
  std::vector<double> walls_;
  std::vector<std::string> policies_;
  double days_;
  std::vector<std::string> header_;
  std::vector<Row> rows_;
};
