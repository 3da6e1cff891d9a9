/*
 * Turns the result lines and samples of finished games into a summary table (CSV and Markdown) and
 * a set of gnuplot charts. writeSummary parses the result lines into rows kept in the object, and
 * the tables and part of the charts are computed from those rows, so it has to run before
 * drawPlots. drawPlots then reads each game's samples back from disk, writes small data files and
 * one gnuplot script under plots/, and starts gnuplot as a child process in the output directory.
 * Cells are looked up by column name through the header that BalanceRecorder supplies, so the rows
 * and that header must agree.
 */
#include "BalancePlots.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "BalanceRecorder.h"
#include "ChildProcess.h"
#include "base/DataTables.h"

namespace {

// Cuts at commas only, with no notion of quotes. std::getline yields nothing after a final comma,
// so that last empty cell is added by hand: "a,,b" gives 3 cells and "a,b," gives 3 as well, the
// last one empty. An empty line gives no cells at all.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream s(line);
  for (std::string cell; std::getline(s, cell, ',');) out.push_back(cell);
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

// The text is cut to 63 characters, which is enough for the days, rates and percentages printed
// with it.
std::string fixed(double v, int decimals) {
  char t[64];
  std::snprintf(t, sizeof t, "%.*f", decimals, v);
  return t;
}

// The directory of a program found on PATH, or empty.
std::string onPath(const std::string& program) {
  // Returns the full path with the program's name at its end, ready to be started, not the bare
  // directory. An unset PATH falls back to the two usual system directories, and an empty entry in
  // PATH means the current directory.
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  // The empty string is the "not found" answer that runGnuplot tests for.
  return {};
}

// Four families of colour, one per policy; each game of a policy takes the next shade of its
// family (the first shade names the policy where the games are summed up).
constexpr int kShadeCount = 6;
// The row is the policy's position in policies_ modulo 4, so a fifth policy would share the first
// one's family.
constexpr const char* kShades[4][kShadeCount] = {
    {"#1f5fa8", "#5b9bd5", "#0b2f5e", "#8cb8e6", "#2f7fd0", "#173f70"},
    {"#c0282d", "#ef7b7e", "#6e0d10", "#f4a6a8", "#e0464b", "#8f1c20"},
    {"#2a8a3a", "#7cc587", "#0f4a1a", "#a8dcb0", "#45a955", "#1d6a2a"},
    {"#7a4aa8", "#b394d6", "#3e1d63", "#cdb8e6", "#9466c4", "#563180"}};

}  // namespace

// `days` is the length of each game in game days: it ends the time axis of the charts and is
// quoted in the "not cleared in" texts.
BalancePlots::BalancePlots(std::string outDir, std::vector<std::string> policies, double days)
    : outDir_(std::move(outDir)), policies_(std::move(policies)), days_(days) {}

// Searches the header that writeSummary stored; before that call the header is empty and the
// answer is -1 for every name.
int BalancePlots::column(const std::string& name) const {
  auto it = std::find(header_.begin(), header_.end(), name);
  return it == header_.end() ? -1 : static_cast<int>(it - header_.begin());
}

// The fallback stands in for a column the header does not have, a row too short to reach it, and
// an empty cell, so callers can tell "no value" from a real 0 by passing -1. Text that is not a
// number is read by atof as 0, not as the fallback.
double BalancePlots::number(const Row& row, const std::string& name, double fallback) const {
  const int c = column(name);
  if (c < 0 || c >= static_cast<int>(row.cells.size()) || row.cells[c].empty()) return fallback;
  return std::atof(row.cells[c].c_str());
}

// "%g" drops needless zeros: 14 becomes "14 d" and 0.5 becomes "0.5 d".
std::string BalancePlots::runLength() const {
  char t[32];
  std::snprintf(t, sizeof t, "%g d", days_);
  return t;
}

// Sorts the policy's games into three groups for one tower: cleared it (a clear day of 0 or more),
// still climbing it at the end, and the rest, which count in `games` only. Callers get that last
// group as notCleared() minus climbing.
BalancePlots::TowerOutcome BalancePlots::outcome(const std::string& policy, int tower) const {
  TowerOutcome o;
  for (const Row& r : rows_) {
    if (r.cells[0] != policy) continue;
    ++o.games;
    const double d = number(r, "clear_days_tower" + std::to_string(tower));
    if (d >= 0) {
      ++o.cleared;
      o.clearDaysSum += d;
      continue;
    }
    // The tower a game climbs is the one after those it cleared; its top floor is known when the
    // game ended in it (not on the map or in a tower played again).
    if (static_cast<int>(number(r, "top_tower", 0)) != tower) continue;
    // Both tests are needed: top_tower says which tower comes next for the game, and the tower
    // column says that it really stood there when it ended. Only then does the floor cell belong
    // to this tower.
    if (static_cast<int>(number(r, "tower", -1)) != tower) continue;
    const int floor = static_cast<int>(number(r, "floor", 1));
    // The first climbing game sets both ends of the range, since `climbing` is still 0 then; the
    // count must therefore go up after these two lines, not before.
    o.floorMin = o.climbing ? std::min(o.floorMin, floor) : floor;
    o.floorMax = o.climbing ? std::max(o.floorMax, floor) : floor;
    ++o.climbing;
  }
  return o;
}

