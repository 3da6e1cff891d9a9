/*
 * Turns the result lines of finished games into summary.csv and summary.md, and their sample files
 * into PNG and SVG plots drawn by gnuplot. writeSummary parses the results into header_ and rows_,
 * which the table, the clear-time plot and the coin-share plot all read, so it has to run before
 * drawPlots. The progress and per-tower plots take their curves from each game's sample file
 * instead. drawPlots makes the plots directory, has plotScript write the data files and return the
 * commands, saves these as balance.gp, and starts gnuplot inside outDir_, against which the
 * script's relative paths resolve.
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
#include <map>
#include <sstream>

#include "BalanceRecorder.h"
#include "ChildProcess.h"
#include "base/DataTables.h"

namespace {

// Splits at every comma, with no notion of quoted cells. getline yields nothing after a final
// comma, so the last empty cell is added by hand: "a,b," gives three cells, which keeps the count
// in step with the header. An empty line gives no cells.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream s(line);
  for (std::string cell; std::getline(s, cell, ',');) out.push_back(cell);
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

std::string fixed(double v, int decimals) {
  char t[64];
  std::snprintf(t, sizeof t, "%.*f", decimals, v);
  return t;
}

// The directory of a program found on PATH, or empty.
std::string onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // With PATH unset, the two usual system directories are searched.
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty PATH entry stands for the current directory, by Unix convention.
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Indexed by a policy's position in policies_ modulo 4, so a policy keeps its colour across the
// plots and a fifth one shares the first one's.
constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd"};

}  // namespace

// The order of the policies matters beyond the table: a policy's position is its colour, its band
// in the clear-time plot and the index written to the data files.
BalancePlots::BalancePlots(std::string outDir, std::vector<std::string> policies, double days)
    : outDir_(std::move(outDir)), policies_(std::move(policies)), days_(days) {}

// Zero-based position in the result header, or -1 for an unknown name. The columns of sample files
// are numbered separately, from one, by BalanceRecorder::sampleColumn.
int BalancePlots::column(const std::string& name) const {
  auto it = std::find(header_.begin(), header_.end(), name);
  return it == header_.end() ? -1 : static_cast<int>(it - header_.begin());
}

// The fallback covers an unknown column, a row too short to hold it and an empty cell. Text that
// is not a number is read by atof as 0, not as the fallback.
double BalancePlots::number(const Row& row, const std::string& name, double fallback) const {
  const int c = column(name);
  if (c < 0 || c >= static_cast<int>(row.cells.size()) || row.cells[c].empty()) return fallback;
  return std::atof(row.cells[c].c_str());
}

// %g drops needless zeros: 30.0 gives "30 d" and 0.5 gives "0.5 d".
std::string BalancePlots::runLength() const {
  char t[32];
  std::snprintf(t, sizeof t, "%g d", days_);
  return t;
}

// Sorts a policy's games into those that cleared the tower, those that ended while climbing it,
// and the rest, which are only counted in games. A clear day of 0 or more means cleared, a
// negative one not.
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
    // Both tests are needed: top_tower alone would also count a game that had got this far but
    // ended elsewhere, and its floor would then belong to another place.
    if (static_cast<int>(number(r, "tower", -1)) != tower) continue;
    const int floor = static_cast<int>(number(r, "floor", 1));
    // The first climbing game sets both bounds and later ones widen them, so climbing must be
    // raised only after these two lines.
    o.floorMin = o.climbing ? std::min(o.floorMin, floor) : floor;
    o.floorMax = o.climbing ? std::max(o.floorMax, floor) : floor;
    ++o.climbing;
  }
  return o;
}

// Words for the games that did not clear a tower, shared by the table and the plot labels. With a
// run of 30 days, two games climbing at floors 3 and 5, and three not cleared in total, it gives
// "not cleared in 30 d, floor 3-5 (2), 1 not reached".
std::string BalancePlots::notClearedText(const TowerOutcome& o) const {
  // The floor bounds are set only by climbing games, so without one they must not be printed.
  if (o.climbing == 0) return "not reached in " + runLength();
  std::string floors = "floor " + std::to_string(o.floorMin);
  if (o.floorMax != o.floorMin) floors += "-" + std::to_string(o.floorMax);
  std::string text = "not cleared in " + runLength() + ", " + floors;
  if (o.climbing < o.notCleared())
    text += " (" + std::to_string(o.climbing) + "), " + std::to_string(o.notCleared() - o.climbing) +
            " not reached";
  return text;
}

bool BalancePlots::writeSummary(const std::vector<std::string>& results, double simDays, double wallSeconds,
                                int jobs) {
  // Column lookups go through header_, so it must be set before any call to number. Both members
  // are replaced, so a second call starts afresh.
  header_ = split(BalanceRecorder::resultHeader());
  rows_.clear();
  // Each result line must begin with the policy and the seed, since later loops read cells[0] and
  // cells[1] directly.
  for (const auto& line : results) rows_.push_back({split(line)});
  const std::string csvPath = outDir_ + "/summary.csv";
  std::ofstream csv(csvPath, std::ios::trunc);
  csv << BalanceRecorder::resultHeader() << '\n';
  // The lines are copied as they came, so the CSV keeps the digits that the Markdown table rounds
  // away.
  for (const auto& line : results) csv << line << '\n';
  csv.close();

  std::ofstream md(outDir_ + "/summary.md", std::ios::trunc);
  md << "# Balance run\n\n"
     << rows_.size() << " games of " << days_ << " game days; " << fixed(simDays, 1) << " game days in "
     << fixed(wallSeconds, 1) << " s of wall time, " << jobs
     << " at a time: " << fixed(wallSeconds > 0 ? simDays / wallSeconds : 0, 3)
     << " simulated days per wall second.\n\n"
     << "## Each game\n\n"
     << "| policy | seed | towers cleared | tower | floor | hero level | companion levels | purchases |";
  for (int t = 0; t < BalanceRecorder::kTowers; ++t) md << " tower " << t << " cleared (day) |";
  // Eight fixed columns, then one per tower. The heading, this separator and the rows below must
  // agree in their count, or the table breaks.
  md << "\n|---|---|---|---|---|---|---|---|";
  for (int t = 0; t < BalanceRecorder::kTowers; ++t) md << "---|";
  md << '\n';
  for (const Row& r : rows_) {
    md << "| " << r.cells[0] << " | " << r.cells[1] << " | " << number(r, "top_tower") << " | "
       << number(r, "tower") << " | " << number(r, "floor") << " | " << number(r, "hero_lv") << " | "
       << number(r, "companion_lv_sum") << " | " << number(r, "purchases") << " |";
    const int top = static_cast<int>(number(r, "top_tower", 0));
    for (int t = 0; t < BalanceRecorder::kTowers; ++t) {
      const double d = number(r, "clear_days_tower" + std::to_string(t));
      // A negative day is replaced below. For a game with top_tower 2 in a 30-day run, tower 2
      // reads "not cleared in 30 d", with the floor added if the game ended in it, and an
      // uncleared tower 3 reads "not reached in 30 d".
      std::string cell = fixed(d, 2);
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
    // This simDays hides the parameter of the same name: here it sums the days of one policy's
    // games.
    double towers = 0, floors = 0, spentTotal = 0, simDays = 0, wall = 0;
    double spent[BalanceRecorder::kCategories] = {};
    for (const Row& r : rows_) {
      if (r.cells[0] != policy) continue;
      ++games;
      towers += number(r, "top_tower", 0);
      simDays += number(r, "sim_days", 0);
      wall += number(r, "wall_seconds", 0);
      floors += number(r, "floors_climbed", 0);
      for (int c = 0; c < BalanceRecorder::kCategories; ++c) {
        const double s = number(r, std::string("spent_") + BalanceRecorder::categoryName(c), 0);
        spent[c] += s;
        spentTotal += s;
      }
    }
    // A policy without results gets no row, which also keeps the averages below from dividing by
    // zero.
    if (!games) continue;
    // The speed is total days over total wall time, so slow games weigh more: 10 days in 100 s and
    // 10 days in 300 s give 0.050, not the mean of the two speeds.
    md << "| " << policy << " | " << games << " | " << fixed(wall > 0 ? simDays / wall : 0, 3) << " | "
       << fixed(towers / games, 2) << " | " << fixed(floors / games, 1) << " |";
    for (int t = 0; t < BalanceRecorder::kTowers; ++t) {
      const TowerOutcome o = outcome(policy, t);
      // The cell may hold two parts, such as "12.50 (3); not cleared in 30 d, floor 4". The number
      // of uncleared games is appended only when no game cleared the tower.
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
  md.close();
  // Closing flushes the buffers, so testing the streams after close catches a full disk as well as
  // a file that could not be opened.
  if (!csv || !md) {
    std::fprintf(stderr, "kestrune-headless: cannot write the summary in %s\n", outDir_.c_str());
    return false;
  }
  return true;
}

// Besides returning the commands, this reads the sample files and writes three data files under
// outDir_/plots, so that directory must exist already. Paths inside the script leave out outDir_
// because gnuplot runs there.
std::string BalancePlots::plotScript(const std::vector<RunFiles>& runs) const {
  std::ostringstream g;
  // Each plot is drawn twice, as PNG and as SVG, from the same commands.
  auto both = [&g](const std::string& name, const std::string& body) {
    // The body runs twice, so it must begin with "reset" to clear what the first pass set; reset
    // leaves the terminal and output alone. The final "unset output" closes the SVG.
    g << "set terminal pngcairo size 1100,760 font ',11'\nset output 'plots/" << name << ".png'\n"
      << body << "set terminal svg size 1100,760 dynamic font ',11'\nset output 'plots/" << name << ".svg'\n"
      << body << "unset output\n";
  };
  auto colourOf = [this](const std::string& policy) {
    const size_t k = std::find(policies_.begin(), policies_.end(), policy) - policies_.begin();
    return std::string(kColours[k % 4]);
  };
  // One line per game, the first of each policy naming it in the key.
  auto lines = [&](const std::string& using_) {
    std::ostringstream p;
    std::map<std::string, bool> named;
    for (size_t k = 0; k < runs.size(); ++k) {
      const RunFiles& r = runs[k];
      // The first game opens the plot command and the others continue it, with a backslash ending
      // each line so gnuplot reads one command.
      p << (k ? ", \\\n     " : "plot ") << "'" << r.samples.generic_string() << "' using " << using_
        << " with lines lw 1.5 lc rgb '" << colourOf(r.policy) << "' ";
      if (named[r.policy])
        p << "notitle";
      else
        p << "title '" << r.policy << "'";
      named[r.policy] = true;
    }
    return p.str() + "\n";
  };
  // gnuplot's "$N" of a column of seed_S.csv.
  const auto col = [](const std::string& name) {
    // The parentheses make it an expression, so the result works both as a whole "using" field and
    // inside a larger formula: column 3 gives "($3)".
    return "($" + std::to_string(BalanceRecorder::sampleColumn(name)) + ")";
  };
  const std::string days = col("sim_days");
  const std::string common =
      "reset\nset datafile separator ','\nset grid\nset key top left\nset xlabel 'game days'\n";

  // The whole climb: floors over all towers, and coins on a log scale.
  std::ostringstream progress;
  progress << common << "set multiplot layout 2,1 title 'The climb: " << runs.size() << " games, " << days_
           << " game days each'\n";
  int floors = 0;
  for (int t = 0; t < BalanceRecorder::kTowers; ++t) {
    // The lines sit at running totals, because floors_climbed counts over all towers: towers of 10
    // and 15 floors would give lines at 10 and 25.
    floors += TOTAL_FLOOR[t];
    progress << "set arrow from graph 0, first " << floors << " to graph 1, first " << floors
             << " nohead dt 3 lc rgb '#888888'\nset label 'tower " << t << " cleared' at graph 0.01, first "
             << floors << " offset 0,0.6 tc rgb '#666666'\n";
  }
  // The curves rise to the right: the key sits in the empty corner below them, clear of the
  // towers' lines and their names at the left.
  progress << "set key bottom right\nset ylabel 'floors climbed (all towers)'\nset yrange [0:*]\n"
           << lines(days + ":" + col("floors_climbed"))
           << "unset arrow\nunset label\nset logscale y\nset ylabel 'coins earned since the first start'\n"
           << "set yrange [*:*]\n"
           << lines(days + ":(" + col("coins_earned") + " > 0 ? " + col("coins_earned") + " : 1/0)")
           << "unset multiplot\n";
  // In the lower plot, samples with no coins become 1/0, which gnuplot treats as undefined and
  // skips, since a log axis has no place for zero.
  both("progress", progress.str());

  // Each tower that some game reached: its top floor and the coins while the game was in it.
  std::map<int, bool> reached;
  for (const RunFiles& r : runs) {
    std::ifstream in(outDir_ + "/" + r.samples.string());
    std::string line;
    // Skips the header line.
    std::getline(in, line);
    while (std::getline(in, line)) {
      const auto cells = split(line);
      // sampleColumn counts from one, as gnuplot does, while cells counts from zero.
      const size_t tower = BalanceRecorder::sampleColumn("tower") - 1;
      // A tower of -1 means the game was in none at that sample. The map drops duplicates and
      // keeps the towers in ascending order.
      if (cells.size() > tower && cells[tower] != "-1") reached[std::atoi(cells[tower].c_str())] = true;
    }
  }
  for (const auto& [t, _] : reached) {
    // "days:(tower == t ? value : 1/0)": the samples of other towers are left out.
    std::ostringstream floorUsing, coinsUsing;
    floorUsing << days << ":(" << col("tower") << " == " << t << " ? " << col("floor") << " : 1/0)";
    coinsUsing << days << ":(" << col("tower") << " == " << t << " && " << col("coins") << " > 0 ? "
               << col("coins") << " : 1/0)";
    std::ostringstream p;
    p << common << "set multiplot layout 2,1 title 'Tower " << t << " (" << TOTAL_FLOOR[t]
      << " floors): top floor and coins while in it'\nset ylabel 'top floor'\nset yrange [0:"
      << TOTAL_FLOOR[t] << "]\n"
      << lines(floorUsing.str()) << "set logscale y\nset ylabel 'coins in hand'\nset yrange [*:*]\n"
      << lines(coinsUsing.str()) << "unset multiplot\n";
    both("coins_floor_tower" + std::to_string(t), p.str());
  }

  // Clear times: a dot per game and cleared tower. Beyond the dashed line (the run's end), for
  // each tower a policy did not clear in every game, an open mark with what its games reached.
  std::ofstream dat(outDir_ + "/plots/clear_times.dat", std::ios::trunc);
  std::ofstream beyond(outDir_ + "/plots/clear_times_open.dat", std::ios::trunc);
  dat << "# policy_index tower game_days row\n";
  beyond << "# policy_index tower mark_days \"what the games reached\"\n";
  // Each game has a row of its own within its policy's band, so games that cleared a tower on the
  // same day show as that many dots, not one.
  const auto band = [this](size_t k) {
    // Centres the bands on the tower's own line: three policies get offsets of -0.22, 0 and 0.22,
    // two get -0.11 and 0.11.
    return 0.22 * (static_cast<double>(k) - (policies_.size() - 1) / 2.0);
  };
  std::map<int, int> gamesOf, seen;
  // The games are counted ahead of the main loop, because the spacing of the dots depends on how
  // many a policy has.
  for (const Row& r : rows_)
    ++gamesOf[static_cast<int>(std::find(policies_.begin(), policies_.end(), r.cells[0]) -
                               policies_.begin())];
  // Starts at the run's length, so that it stays usable when no game cleared anything.
  double earliest = days_;
  for (const Row& r : rows_) {
    const int k =
        static_cast<int>(std::find(policies_.begin(), policies_.end(), r.cells[0]) - policies_.begin());
    const int n = seen[k]++, games = gamesOf[k];
    // Spreads a policy's games over 0.18, a little less than the 0.22 between bands, so neighbours
    // do not mix. Three games sit at -0.09, 0 and 0.09 around the band's centre; a single game
    // sits on it and avoids a division by zero.
    const double row = band(k) + (games > 1 ? 0.18 * (static_cast<double>(n) / (games - 1) - 0.5) : 0.0);
    for (int t = 0; t < BalanceRecorder::kTowers; ++t) {
      const double d = number(r, "clear_days_tower" + std::to_string(t));
      if (d < 0) continue;
      dat << k << ' ' << t << ' ' << d << ' ' << t + row << '\n';
      // A clear on day 0 must not set the left edge, which has to be above zero on a log axis.
      if (d > 0) earliest = std::min(earliest, d);
    }
  }
  // Places the open marks just past the dashed line: a 30-day run has them at 40.5.
  const double markAt = days_ * 1.35;
  size_t longest = 0;
  for (size_t k = 0; k < policies_.size(); ++k) {
    for (int t = 0; t < BalanceRecorder::kTowers; ++t) {
      const TowerOutcome o = outcome(policies_[k], t);
      // No mark for a policy without games, or one whose games all cleared the tower.
      if (o.games == 0 || o.notCleared() == 0) continue;
      // The text is made here from numbers and fixed words only.
      const std::string text = policies_[k] + ": " + std::to_string(o.notCleared()) + " of " +
                               std::to_string(o.games) + ' ' + notClearedText(o);
      longest = std::max(longest, text.size());
      beyond << k << ' ' << t << ' ' << markAt << " \"" << text << "\"\n";
    }
  }
  dat.close();
  beyond.close();
  // The x axis reaches far enough right for the longest text after its mark: about 7 pixels a
  // character of the 10-point font, of the plot's 870 pixels, on the log scale.
  const double left = std::min(earliest / 3, days_ / 10);
  // The part of the plot's width the text needs: 50 characters give 390 / 870, about 0.45. The cap
  // at 0.6 keeps the divisor 1 - share below from nearing zero.
  const double share = std::min(0.6, (longest * 7.0 + 40) / 870);
  // Solves for the right edge at which the stretch from markAt onwards takes up that share of the
  // log axis. With days_ 30, left 2 and 50 characters, it comes to about 467, so the floor of 20
  // run lengths, 600, wins.
  const double right =
      std::max(days_ * 20, std::pow(10.0, (std::log10(markAt) - std::log10(left) * share) / (1 - share)));
  std::ostringstream clear;
  // The y range runs backwards to put tower 0 at the top, and leaves room for tower indexes 0 to
  // 4.
  clear << "reset\nset grid x\nset key outside bottom center horizontal\nset bmargin 6\n"
        << "set xlabel 'game days from the first start (log scale)'\nset logscale x\n"
        << "set xrange [" << left << ":" << right << "]\n"
        << "set yrange [4.6:-0.6]\nset ytics (";
  for (int t = 0; t < BalanceRecorder::kTowers; ++t)
    clear << (t ? ", " : "") << "'tower " << t << " (" << TOTAL_FLOOR[t] << " floors)' " << t;
  clear << ")\nset ytics nomirror\n"
        << "set object 1 rect from " << days_
        << ", graph 0 to graph 1, graph 1 behind fc rgb '#eeeeee' "
           "fs solid noborder\n"
        << "set arrow 1 from " << days_ << ", graph 0 to " << days_
        << ", graph 1 nohead dt 2 lc rgb '#666666'\n"
        << "set label 1 'end of the run (" << runLength() << "): not cleared within it' at " << days_
        << ", graph 0.97 offset 1,0 tc rgb '#444444'\n"
        << "set title 'Time to clear each tower: a dot per game; an open circle past the run: not cleared, "
           "and how far its games got'\n"
        << "plot ";
  // Three layers per policy, each picking its rows by the index in column 1: filled dots at the
  // row stored in column 4, open circles at the tower plus the band offset, and the quoted text
  // beside those circles. The empty file name repeats the previous file.
  for (size_t k = 0; k < policies_.size(); ++k) {
    const std::string dy = std::to_string(band(k));
    const std::string c = kColours[k % 4];
    clear << (k ? ", \\\n     " : "") << "'plots/clear_times.dat' using ($1 == " << k
          << " ? $3 : 1/0):4 with points pt 7 ps 1.0 lc rgb '" << c << "' title '" << policies_[k]
          << " cleared'"
          << ", 'plots/clear_times_open.dat' using ($1 == " << k << " ? $3 : 1/0):($2 + " << dy
          << ") with points pt 6 ps 1.6 lw 2 lc rgb '" << c << "' title '" << policies_[k] << " not cleared'"
          << ", '' using ($1 == " << k << " ? $3 : 1/0):($2 + " << dy << "):4 with labels left offset 1.3,0 "
          << "font ',10' tc rgb '" << c << "' notitle";
  }
  clear << "\n";
  both("clear_times", clear.str());

  // Where the coins went, as shares of all coins spent, per policy.
  std::ofstream spent(outDir_ + "/plots/coins_spent.dat", std::ios::trunc);
  // The first line names the columns for columnheader() in the plot. Fields are parted by blanks,
  // so policy and category names must not contain any.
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
    // A policy that spent nothing, or has no games, still gets a row, with zeros; the summary
    // table leaves out one without games.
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
  // Category 0 is in column 2, after the policy name, and is drawn by the plot command above, so
  // the loop starts at 1 and category c is read from column c + 2.
  for (int c = 1; c < BalanceRecorder::kCategories; ++c)
    where << ", '' using " << c + 2 << " title columnheader(" << c + 2 << ")";
  where << "\n";
  both("coins_spent", where.str());
  return g.str();
}

// Runs the saved plots/balance.gp, so that file must be complete on disk before the call. Returns
// true only when gnuplot exits with status 0.
bool BalancePlots::runGnuplot(const std::string& script) const {
  const std::string gnuplot = onPath("gnuplot");
  if (gnuplot.empty()) {
    std::fprintf(stderr,
                 "kestrune-headless: gnuplot not found (Debian package gnuplot-nox); no plots drawn\n");
    return false;
  }
  pid_t pid = -1;
  headless::ChildSetup setup;
  // The script names its inputs and outputs relative to this directory.
  setup.workDir = outDir_;
  setup.stderrFile = "plots/gnuplot.log";
  const int rc = headless::startChild(pid, gnuplot, {gnuplot, "plots/balance.gp"}, setup);
  (void)script;
  if (rc != 0) {
    std::fprintf(stderr, "kestrune-headless: cannot start gnuplot: %s\n", std::strerror(rc));
    return false;
  }
  int status = 0;
  // Waits for gnuplot to end, which also reaps the child and supplies the status tested next. A
  // gnuplot killed by a signal counts as failed too.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "kestrune-headless: gnuplot failed, see %s/plots/gnuplot.log\n", outDir_.c_str());
    return false;
  }
  return true;
}

bool BalancePlots::drawPlots(const std::vector<RunFiles>& runs) {
  std::error_code ec;
  // Comes before plotScript, which already writes data files here. If the directory cannot be
  // made, opening balance.gp fails and the check below reports it.
  std::filesystem::create_directories(outDir_ + "/plots", ec);
  if (runs.empty()) {
    std::fprintf(stderr, "kestrune-headless: no game finished; no plots drawn\n");
    return false;
  }
  const std::string script = plotScript(runs);
  std::ofstream out(outDir_ + "/plots/balance.gp", std::ios::trunc);
  out << script;
  // Closed before gnuplot starts, so that it reads the whole script and a failed write is noticed
  // first.
  out.close();
  if (!out) {
    std::fprintf(stderr, "kestrune-headless: cannot write %s/plots/balance.gp\n", outDir_.c_str());
    return false;
  }
  return runGnuplot(script);
}
