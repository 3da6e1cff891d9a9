/*
 * Turns the state of a running game into CSV rows. open must succeed first, since the later calls
 * write through the files it makes; observe then watches the clock and the tower count, purchase
 * adds to running totals, and each sample prints those totals beside the game's own numbers.
 * finish writes one more sample and then the result line. The column lists and the prints that
 * fill them are separate code, so a new column has to go into both at the same place.
 */
#include "BalanceRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "base/DataTables.h"
#include "core/Game.h"

namespace {

// Floors climbed over the whole game: every cleared tower in full, then the current one.
int floorsClimbed(const Game& g) {
  int floors = 0;
  for (int t = 0; t < std::min(g.topTower, BalanceRecorder::kTowers); ++t) floors += TOTAL_FLOOR[t];
  // A tower below topTower was already added in full by the loop, and a negative currTower adds
  // nothing. With topTower 2, floor 10 of tower 2 adds 10 to towers 0 and 1; a return to tower 1
  // adds nothing more.
  if (g.currTower >= 0 && g.currTower >= g.topTower) floors += g.currTopFloor;
  return floors;
}

int category(Offer::Kind kind) {
  switch (kind) {
    case Offer::Kind::Hero:
      return BalanceRecorder::Hero;
    case Offer::Kind::Companion:
      return BalanceRecorder::Companions;
    case Offer::Kind::Magic:
      return BalanceRecorder::Magics;
    case Offer::Kind::Summon:
      return BalanceRecorder::Summons;
    case Offer::Kind::Reset:
      return BalanceRecorder::Reset;
  }
  return BalanceRecorder::Hero;
}

}  // namespace

const char* BalanceRecorder::categoryName(int c) {
  // In the order of Category, whose values index it.
  static const char* names[kCategories] = {"hero", "companions", "magics", "summons", "reset"};
  return c >= 0 && c < kCategories ? names[c] : "?";
}

bool BalanceRecorder::open(const std::string& dir, const std::string& policy, int seed) {
  namespace fs = std::filesystem;
  policy_ = policy;
  seed_ = seed;
  std::error_code ec;
  // With an error code this does not throw; a folder that could not be made shows up as a failed
  // fopen below.
  fs::create_directories(dir, ec);
  const std::string base = (fs::path(dir) / ("seed_" + std::to_string(seed))).string();
  samples_ = std::fopen((base + ".csv").c_str(), "w");
  bought_ = std::fopen((base + "_purchases.csv").c_str(), "w");
  resultPath_ = base + "_result.csv";
  if (!samples_ || !bought_) {
    std::fprintf(stderr, "kestrune-headless: cannot write %s.csv: %s\n", base.c_str(), std::strerror(errno));
    return false;
  }
  const auto columns = sampleColumns();
  for (size_t k = 0; k < columns.size(); ++k)
    std::fprintf(samples_, "%s%s", k ? "," : "", columns[k].c_str());
  std::fprintf(samples_, "\n");
  std::fprintf(bought_, "sim_seconds,kind,index,level,price\n");
  return true;
}

BalanceRecorder::~BalanceRecorder() {
  if (samples_) std::fclose(samples_);
  if (bought_) std::fclose(bought_);
}

void BalanceRecorder::observe(const Game& g, double simSeconds) {
  // Several towers may be cleared between two calls, and each gets this call's time: from 1 to 3,
  // towers 1 and 2 are stamped. A time already set stays, so a climb after a reset does not
  // replace the first clear.
  for (; topTower_ < std::min(g.topTower, kTowers); ++topTower_)
    if (clearSeconds_[topTower_] < 0) clearSeconds_[topTower_] = simSeconds;
  topTower_ = std::min(topTower_, g.topTower);  // the reset magic starts the towers over
  if (simSeconds >= nextSample_) sample(g, simSeconds);
}