// Counts appear only when the group is mixed. With 3 games climbing on floors 40 to 52 and 2 that
// never got there, a 14 day run gives "not cleared in 14 d, floor 40-52 (3), 2 not reached". When
// all were climbing the counts are left out, and writeSummary adds the total itself if no game
// cleared the tower.
std::string BalancePlots::notClearedText(const TowerOutcome& o) const {
  if (o.climbing == 0) return "not reached in " + runLength();
  std::string floors = "floor " + std::to_string(o.floorMin);
  if (o.floorMax != o.floorMin) floors += "-" + std::to_string(o.floorMax);
  std::string text = "not cleared in " + runLength() + ", " + floors;
  if (o.climbing < o.notCleared())
    text += " (" + std::to_string(o.climbing) + "), " + std::to_string(o.notCleared() - o.climbing) +
            " not reached";
  return text;
}

// Has to be called before writeSummary and drawPlots for the texts to appear: both are written
// into the summary, and the changes also into the title of the clear time chart.
void BalancePlots::setTuning(std::string changes, std::string about) {
  tuningChanges_ = std::move(changes);
  tuningAbout_ = std::move(about);
}

// Groups the games by the same tests as outcome(), but keeps each clear day, because a median
// cannot be had from the sum that outcome() gathers. An empty result means the policy has no
// games; "not reached" means it has some, but none cleared the tower or ended climbing it.
std::string BalancePlots::towerCell(const std::string& policy, int tower) const {
  std::vector<double> days;
  int games = 0, climbing = 0, floorMin = 0, floorMax = 0;
  for (const Row& r : rows_) {
    if (r.cells[0] != policy) continue;
    ++games;
    const double d = number(r, "clear_days_tower" + std::to_string(tower));
    if (d >= 0) {
      days.push_back(d);
      continue;
    }
    if (static_cast<int>(number(r, "top_tower", 0)) != tower ||
        static_cast<int>(number(r, "tower", -1)) != tower)
      continue;
    const int floor = static_cast<int>(number(r, "floor", 1));
    floorMin = climbing ? std::min(floorMin, floor) : floor;
    floorMax = climbing ? std::max(floorMax, floor) : floor;
    ++climbing;
  }
  if (games == 0) return "";
  // Carries the closing bracket, so each use has to open one first: " (" + "4" + " of 6)".
  const std::string of = " of " + std::to_string(games) + ")";
  std::string cell;
  if (!days.empty()) {
    std::sort(days.begin(), days.end());
    const size_t n = days.size();
    // An even count takes the mean of the two middle days: 2, 3, 5, 9 gives 4, while 2, 3, 9 gives
    // 3. Days below 10 are shown with two decimals, later ones with one, so the first case reads
    // "day 4.00 (4 of 6)" among six games.
    const double median = n % 2 ? days[n / 2] : (days[n / 2 - 1] + days[n / 2]) / 2;
    cell = "day " + fixed(median, median < 10 ? 2 : 1) + " (" + std::to_string(n) + of;
  }
  if (climbing > 0) {
    std::string floors = std::to_string(floorMin);
    if (floorMax != floorMin) floors += "-" + std::to_string(floorMax);
    cell +=
        (cell.empty() ? "" : "; ") + std::string("floor ") + floors + " (" + std::to_string(climbing) + of;
  }
  if (cell.empty()) cell = "not reached";
  return cell;
}

