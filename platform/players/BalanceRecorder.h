#pragma once
// What one balance run writes while it plays: a sample of the game every few minutes of game
// time (and after every time away) to seed_S.csv, every purchase to seed_S_purchases.csv, and at
// the end one line of results to seed_S_result.csv. Simulated time is written in seconds and days.
// The CSVs hold only what the game did, so the same seed gives the same bytes on any machine; the
// wall time the game took goes to seed_S_wall.txt.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "StoryPlayer.h"

class Game;

class BalanceRecorder {
 public:
  static constexpr int kTowers = 5;
  static constexpr double kSampleSeconds = 300;
  // The spending categories, in the column order of the files.
  enum Category { Hero, Companions, Magics, Summons, Reset, kCategories };
  static const char* categoryName(int category);

  // Opens the files DIR/seed_S*.csv; false (and a line on standard error) when one cannot be made.
  bool open(const std::string& dir, const std::string& policy, int seed);
  ~BalanceRecorder();

  // After every frame: a sample when one is due, and a clear when the cleared towers rose.
  void observe(const Game& game, double simSeconds);
  void purchase(const StoryPlayer::Purchase& p);
  // The last sample and the result line.
  void finish(const Game& game, double simSeconds, double days, double wallSeconds);

  // Game time of each tower's first clear, or a negative number.
  const std::array<double, kTowers>& clearSeconds() const { return clearSeconds_; }
  int purchases() const { return purchases_; }

  // The columns of seed_S.csv.
  static std::vector<std::string> sampleColumns();
  // The 1-based column of seed_S.csv with that name (for gnuplot's "using"), 0 when none.
  static int sampleColumn(const std::string& name);
  // The header of the result line, the same for every run (summary.csv starts with it).
  static std::string resultHeader();
  // seed_S_wall.txt beside seed_S_result.csv.
  static std::string wallPath(const std::string& resultPath);

 private:
  void sample(const Game& game, double simSeconds);

  std::FILE* samples_ = nullptr;
  std::FILE* bought_ = nullptr;
  std::string resultPath_, policy_;
  int seed_ = 0;
  double nextSample_ = 0;
  int topTower_ = 0;
  int purchases_ = 0;
  std::array<double, kCategories> spent_{};
  std::array<double, kTowers> clearSeconds_{-1, -1, -1, -1, -1};
};