void BalanceRecorder::sample(const Game& g, double simSeconds) {
  // Counted from now, not from the last due time, so a long jump gives one row rather than a
  // backlog: due at 600 but called at 4000, the next is due at 4300.
  nextSample_ = simSeconds + kSampleSeconds;
  std::fprintf(samples_, "%.1f,%.5f,%d,%d,%d,%d,%d", simSeconds, simSeconds / 86400, g.currTower, g.topTower,
               g.currTopFloor, floorsClimbed(g), g.heroLv);
  for (int j = 0; j < JOB_COUNT; ++j) std::fprintf(samples_, ",%d", g.soldierLv[j]);
  std::fprintf(samples_, ",%.6e,%.6e,%d", AutoplayPolicy::approx(g.currCoin),
               AutoplayPolicy::approx(g.allRdTotalCoin), purchases_);
  for (double s : spent_) std::fprintf(samples_, ",%.6e", s);
  std::fprintf(samples_, "\n");
}

void BalanceRecorder::purchase(const StoryPlayer::Purchase& p) {
  ++purchases_;
  const double price = AutoplayPolicy::approx(p.price);
  spent_[category(p.kind)] += price;
  std::fprintf(bought_, "%.1f,%s,%d,%d,%.6e\n", p.simSeconds, Offer::kindName(p.kind), p.index, p.level,
               price);
}

std::vector<std::string> BalanceRecorder::sampleColumns() {
  std::vector<std::string> c = {"sim_seconds", "sim_days",       "tower",  "top_tower",
                                "floor",       "floors_climbed", "hero_lv"};
  for (int j = 0; j < JOB_COUNT; ++j) c.push_back("companion_lv_" + std::to_string(j));
  c.insert(c.end(), {"coins", "coins_earned", "purchases"});
  for (int k = 0; k < kCategories; ++k) c.push_back(std::string("spent_") + categoryName(k));
  return c;
}

int BalanceRecorder::sampleColumn(const std::string& name) {
  const auto c = sampleColumns();
  const auto it = std::find(c.begin(), c.end(), name);
  return it == c.end() ? 0 : static_cast<int>(it - c.begin()) + 1;
}

std::string BalanceRecorder::resultHeader() {
  std::string h =
      "policy,seed,days,sim_days,tower,top_tower,floor,floors_climbed,hero_lv,companion_lv_sum,"
      "coins,purchases";
  for (int t = 0; t < kTowers; ++t) h += ",clear_days_tower" + std::to_string(t);
  for (int c = 0; c < kCategories; ++c) h += std::string(",spent_") + categoryName(c);
  return h;
}

void BalanceRecorder::finish(const Game& g, double simSeconds, double days, double wallSeconds) {
  // Written whether or not one is due, so that the samples end with the final state.
  sample(g, simSeconds);
  // The files stay open until the destructor, so the rows are pushed out here for earlier readers.
  std::fflush(samples_);
  std::fflush(bought_);
  std::FILE* out = std::fopen(resultPath_.c_str(), "w");
  if (!out) {
    std::fprintf(stderr, "kestrune-headless: cannot write %s\n", resultPath_.c_str());
    return;
  }
  int companions = 0;
  for (int j = 0; j < JOB_COUNT; ++j) companions += g.soldierLv[j];
  std::fprintf(out, "%s\n%s,%d,%g,%.5f,%d,%d,%d,%d,%d,%d,%.6e,%d", resultHeader().c_str(), policy_.c_str(),
               seed_, days, simSeconds / 86400, g.currTower, g.topTower, g.currTopFloor, floorsClimbed(g),
               g.heroLv, companions, AutoplayPolicy::approx(g.currCoin), purchases_);
  for (double c : clearSeconds_) {
    // A tower never cleared leaves its cell empty, which keeps the later columns in place and
    // cannot be taken for day 0.
    if (c < 0)
      std::fprintf(out, ",");
    else
      std::fprintf(out, ",%.5f", c / 86400);
  }
  for (double s : spent_) std::fprintf(out, ",%.6e", s);
  std::fprintf(out, "\n");
  std::fclose(out);
  // The wall time apart from the results, which are the same on every machine and every run.
  if (std::FILE* wall = std::fopen(wallPath(resultPath_).c_str(), "w")) {
    std::fprintf(wall, "%.2f\n", wallSeconds);
    std::fclose(wall);
  }
}

std::string BalanceRecorder::wallPath(const std::string& resultPath) {
  const std::string tail = "_result.csv";
  // Cuts the tail by length alone, so the path must end in it: seed_7_result.csv becomes
  // seed_7_wall.txt.
  return resultPath.substr(0, resultPath.size() - tail.size()) + "_wall.txt";
}