// Result i and wall time i must belong to the same game, as the policy averages pair them by
// index. Each result line needs at least its policy and seed cells, which the tables read without
// a check. Returns false when either file could not be written.
bool BalancePlots::writeSummary(const std::vector<std::string>& results, const std::vector<double>& walls,
                                const Timing& timing) {
  const double simDays = timing.simDays, wallSeconds = timing.wallSeconds;
  walls_ = walls;
  header_ = split(BalanceRecorder::resultHeader());
  // Rows of an earlier call are dropped, so the object describes one run at a time.
  rows_.clear();
  for (const auto& line : results) rows_.push_back({split(line)});
  const std::string csvPath = outDir_ + "/summary.csv";
  std::ofstream csv(csvPath, std::ios::trunc);
  csv << BalanceRecorder::resultHeader() << '\n';
  for (const auto& line : results) csv << line << '\n';
  csv.close();

  std::ofstream md(outDir_ + "/summary.md", std::ios::trunc);
  md << "# Balance run\n\n"
     << "Tuning: " << (tuningChanges_.empty() ? "the game's own values" : tuningChanges_)
     << (tuningAbout_.empty() ? "" : " (" + tuningAbout_ + ")") << ".\n\n"
     << rows_.size() << " games of " << days_ << " game days; " << fixed(simDays, 1) << " game days in "
     << fixed(wallSeconds, 1) << " s of wall time, " << timing.how << ": "
     << fixed(wallSeconds > 0 ? simDays / wallSeconds : 0, 3) << " simulated days per wall second.\n\n"
     << "## Each tower\n\n"
     << "The median game day each policy's games cleared the tower on, with how many did; for games still "
        "climbing it at the end, the top floors they reached.\n\n"
     << "| tower |";
  for (const auto& policy : policies_) md << ' ' << policy << " |";
  md << "\n|---|";
  for (size_t k = 0; k < policies_.size(); ++k) md << "---|";
  md << '\n';
  for (int t = 0; t < BalanceRecorder::kTowers; ++t) {
    md << "| " << t << " (" << TOTAL_FLOOR[t] << " floors) |";
    for (const auto& policy : policies_) md << ' ' << towerCell(policy, t) << " |";
    md << '\n';
  }
  md << "\n## Each game\n\n"
     << "| policy | seed | towers cleared | tower | floor | hero level | companion levels | purchases |";
  for (int t = 0; t < BalanceRecorder::kTowers; ++t) md << " tower " << t << " cleared (day) |";
  // Eight fixed columns, then one for each tower: this separator has to match the heading above
  // cell for cell, or Markdown does not show a table.
  md << "\n|---|---|---|---|---|---|---|---|";
  for (int t = 0; t < BalanceRecorder::kTowers; ++t) md << "---|";
  md << '\n';
  for (const Row& r : rows_) {
    md << "| " << r.cells[0] << " | " << r.cells[1] << " | " << number(r, "top_tower") << " | "
       << number(r, "tower") << " | " << number(r, "floor") << " | " << number(r, "hero_lv") << " | "
       << number(r, "companion_lv_sum") << " | " << number(r, "purchases") << " |";
    // The count of cleared towers is also the number of the tower climbed next, as towers count
    // from 0: a game with 2 cleared is on tower 2.
    const int top = static_cast<int>(number(r, "top_tower", 0));
    for (int t = 0; t < BalanceRecorder::kTowers; ++t) {
      const double d = number(r, "clear_days_tower" + std::to_string(t));
      std::string cell = fixed(d, 2);
      // A tower without a clear day gets one of three texts: with the floor when the game ended in
      // the tower it was climbing, "not cleared" without a floor when that tower was its next but
      // it ended elsewhere, and "not reached" for the others.
      if (d < 0 && t == top && static_cast<int>(number(r, "tower", -1)) == t)
        cell = "not cleared in " + runLength() + ", floor " +
               std::to_string(static_cast<int>(number(r, "floor", 1)));
      else if (d < 0)
        cell = (t == top ? "not cleared in " : "not reached in ") + runLength();
      md << ' ' << cell << " |";
    }
    md << '\n';
  }
  md << "\n## Each policy (averages; a tower's clear day over the games that cleared it, with their count; "
        "where games did not clear it, the floors they reached)\n\n"
     << "| policy | games | game days per wall second (one game) | towers cleared | floors climbed |";
  for (int t = 0; t < BalanceRecorder::kTowers; ++t) md << " tower " << t << " (day, games) |";
  for (int c = 0; c < BalanceRecorder::kCategories; ++c)
    md << " coins to " << BalanceRecorder::categoryName(c) << " |";
  md << "\n|---|---|---|---|---|";
  for (int k = 0; k < BalanceRecorder::kTowers + BalanceRecorder::kCategories; ++k) md << "---|";
  md << '\n';
  for (const auto& policy : policies_) {
    int games = 0;
    double towers = 0, floors = 0, spentTotal = 0, policyDays = 0, wall = 0;
    double spent[BalanceRecorder::kCategories] = {};
    for (size_t i = 0; i < rows_.size(); ++i) {
      const Row& r = rows_[i];
      if (r.cells[0] != policy) continue;
      ++games;
      towers += number(r, "top_tower", 0);
      policyDays += number(r, "sim_days", 0);
      // Adds up the games' own wall times, so the rate in this table is that of a single game. The
      // rate at the top of the summary divides by the wall time of the whole run, and is higher
      // when games ran side by side.
      if (i < walls_.size()) wall += walls_[i];
      floors += number(r, "floors_climbed", 0);
      for (int c = 0; c < BalanceRecorder::kCategories; ++c) {
        // The column's name is put together from the category's name, so both must keep the same
        // spelling in BalanceRecorder's header; a name that is not found silently counts as 0.
        const double s = number(r, std::string("spent_") + BalanceRecorder::categoryName(c), 0);
        spent[c] += s;
        spentTotal += s;
      }
    }
    // A policy without finished games gets no line, which also keeps the averages below from
    // dividing by 0.
    if (!games) continue;
    md << "| " << policy << " | " << games << " | " << fixed(wall > 0 ? policyDays / wall : 0, 3) << " | "
       << fixed(towers / games, 2) << " | " << fixed(floors / games, 1) << " |";
    for (int t = 0; t < BalanceRecorder::kTowers; ++t) {
      const TowerOutcome o = outcome(policy, t);
      std::string cell;
      if (o.cleared) cell = fixed(o.meanClearDays(), 2) + " (" + std::to_string(o.cleared) + ")";
      if (o.notCleared())
        cell += (cell.empty() ? "" : "; ") + notClearedText(o) +
                (o.cleared ? "" : " (" + std::to_string(o.notCleared()) + ")");
      md << ' ' << cell << " |";
    }
    for (double s : spent) md << ' ' << fixed(spentTotal > 0 ? 100 * s / spentTotal : 0, 1) << " % |";
    md << '\n';
  }
  // Closing comes before the test, because buffered text may only reach the disk here, and a
  // failed write would otherwise go unseen.
  md.close();
  if (!csv || !md) {
    std::fprintf(stderr, "kestrune-headless: cannot write the summary in %s\n", outDir_.c_str());
    return false;
  }
  return true;
}

// A game's samples as read back for the plots: day, tower, floors climbed and coins in hand.
struct BalancePlots::Samples {
  // Parallel lists: index i in days, coins and towers is the same sample. Of the floors only the
  // highest is kept, as it just sets the height of the climb chart.
  std::vector<double> days, coins;
  std::vector<int> towers;
  double maxFloors = 0;
};

// A file that cannot be opened gives empty samples, and the game then adds nothing to the tower
// charts.
BalancePlots::Samples BalancePlots::readSamples(const RunFiles& run) const {
  Samples out;
  std::ifstream in(outDir_ + "/" + run.samples.string());
  std::string line;
  std::getline(in, line);
  // sampleColumn counts from 1 as gnuplot does, while the cells count from 0.
  const size_t day = BalanceRecorder::sampleColumn("sim_days") - 1,
               tower = BalanceRecorder::sampleColumn("tower") - 1;
  const size_t floors = BalanceRecorder::sampleColumn("floors_climbed") - 1;
  const size_t coins = BalanceRecorder::sampleColumn("coins") - 1;
  const size_t need = std::max({day, tower, floors, coins}) + 1;
  while (std::getline(in, line)) {
    const auto cells = split(line);
    // A line too short to hold the four columns, such as one broken off in the middle, is skipped
    // whole so that the lists stay the same length.
    if (cells.size() < need) continue;
    out.days.push_back(std::atof(cells[day].c_str()));
    out.towers.push_back(std::atoi(cells[tower].c_str()));
    out.coins.push_back(std::atof(cells[coins].c_str()));
    out.maxFloors = std::max(out.maxFloors, std::atof(cells[floors].c_str()));
  }
  return out;
}

// Returns the script, but also writes the .dat files it refers to into plots/, so that directory
// must exist already and gnuplot may run only afterwards. The climb and tower charts come from the
// samples; clear times and spending come from the rows of writeSummary.
std::string BalancePlots::plotScript(const std::vector<RunFiles>& runs) const {
  std::ostringstream g;
  // Each plot is drawn twice, as PNG and as SVG, from the same commands.
  auto both = [&g](const std::string& name, const std::string& body, int width = 1100) {
    // The body runs twice in one gnuplot session, so it must set up everything it relies on and
    // undo what the first pass left behind; that is why each body starts with "reset".
    g << "set terminal pngcairo size " << width << ",760 font ',11'\nset output 'plots/" << name << ".png'\n"
      << body << "set terminal svg size " << width << ",760 dynamic font ',11'\nset output 'plots/" << name
      << ".svg'\n"
      << body << "unset output\n";
  };
  // A policy that is not in the list gets the index one past the end.
  auto policyIndex = [this](const std::string& policy) {
    return static_cast<size_t>(std::find(policies_.begin(), policies_.end(), policy) - policies_.begin());
  };
  // Every game its own line: the policy gives the colour's family, the seed a shade and a dash.
  std::vector<std::string> gameColour(runs.size()), gameDash(runs.size());
  {
    std::map<size_t, int> nth;
    for (size_t k = 0; k < runs.size(); ++k) {
      const size_t family = policyIndex(runs[k].policy) % 4;
      // Counted per family, not per policy, so two policies sharing a family still get different
      // lines. Games 0 to 5 take the six shades with dash 1, games 6 to 11 the same shades with
      // dash 2; with three dashes the look repeats from game 18 on.
      const int n = nth[family]++;
      gameColour[k] = kShades[family][n % kShadeCount];
      gameDash[k] = std::to_string(1 + (n / kShadeCount) % 3);
    }
  }
  std::vector<Samples> samples;
  samples.reserve(runs.size());
  for (const RunFiles& r : runs) samples.push_back(readSamples(r));

  // One line per game, each named in the key ("active 3"); `only` picks the games drawn.
  auto lines = [&](const std::string& using_, const std::function<bool(size_t)>& only, bool keyed) {
    std::ostringstream p;
    bool first = true;
    for (size_t k = 0; k < runs.size(); ++k) {
      if (!only(k)) continue;
      const RunFiles& r = runs[k];
      // The path stays relative to the output directory, where gnuplot is started.
      p << (first ? "plot " : ", \\\n     ") << "'" << r.samples.generic_string() << "' using " << using_
        << " with lines lw 1.5 dt " << gameDash[k] << " lc rgb '" << gameColour[k] << "' ";
      if (keyed)
        p << "title '" << r.policy << ' ' << r.seed << "'";
      else
        p << "notitle";
      first = false;
    }
    // With no game picked there would be no plot command, and the multiplot would lose a panel;
    // plotting the undefined value 1/0 draws an empty one.
    if (first) p << "plot 1/0 notitle";
    return p.str() + "\n";
  };
  const auto all = [](size_t) { return true; };
  // gnuplot's "$N" of a column of seed_S.csv.
  const auto col = [](const std::string& name) {
    return "($" + std::to_string(BalanceRecorder::sampleColumn(name)) + ")";
  };
  const std::string days = col("sim_days");
  // Two panels one above the other with the same plot area left and right, so that a day is at
  // the same place in both; the key of the games is right of the upper one.
  std::ostringstream panels;
  panels << "set lmargin at screen 0.08\nset rmargin at screen 0.74\nset xrange [0:" << days_ << "]\n";
  // The key right of the right axis's names (the towers' ends in the climb).
  const std::string upper =
      "set tmargin at screen 0.92\nset bmargin at screen 0.56\n"
      "set key at screen 0.995, screen 0.92 right top vertical Left reverse samplen 3\n";
  const std::string lower = "set tmargin at screen 0.46\nset bmargin at screen 0.09\nunset key\n";
  const std::string common =
      "reset\nset datafile separator ','\nset grid\nset xlabel 'game days'\n" + panels.str();

  // The whole climb: floors over all towers, and coins on a log scale. The towers' ends are on
  // the right axis, up to the end of the highest tower a game climbed in, which is the top.
  double maxFloors = 0;
  for (const Samples& s : samples) maxFloors = std::max(maxFloors, s.maxFloors);
  int top = 0;
  std::ostringstream towerTics, towerLines;
  for (int t = 0, floors = 0; t < BalanceRecorder::kTowers; ++t) {
    // Floors add up over the towers: with towers of 50 and 80 floors the marks stand at 50 and
    // 130. The loop ends at the first mark that reaches the highest climb, so a best game at 60
    // floors gives an axis up to 130.
    floors += TOTAL_FLOOR[t];
    towerTics << (t ? ", " : "") << "'tower " << t << " cleared' " << floors;
    towerLines << "set arrow from graph 0, first " << floors << " to graph 1, first " << floors
               << " nohead dt 3 lc rgb '#888888'\n";
    top = floors;
    if (floors >= maxFloors) break;
  }
  std::ostringstream progress;
  // Both vertical axes get the same range, so the tower names on the right stand level with the
  // floors on the left. In the lower panel values that are not above 0 become 1/0, as a log scale
  // cannot show them.
  progress << common << "set multiplot title 'The climb: " << runs.size() << " games, " << days_
           << " game days each'\n"
           << upper << "set ylabel 'floors climbed (all towers)'\nset yrange [0:" << top << "]\n"
           << "set y2range [0:" << top << "]\nset y2tics (" << towerTics.str() << ") tc rgb '#555555'\n"
           << towerLines.str() << lines(days + ":" + col("floors_climbed"), all, true)
           << "unset y2tics\nunset arrow\n"
           << lower << "set logscale y\nset ylabel 'coins earned since the first start'\nset yrange [*:*]\n"
           << lines(days + ":(" + col("coins_earned") + " > 0 ? " + col("coins_earned") + " : 1/0)", all,
                    false)
           << "unset multiplot\n";
  both("progress", progress.str(), 1200);

  // Each tower that some game reached: its top floor per game, and the coins in hand while in it
  // as each policy's median over its games, per day (shorter periods for a run of a few days),
  // with the middle half of the values around it.
  std::map<int, std::vector<size_t>> gamesIn;  // tower -> the games that played in it
  for (size_t k = 0; k < runs.size(); ++k) {
    // Notes the towers this game was already listed for, so it enters each tower's list once
    // however many samples it has there. Negative tower numbers are left out.
    std::map<int, bool> seen;
    for (int t : samples[k].towers)
      if (t >= 0 && !seen[t]) {
        seen[t] = true;
        gamesIn[t].push_back(k);
      }
  }
  // A day in a run of a week or more; else about a twelfth of the run, in whole hours when that is
  // an hour or more, so that a short run still has a dozen points.
  const double twelfth = days_ / 12;
  // A run of 14 days uses whole days. One of 3 days has a twelfth of 6 hours, so the period is
  // 0.25 days. One of 6 hours has a twelfth of half an hour, below the one hour limit, and keeps
  // it unrounded, shown as "30.0 min".
  const double period = days_ >= 7 ? 1.0 : twelfth * 24 >= 1 ? std::round(twelfth * 24) / 24 : twelfth;
  const std::string periodText = days_ >= 7          ? "a day"
                                 : twelfth * 24 >= 1 ? fixed(period * 24, 0) + " h"
                                                     : fixed(period * 24 * 60, 1) + " min";
  for (const auto& entry : gamesIn) {
    const int t = entry.first;
    const std::vector<size_t>& games = entry.second;
    const std::string dat = "plots/coins_tower" + std::to_string(t) + ".dat";
    std::ofstream out(outDir_ + "/" + dat, std::ios::trunc);
    out << "# policy_index period_middle_days median lower_quartile upper_quartile\n";
    std::map<size_t, bool> hasData;
    for (size_t pk = 0; pk < policies_.size(); ++pk) {
      std::map<long, std::vector<double>> byPeriod;
      for (size_t k : games) {
        if (policyIndex(runs[k].policy) != pk) continue;
        const Samples& s = samples[k];
        // Only samples taken in this tower count, and only finite coins above 0, since the axis is
        // logarithmic. The day is held just below the run's end: in a 14 day run a sample at
        // exactly day 14 would otherwise open a fifteenth period, and now falls in the last one,
        // number 13.
        for (size_t i = 0; i < s.days.size(); ++i)
          if (s.towers[i] == t && s.coins[i] > 0 && std::isfinite(s.coins[i]))
            byPeriod[static_cast<long>(std::min(s.days[i], days_ * (1 - 1e-9)) / period)].push_back(
                s.coins[i]);
      }
      for (auto& bucket : byPeriod) {
        std::vector<double>& v = bucket.second;
        std::sort(v.begin(), v.end());
        // Takes the nearest existing value and does not average: among 5 values the quartiles are
        // numbers 1 and 3 and the median number 2, counted from 0; among 4 values the median is
        // number 2, the upper of the middle pair. A period exists only once it has a value, so the
        // list is never empty.
        auto at = [&v](double q) { return v[std::lround(q * static_cast<double>(v.size() - 1))]; };
        // The last period may reach past the end of the run: in one of 7.2 days, period 7 has its
        // middle at 7.5, which is pulled back to 7.2 to stay on the axis.
        const double middle = std::min((static_cast<double>(bucket.first) + 0.5) * period, days_);
        out << pk << ' ' << middle << ' ' << at(0.5) << ' ' << at(0.25) << ' ' << at(0.75) << '\n';
        hasData[pk] = true;
      }
    }
    out.close();
    std::ostringstream floorUsing;
    // Samples from other towers turn into 1/0, which gnuplot does not draw, so one samples file
    // serves every tower's chart.
    floorUsing << days << ":(" << col("tower") << " == " << t << " ? " << col("floor") << " : 1/0)";
    const auto inTower = [&games](size_t k) {
      return std::find(games.begin(), games.end(), k) != games.end();
    };
    std::ostringstream p;
    // The floor axis goes 6 per cent past the top, so the dashed line there stays clear of the
    // frame: 100 floors give an axis to 106. The separator changes halfway, because the upper
    // panel reads comma separated samples and the lower one the .dat file with its blanks.
    p << common << "set multiplot title 'Tower " << t << " (" << TOTAL_FLOOR[t]
      << " floors): the top floor of each game, and the coins in hand while in it'\n"
      << upper << "set ylabel 'top floor'\nset yrange [0:" << TOTAL_FLOOR[t] * 1.06 << "]\n"
      << "set arrow from graph 0, first " << TOTAL_FLOOR[t] << " to graph 1, first " << TOTAL_FLOOR[t]
      << " nohead dt 3 lc rgb '#888888'\n"
      << lines(floorUsing.str(), inTower, true) << "unset arrow\n"
      << lower
      << "set key at screen 0.995, screen 0.46 right top vertical Left reverse samplen 3\nset logscale y\n"
      << "set ylabel 'coins in hand (median of " << periodText
      << ")'\nset yrange [*:*]\nset datafile separator whitespace\n";
    bool first = true;
    for (size_t pk = 0; pk < policies_.size(); ++pk) {
      if (!hasData[pk]) continue;  // a policy none of whose games was here is not in the key
      // The columns after the colon are the median and the lower and upper quartile, in the order
      // yerrorlines expects: value, low end, high end.
      p << (first ? "plot " : ", \\\n     ") << "'" << dat << "' using ($1 == " << pk << " ? $2 : 1/0):3:4:5"
        << " with yerrorlines lw 2 pt 7 ps 0.8 lc rgb '" << kShades[pk % 4][0] << "' title '" << policies_[pk]
        << ": median, middle half'";
      first = false;
    }
    // An empty panel has nothing to scale itself by, so it gets a fixed range, with both ends
    // above 0 for the log scale.
    if (first) p << "set yrange [1:10]\nplot 1/0 notitle";  // no coins in hand in this tower
    p << "\nunset multiplot\n";
    both("coins_floor_tower" + std::to_string(t), p.str(), 1200);
  }

  // Clear times: a dot per game and cleared tower, on the run's own days. The towers some games
  // did not clear are told right of the plot, tower by tower: how many were still climbing it
  // and how high, and how many never reached it.
  std::ofstream dat(outDir_ + "/plots/clear_times.dat", std::ios::trunc);
  std::ofstream beyond(outDir_ + "/plots/clear_times_open.dat", std::ios::trunc);
  dat << "# policy_index tower game_days row\n";
  beyond << "# policy_index tower kind games \"text\" (kind: climbing or unreached)\n";
  // Each game has a row of its own within its policy's band, so games that cleared a tower on the
  // same day show as that many dots, not one.
  const auto band = [this](size_t k) {
    // Centres the bands on the tower's line: four policies lie at -0.33, -0.11, 0.11 and 0.33.
    return 0.22 * (static_cast<double>(k) - (policies_.size() - 1) / 2.0);
  };
  std::map<int, int> gamesOf, seen;
  for (const Row& r : rows_) ++gamesOf[static_cast<int>(policyIndex(r.cells[0]))];
  double earliest = days_;
  for (const Row& r : rows_) {
    const int k = static_cast<int>(policyIndex(r.cells[0]));
    const int n = seen[k]++, games = gamesOf[k];
    // A policy's games spread over 0.18, from -0.09 to 0.09 around its band, which is less than
    // the 0.22 between bands, so policies do not mix. A single game sits in the middle, which also
    // avoids dividing by 0.
    const double row = band(k) + (games > 1 ? 0.18 * (static_cast<double>(n) / (games - 1) - 0.5) : 0.0);
    for (int t = 0; t < BalanceRecorder::kTowers; ++t) {
      const double d = number(r, "clear_days_tower" + std::to_string(t));
      if (d < 0) continue;
      dat << k << ' ' << t << ' ' << d << ' ' << t + row << '\n';
      // A clear day of 0 has no place on a log axis and must not set its left end.
      if (d > 0) earliest = std::min(earliest, d);
    }
  }
  std::ostringstream notes;  // the texts right of the plot, made from numbers and fixed words only
  for (int t = 0; t < BalanceRecorder::kTowers; ++t) {
    std::vector<std::pair<std::string, std::string>> notesAt;  // text, colour
    for (size_t k = 0; k < policies_.size(); ++k) {
      const TowerOutcome o = outcome(policies_[k], t);
      if (o.games == 0) continue;
      const std::string of = " of " + std::to_string(o.games);
      if (o.cleared > 0) {
        // towerCell gives "day 3.2 (8 of 8)": numbers and fixed words only.
        std::string text = policies_[k] + ": cleared, " + towerCell(policies_[k], t);
        // towerCell may add the games still climbing, as in "day 3.20 (5 of 8); floor 40-52 (3 of
        // 8)". That part is cut off because those games get a note of their own below.
        const size_t floorPart = text.find("; floor");
        if (floorPart != std::string::npos) text.erase(floorPart);
        notesAt.emplace_back(text, kShades[k % 4][0]);
      }
      if (o.climbing > 0) {
        std::string floors = "floor " + std::to_string(o.floorMin);
        if (o.floorMax != o.floorMin) floors += "-" + std::to_string(o.floorMax);
        std::string text = policies_[k];
        text.append(": ")
            .append(std::to_string(o.climbing))
            .append(of)
            .append(" still climbing, ")
            .append(floors);
        beyond << k << ' ' << t << " climbing " << o.climbing << " \"" << text << "\"\n";
        notesAt.emplace_back(text, kShades[k % 4][0]);
      }
      const int unreached = o.notCleared() - o.climbing;
      if (unreached > 0) {
        std::string text = policies_[k];
        text.append(": ").append(std::to_string(unreached)).append(of).append(" never reached it");
        beyond << k << ' ' << t << " unreached " << unreached << " \"" << text << "\"\n";
        notesAt.emplace_back(text, "#8a8a8a");
      }
    }
    for (size_t i = 0; i < notesAt.size(); ++i) {
      // Stacks the notes 0.15 apart around the tower's line: three notes for tower 2 stand at
      // 1.85, 2 and 2.15.
      const double y =
          t - 0.15 * (static_cast<double>(notesAt.size()) - 1) / 2 + 0.15 * static_cast<double>(i);
      notes << "set label '" << notesAt[i].first << "' at graph 1.02, first " << y << " left tc rgb '"
            << notesAt[i].second << "' font ',10'\n";
    }
  }
  dat.close();
  beyond.close();
  // The axis covers the run and nothing past it: from a little before the first clear to its end.
  const double left = std::min(earliest / 2, days_ / 10);
  std::ostringstream clear;
  // The vertical range runs downwards, which puts tower 0 at the top. Its ends are fixed numbers
  // with room for towers 0 to 4, so they have to change along with the number of towers.
  clear << "reset\nset grid x\nset key outside bottom center horizontal\nset bmargin 6\n"
        << "set lmargin at screen 0.14\nset rmargin at screen 0.62\n"
        << "set xlabel 'game days from the first start (log scale); the run lasted " << runLength() << "'\n"
        << "set logscale x\nset xrange [" << left << ":" << days_ << "]\n"
        << "set yrange [4.6:-0.6]\nset ytics (";
  for (int t = 0; t < BalanceRecorder::kTowers; ++t)
    clear << (t ? ", " : "") << "'tower " << t << " (" << TOTAL_FLOOR[t] << " floors)' " << t;
  clear << ")\nset ytics nomirror\n"
        << notes.str()
        << "set label 'median clear day; not cleared within the run:' at graph 1.02, graph 1.03 left tc rgb "
           "'#444444'\n"
        // The tuning's changes are names, numbers and "=, ." only; shown as written (no subscripts).
        << "set title \"Time to clear each tower: a dot per game that cleared it"
        << (tuningChanges_.empty() ? std::string() : "\\ntuning: " + tuningChanges_) << "\" noenhanced\n"
        << "plot ";
  for (size_t k = 0; k < policies_.size(); ++k) {
    clear << (k ? ", \\\n     " : "") << "'plots/clear_times.dat' using ($1 == " << k
          << " ? $3 : 1/0):4 with points pt 7 ps 1.2 lc rgb '" << kShades[k % 4][0] << "' title '"
          << policies_[k] << " cleared'";
  }
  clear << "\n";
  both("clear_times", clear.str(), 1300);

  // Where the coins went, as shares of all coins spent, per policy.
  std::ofstream spent(outDir_ + "/plots/coins_spent.dat", std::ios::trunc);
  // Blanks separate the columns here, so policy and category names must not contain any. The first
  // line holds the names that the chart takes for its key.
  spent << "policy";
  for (int c = 0; c < BalanceRecorder::kCategories; ++c) spent << ' ' << BalanceRecorder::categoryName(c);
  spent << '\n';
  for (const auto& policy : policies_) {
    double s[BalanceRecorder::kCategories] = {}, total = 0;
    for (const Row& r : rows_) {
      if (r.cells[0] != policy) continue;
      for (int c = 0; c < BalanceRecorder::kCategories; ++c) {
        const double v = number(r, std::string("spent_") + BalanceRecorder::categoryName(c), 0);
        s[c] += v;
        total += v;
      }
    }
    spent << policy;
    for (double v : s) spent << ' ' << (total > 0 ? 100 * v / total : 0);
    spent << '\n';
  }
  spent.close();
  std::ostringstream where;
  where << "reset\nset style data histograms\nset style histogram rowstacked\nset style fill solid 0.85 "
           "border -1\n"
        << "set boxwidth 0.55\nset yrange [0:100]\nset ylabel 'share of all coins spent (%)'\nset key "
           "outside right\n"
        << "set title 'Where the coins went'\nset grid y\n"
        << "plot 'plots/coins_spent.dat' using 2:xtic(1) title columnheader(2)";
  // Column 1 holds the policy and category c is in column c + 2; category 0 is already plotted by
  // the line above, so the loop starts at 1.
  for (int c = 1; c < BalanceRecorder::kCategories; ++c)
    where << ", '' using " << c + 2 << " title columnheader(" << c + 2 << ")";
  where << "\n";
  both("coins_spent", where.str());
  return g.str();
}

// Gnuplot reads plots/balance.gp from disk, so drawPlots must have written and closed that file
// first. Waits for the child to end, and returns true only if it exited with status 0.
bool BalancePlots::runGnuplot(const std::string& script) const {
  const std::string gnuplot = onPath("gnuplot");
  if (gnuplot.empty()) {
    std::fprintf(stderr,
                 "kestrune-headless: gnuplot not found (Debian package gnuplot-nox); no plots drawn\n");
    return false;
  }
  pid_t pid = -1;
  players::ChildSetup setup;
  // The script names its data and pictures relative to the output directory, so gnuplot has to
  // start there.
  setup.workDir = outDir_;
  setup.stderrFile = "plots/gnuplot.log";
  const int rc = players::startChild(pid, gnuplot, {gnuplot, "plots/balance.gp"}, setup);
  (void)script;
  if (rc != 0) {
    std::fprintf(stderr, "kestrune-headless: cannot start gnuplot: %s\n", std::strerror(rc));
    return false;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A gnuplot ended by a signal counts as failed too, not only one that exits with an error
  // status.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "kestrune-headless: gnuplot failed, see %s/plots/gnuplot.log\n", outDir_.c_str());
    return false;
  }
  return true;
}

bool BalancePlots::drawPlots(const std::vector<RunFiles>& runs) {
  std::error_code ec;
  // Comes before plotScript, which already writes data files into this directory. The error code
  // is not looked at here; if the directory is missing, writing balance.gp below fails and reports
  // it.
  std::filesystem::create_directories(outDir_ + "/plots", ec);
  if (runs.empty()) {
    std::fprintf(stderr, "kestrune-headless: no game finished; no plots drawn\n");
    return false;
  }
  const std::string script = plotScript(runs);
  std::ofstream out(outDir_ + "/plots/balance.gp", std::ios::trunc);
  out << script;
  // Closed before the test so that a failed flush is noticed, and before gnuplot starts so that it
  // reads the whole script.
  out.close();
  if (!out) {
    std::fprintf(stderr, "kestrune-headless: cannot write %s/plots/balance.gp\n", outDir_.c_str());
    return false;
  }
  return runGnuplot(script);
}
