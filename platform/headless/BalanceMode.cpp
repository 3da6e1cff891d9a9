// "balance": the balance simulator. Plays seeds A..B of each policy for D game days, one game per
// process ("balance-run", this program started again) and as many at once as there are cores,
// then writes summary.csv, summary.md and the plots (gnuplot) into --out. A bar with the time
// left on a terminal, plain progress lines otherwise.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "AutoplayPolicy.h"
#include "BalancePlots.h"
#include "BalanceRecorder.h"
#include "ChildProcess.h"
#include "HeadlessMode.h"
#include "StrictNumber.h"
#include "core/Tuning.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"

namespace {

namespace fs = std::filesystem;

const bool flags = platform::declareFlags({
    {"policy", platform::FlagRule::Text, 0, 0, "P"},
    {"seeds", platform::FlagRule::Text, 0, 0, "A..B"},
    platform::FlagRule::number("days", 0, 3650, true, "D"),
    {"jobs", platform::FlagRule::Int, 1, 1024, "N"},
    {"tuning", platform::FlagRule::Text, 0, 0, "FILE"},
    {"tuning-help", platform::FlagRule::Switch, 0, 0, ""},
    {"shard", platform::FlagRule::Text, 0, 0, "K/N"},
    {"merge", platform::FlagRule::Text, 0, 0, "DIR"},
});

// The file each output folder holds about the run that wrote it: what `--merge` checks its
// folders against each other by, and the tuning the games read.
constexpr const char* kPlanFile = "balance-plan.txt";
constexpr const char* kTuningFile = "tuning.json";

// One game and the child process that plays it. start sets pid and out, takeOutput feeds pending
// and simSeconds, and playAll closes out and sets it back to -1 once the game has ended, which is
// also the mark for taking it off the running list.
struct Run {
  std::string policy;
  int seed = 0;
  std::string dir;
  pid_t pid = -1;
  int out = -1;  // the read end of its standard output
  // Output that has no line end yet, as one read can stop in the middle of a line.
  std::string pending;
  double simSeconds = 0;
  // The exit code, or 128 plus the signal that ended the game. It stays -1 for a game that was
  // never started, so such a game counts as failed.
  int status = -1;
};

struct Plan {
  std::vector<std::string> policies;
  int firstSeed = 0, lastSeed = 0;
  double days = 0;
  int jobs = 1;
  Tuning tuning;
  int shard = 1, shards = 1;  // --shard K/N: this run plays share K of N

  // The games of the whole grid, policy by policy and seed by seed; a shard plays every N-th.
  size_t gridSize() const { return policies.size() * static_cast<size_t>(lastSeed - firstSeed + 1); }
  bool inShard(size_t gridIndex) const { return static_cast<int>(gridIndex % shards) == shard - 1; }
  // What the folders of one sweep share: the grid and the tuning (not the shard).
  std::string gridText() const {
    std::string text = "policies=";
    for (size_t k = 0; k < policies.size(); ++k) text += (k ? "," : "") + policies[k];
    char d[32];
    std::snprintf(d, sizeof d, "%.6g", days);
    return text + "\nseeds=" + std::to_string(firstSeed) + ".." + std::to_string(lastSeed) + "\ndays=" + d +
           "\ntuning=" + tuning.changes() + "\n";
  }
};

constexpr int64_t kLastSeed = 2147483647;
constexpr int64_t kMostSeeds = 10000;

// Returns false so that parsePlan can report a fault and give up in one statement.
bool usage(const std::string& line) {
  std::fprintf(stderr, "kestrune-headless: %s\n", line.c_str());
  return false;
}

// The tuning file: at most 1 MiB of JSON that Tuning::fromJson takes.
bool readTuning(const std::string& file, Tuning& tuning) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  if (!in || !std::filesystem::is_regular_file(file, ec))
    return usage("--tuning " + file +
                 ": cannot be read (a JSON file of names and numbers; see --tuning-help)");
  constexpr size_t kMost = 1 << 20;
  std::string text(kMost + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMost) return usage("--tuning " + file + ": larger than 1 MiB");
  std::string error;
  if (!Tuning::fromJson(text, tuning, error)) return usage("--tuning " + file + ": " + error);
  return true;
}

// "K/N": share K (from 1) of N.
bool parseShard(const std::string& text, Plan& plan) {
  const size_t slash = text.find('/');
  int64_t k = 0, n = 0;
  if (slash == std::string::npos || !platform::parseWholeNumber(text.substr(0, slash), 1, kMostSeeds, k) ||
      !platform::parseWholeNumber(text.substr(slash + 1), 1, kMostSeeds, n) || k > n)
    return usage("--shard K/N: share K of N, 1 <= K <= N <= " + std::to_string(kMostSeeds) + ", not \"" +
                 text + "\"");
  plan.shard = static_cast<int>(k);
  plan.shards = static_cast<int>(n);
  return true;
}

bool parsePlan(const headless::Options& o, Plan& plan) {
  const std::string policies = o.get("policy").value_or("");
  std::stringstream list(policies);
  for (std::string name; std::getline(list, name, ',');) {
    if (!AutoplayPolicy::named(name))
      return usage("--policy P: \"" + name + "\" is not a policy (" + AutoplayPolicy::names() +
                   "; several with commas)");
    if (std::find(plan.policies.begin(), plan.policies.end(), name) == plan.policies.end())
      plan.policies.push_back(name);
  }
  if (plan.policies.empty())
    return usage(std::string("--policy P: which policy to play (") + AutoplayPolicy::names() + ")");
  // "A..B" or one seed "A", each a whole number a seed can be (what srand48 takes here).
  const std::string seeds = o.get("seeds").value_or("");
  const size_t dots = seeds.find("..");
  const std::string first = seeds.substr(0, dots);
  const std::string last = dots == std::string::npos ? first : seeds.substr(dots + 2);
  int64_t a = 0, b = 0;
  if (!platform::parseWholeNumber(first, INT64_MIN, INT64_MAX, a) ||
      !platform::parseWholeNumber(last, INT64_MIN, INT64_MAX, b))
    return usage("--seeds A..B: a range of whole numbers like 1..8, not \"" + seeds + "\"");
  if (a < 0 || b < a || b > kLastSeed || b - a >= kMostSeeds)
    return usage("--seeds A..B: A from 0, B at least A and at most " + std::to_string(kLastSeed) +
                 ", at most " + std::to_string(kMostSeeds) + " seeds, not \"" + seeds + "\"");
  plan.firstSeed = static_cast<int>(a);
  plan.lastSeed = static_cast<int>(b);
  plan.days = o.getNumber("days", 0);
  if (!o.has("days")) return usage("--days D: game days to play, more than 0 and at most 3650");
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  plan.jobs = o.getInt("jobs", static_cast<int>(cores));
  if (o.has("tuning") && !readTuning(*o.get("tuning"), plan.tuning)) return false;
  if (o.has("shard") && !parseShard(*o.get("shard"), plan)) return false;
  return true;
}

// Starts `balance-run` for one game; its standard output comes back through a pipe, its
// standard error goes to seed_S.log beside its files.
bool start(Run& run, const Plan& plan, const headless::Options& o) {
  std::error_code ec;
  std::filesystem::create_directories(run.dir, ec);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const std::string log = run.dir + "/seed_" + std::to_string(run.seed) + ".log";
  char days[32];
  std::snprintf(days, sizeof days, "%.6g", plan.days);
  // This very program, even when its file was replaced meanwhile (a rebuild during a long run).
  const char* self = "/proc/self/exe";
  std::vector<std::string> args = {"kestrune-headless",      "balance-run", "--policy", run.policy, "--seed",
                                   std::to_string(run.seed), "--days",      days,       "--out",    run.dir};
  // The folders this run found, so that a rebuild meanwhile (the program's folder then names a
  // deleted file) does not leave a later game without pictures.
  for (const auto& r : ke::context().files().resourceRoots()) {
    std::error_code absoluteError;
    args.push_back("--resources");
    args.push_back(std::filesystem::absolute(r, absoluteError).string());
  }
  if (!o.language.empty()) args.insert(args.end(), {"--lang", o.language});
  if (!plan.tuning.isDefault()) {
    std::error_code absoluteError;
    args.insert(
        args.end(),
        {"--tuning", std::filesystem::absolute(fs::path(o.outDir) / kTuningFile, absoluteError).string()});
  }
  players::ChildSetup setup;
  setup.stdoutFd = fds[1];
  setup.stderrFile = log;
  const int rc = players::startChild(run.pid, self, std::move(args), setup);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    std::fprintf(stderr, "kestrune-headless: cannot start %s: %s\n", self, std::strerror(rc));
    return false;
  }
  run.out = fds[0];
  return true;
}

// Adds what was read to the pending text and takes out the complete lines. "progress 86" followed
// by "400\n" is read once, as 86400. Lines of another form are dropped, and the time never runs
// backwards.
void takeOutput(Run& run, const char* data, size_t n) {
  run.pending.append(data, n);
  for (size_t nl; (nl = run.pending.find('\n')) != std::string::npos;) {
    const std::string line = run.pending.substr(0, nl);
    run.pending.erase(0, nl + 1);
    double s = 0;
    if (std::sscanf(line.c_str(), "progress %lf", &s) == 1) run.simSeconds = std::max(run.simSeconds, s);
  }
}

// Rounds to whole seconds and takes a negative time as 0: 3725 gives "1h02m", 125 gives "2m05s".
std::string clockText(double seconds) {
  char t[32];
  const long s = std::lround(std::max(0.0, seconds));
  if (s >= 3600)
    std::snprintf(t, sizeof t, "%ldh%02ldm", s / 3600, s / 60 % 60);
  else
    std::snprintf(t, sizeof t, "%ldm%02lds", s / 60, s % 60);
  return t;
}

// Works out the share of game time played and the time left. A terminal gets one line drawn over
// and over; other output gets a new line at most every ten seconds, plus the last one.
class Progress {
 public:
  Progress(double totalSeconds, size_t runs) : total_(totalSeconds), runs_(runs), tty_(isatty(1) != 0) {}

  void show(const std::vector<Run>& all, size_t finished, double wall, bool last = false) {
    double done = 0;
    // Each game counts for no more than its equal share of the total, so one that runs past its
    // end does not hide what the others still have to play.
    for (const Run& r : all) done += std::min(r.simSeconds, total_ / runs_);
    const double f = std::clamp(done / total_, 0.0, 1.0);
    // Assumes the speed so far goes on: a quarter done after 60 s leaves 60 * 0.75 / 0.25 = 180 s.
    // Up to a thousandth done, the figure would be too rough to show.
    const double left = f > 0.001 ? wall * (1 - f) / f : -1;
    const std::string eta = left < 0 ? "estimating" : "about " + clockText(left) + " left";
    if (tty_) {
      constexpr int kWidth = 40;
      const int full = static_cast<int>(f * kWidth);
      // The carriage return goes back to the start of the line, and the spaces at the end cover
      // what is left of a longer earlier text.
      std::printf("\r[%s%s] %3.0f%%  %zu/%zu games  %s   ", std::string(full, '#').c_str(),
                  std::string(kWidth - full, '.').c_str(), f * 100, finished, runs_,
                  last ? ("done in " + clockText(wall)).c_str() : eta.c_str());
      if (last) std::printf("\n");
      std::fflush(stdout);
    } else if (last || wall >= nextLine_) {
      nextLine_ = wall + 10;
      std::printf("balance: %.0f%% of the game time played, %zu of %zu games finished, %s\n", f * 100,
                  finished, runs_, last ? ("done in " + clockText(wall)).c_str() : eta.c_str());
      std::fflush(stdout);
    }
  }

 private:
  double total_;
  size_t runs_;
  bool tty_;
  double nextLine_ = 0;
};

// The share of game time a policy plays (the rest it is away, which costs almost nothing to
// simulate): what its games cost against each other.
double playedShare(const std::string& policy) {
  const std::optional<AutoplayPolicy> p = AutoplayPolicy::named(policy);
  if (!p || p->sessionSeconds <= 0) return 1.0;
  return p->sessionSeconds / (p->sessionSeconds + p->awaySeconds);
}

// Plays every game, at most plan.jobs at a time. False when one could not be started.
bool playAll(std::vector<Run>& runs, const Plan& plan, const headless::Options& o, double& wall) {
  const auto t0 = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
  Progress progress(runs.size() * plan.days * 86400.0, runs.size());
  // The games that play most hours a day start first: with more games than jobs, a long game
  // started last would keep the whole run waiting on it alone.
  std::vector<size_t> order(runs.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&runs](size_t a, size_t b) {
    return playedShare(runs[a].policy) > playedShare(runs[b].policy);
  });
  size_t next = 0, finished = 0;
  std::vector<Run*> running;
  bool ok = true;
  while (finished < runs.size()) {
    while (ok && running.size() < static_cast<size_t>(plan.jobs) && next < runs.size()) {
      Run& r = runs[order[next++]];
      if (!start(r, plan, o)) {
        ok = false;
        ++finished;
        continue;
      }
      running.push_back(&r);
    }
    if (!ok && running.empty()) break;
    std::vector<pollfd> fds;
    fds.reserve(running.size());
    for (Run* r : running) fds.push_back({r->out, POLLIN, 0});
    poll(fds.data(), fds.size(), 500);
    for (size_t k = 0; k < fds.size(); ++k) {
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Run& r = *running[k];
      char buffer[4096];
      const ssize_t n = read(r.out, buffer, sizeof buffer);
      if (n > 0) {
        takeOutput(r, buffer, static_cast<size_t>(n));
        continue;
      }
      close(r.out);
      r.out = -1;
      int status = 0;
      waitpid(r.pid, &status, 0);
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      ++finished;
    }
    running.erase(std::remove_if(running.begin(), running.end(), [](Run* r) { return r->out < 0; }),
                  running.end());
    progress.show(runs, finished, elapsed());
  }
  wall = elapsed();
  progress.show(runs, finished, wall, true);
  return ok;
}

std::string readResultLine(const std::string& dir, int seed) {
  std::ifstream in(dir + "/seed_" + std::to_string(seed) + "_result.csv");
  std::string header, line;
  std::getline(in, header);
  std::getline(in, line);
  return header == BalanceRecorder::resultHeader() ? line : std::string();
}

double readWall(const std::string& dir, int seed) {
  std::ifstream in(BalanceRecorder::wallPath(dir + "/seed_" + std::to_string(seed) + "_result.csv"));
  double wall = 0;
  return in >> wall ? wall : 0.0;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (out) return true;
  std::fprintf(stderr, "kestrune-headless: cannot write %s\n", file.string().c_str());
  return false;
}

// A game of the grid, found in a folder.
struct GameResult {
  std::string policy;
  int seed = 0;
  std::string result;  // its result line
  double wall = 0;
};

// summary.csv, summary.md and the plots in `outDir` for these games, in grid order.
bool report(const std::string& outDir, const Plan& plan, const std::vector<GameResult>& games,
            BalancePlots::Timing timing) {
  std::vector<std::string> results;
  std::vector<double> walls;
  std::vector<BalancePlots::RunFiles> files;
  for (const GameResult& g : games) {
    results.push_back(g.result);
    walls.push_back(g.wall);
    files.push_back({g.policy, g.seed, fs::path(g.policy) / ("seed_" + std::to_string(g.seed) + ".csv")});
  }
  timing.simDays = static_cast<double>(results.size()) * plan.days;
  BalancePlots plots(outDir, plan.policies, plan.days);
  plots.setTuning(plan.tuning.changes(), plan.tuning.about());
  bool ok = plots.writeSummary(results, walls, timing);
  std::printf("balance: %.3g simulated days per wall second (%.1f game days in %.1f s, %s)\n",
              timing.wallSeconds > 0 ? timing.simDays / timing.wallSeconds : 0.0, timing.simDays,
              timing.wallSeconds, timing.how.c_str());
  ok = plots.drawPlots(files) && ok;
  std::printf("balance: summary.csv, summary.md and plots/ in %s\n", outDir.c_str());
  return ok;
}

// The key=value lines of a folder's balance-plan.txt.
std::map<std::string, std::string> readPlanFile(const fs::path& file) {
  std::map<std::string, std::string> values;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// The grid of a folder's plan, as a Plan (policies, seeds, days, tuning).
bool planOfFolder(const std::string& dir, Plan& plan) {
  const fs::path file = fs::path(dir) / kPlanFile;
  auto values = readPlanFile(file);
  if (!values.count("policies") || !values.count("seeds") || !values.count("days") || !values.count("shard"))
    return usage("--merge " + dir + ": no " + kPlanFile + " of a balance run in it");
  std::stringstream list(values["policies"]);
  for (std::string name; std::getline(list, name, ',');) plan.policies.push_back(name);
  int64_t a = 0, b = 0;
  const std::string seeds = values["seeds"];
  const size_t dots = seeds.find("..");
  double days = 0;
  if (plan.policies.empty() || dots == std::string::npos ||
      !platform::parseWholeNumber(seeds.substr(0, dots), 0, kLastSeed, a) ||
      !platform::parseWholeNumber(seeds.substr(dots + 2), a, kLastSeed, b) ||
      !platform::parseDecimalNumber(values["days"], 0, 3650, true, days))
    return usage("--merge " + dir + ": " + kPlanFile + " is damaged");
  plan.firstSeed = static_cast<int>(a);
  plan.lastSeed = static_cast<int>(b);
  plan.days = days;
  std::string error;
  if (!Tuning::fromJson(readAll(fs::path(dir) / kTuningFile), plan.tuning, error))
    return usage("--merge " + dir + ": " + kTuningFile + ": " + error);
  if (plan.tuning.changes() != values["tuning"])
    return usage("--merge " + dir + ": " + kTuningFile + " is not the tuning its games were played under");
  return true;
}

bool copyInto(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (!ec) return true;
  std::fprintf(stderr, "kestrune-headless: cannot copy %s to %s: %s\n", from.string().c_str(),
               to.string().c_str(), ec.message().c_str());
  return false;
}

bool mergeFlagsFit(const headless::Options& o) {
  for (const char* flag : {"policy", "seeds", "days", "shard", "tuning", "jobs"})
    if (o.has(flag)) return usage(std::string("--merge takes the grid from its folders, not --") + flag);
  return true;
}

// "balance --merge DIR... --out OUT": the folders of the shards of one sweep joined into the
// summary and plots one run of the whole grid writes. Every game of the grid must be in exactly
// one folder; the folders' plans must agree on the grid and the tuning.
int runMerge(const headless::Options& o) {
  std::vector<std::string> dirs = {*o.get("merge")};
  dirs.insert(dirs.end(), o.operands.begin(), o.operands.end());
  if (!mergeFlagsFit(o)) return 2;
  std::error_code ec;
  const fs::path out = fs::weakly_canonical(fs::absolute(o.outDir, ec), ec);
  Plan plan;
  std::string grid;
  double wall = 0;
  std::map<std::pair<std::string, int>, std::string> found;  // (policy, seed) -> its folder
  for (const std::string& dir : dirs) {
    if (fs::weakly_canonical(fs::absolute(dir, ec), ec) == out)
      return usage("--merge " + dir + ": the folder merged into (--out) cannot be one of those merged"), 2;
    Plan p;
    if (!planOfFolder(dir, p)) return 2;
    if (grid.empty()) {
      plan = p;
      grid = p.gridText();
    } else if (p.gridText() != grid) {
      return usage("--merge " + dir + ": played another grid or tuning than " + dirs[0] + " (see their " +
                   kPlanFile + ")"),
             2;
    }
    wall = std::max(wall, std::atof(readPlanFile(fs::path(dir) / kPlanFile)["wall_seconds"].c_str()));
    for (const auto& policy : p.policies) {
      for (int64_t seed = p.firstSeed; seed <= p.lastSeed; ++seed) {
        if (readResultLine((fs::path(dir) / policy).string(), static_cast<int>(seed)).empty()) continue;
        const auto key = std::make_pair(policy, static_cast<int>(seed));
        if (found.count(key)) {
          std::string twice = "--merge: the game of ";
          twice.append(policy).append(" seed ").append(std::to_string(seed)).append(" is in both ");
          usage(twice.append(found[key]).append(" and ").append(dir));
          return 2;
        }
        found[key] = dir;
      }
    }
  }
  std::vector<GameResult> games;
  std::string missing;
  size_t missingCount = 0;
  for (const auto& policy : plan.policies) {
    for (int64_t seed = plan.firstSeed; seed <= plan.lastSeed; ++seed) {
      const auto it = found.find({policy, static_cast<int>(seed)});
      if (it == found.end()) {
        if (++missingCount <= 5)
          missing += (missing.empty() ? "" : ", ") + policy + " " + std::to_string(seed);
        continue;
      }
      const std::string from = (fs::path(it->second) / policy).string();
      games.push_back({policy, static_cast<int>(seed), readResultLine(from, static_cast<int>(seed)),
                       readWall(from, static_cast<int>(seed))});
    }
  }
  if (missingCount > 0) {
    std::fprintf(stderr,
                 "kestrune-headless: --merge: %zu of the %zu games are in none of the folders (%s%s)\n",
                 missingCount, plan.gridSize(), missing.c_str(), missingCount > 5 ? ", ..." : "");
    return 1;
  }
  bool ok = true;
  for (const auto& policy : plan.policies) {
    fs::create_directories(out / policy, ec);
    if (ec) {
      std::fprintf(stderr, "kestrune-headless: --out %s: %s\n", o.outDir.c_str(), ec.message().c_str());
      return 1;
    }
  }
  for (const GameResult& g : games) {
    const fs::path from = fs::path(found[{g.policy, g.seed}]) / g.policy;
    const std::string base = "seed_" + std::to_string(g.seed);
    for (const char* tail : {".csv", "_purchases.csv", "_result.csv", "_wall.txt", ".log"})
      if (fs::exists(from / (base + tail), ec))
        ok = copyInto(from / (base + tail), out / g.policy / (base + tail)) && ok;
  }
  char wallText[32];
  std::snprintf(wallText, sizeof wallText, "%.2f", wall);
  ok = writeText(out / kTuningFile, plan.tuning.toJson()) && ok;
  ok = writeText(out / kPlanFile, grid + "shard=1/1\nmerged=" + std::to_string(dirs.size()) +
                                      "\nwall_seconds=" + wallText + "\n") &&
       ok;
  std::printf("balance: %zu games merged from %zu folders into %s\n", games.size(), dirs.size(),
              o.outDir.c_str());
  ok = report(o.outDir, plan, games,
              {0, wall, std::to_string(dirs.size()) + " folders merged, the wall time of the slowest"}) &&
       ok;
  return ok ? 0 : 1;
}

int runBalance(const headless::Options& o) {
  if (o.has("tuning-help")) {
    std::printf("%s", Tuning::helpText().c_str());
    return 0;
  }
  if (o.has("merge")) return runMerge(o);
  Plan plan;
  if (!parsePlan(o, plan)) return 2;
  std::error_code ec;
  fs::create_directories(o.outDir, ec);
  if (ec) {
    std::fprintf(stderr, "kestrune-headless: --out %s: %s\n", o.outDir.c_str(), ec.message().c_str());
    return 1;
  }
  // The simulated game talks to no service: its requests go to a closed port of this machine.
  setenv("KESTRUNE_SERVICE_HOST", "127.0.0.1:9", 0);
  setenv("KESTRUNE_AD_HOST", "127.0.0.1:9", 0);
  // The games read the tuning from the output folder, where it stays beside their files.
  if (!writeText(fs::path(o.outDir) / kTuningFile, plan.tuning.toJson())) return 1;

  std::vector<Run> runs;
  size_t gridIndex = 0;
  for (const auto& policy : plan.policies) {
    // Counted in 64 bits: the last seed may be the largest int, and one more would wrap.
    for (int64_t seed = plan.firstSeed; seed <= plan.lastSeed; ++seed) {
      if (!plan.inShard(gridIndex++)) continue;
      Run r;
      r.policy = policy;
      r.seed = static_cast<int>(seed);
      r.dir = (fs::path(o.outDir) / policy).string();
      runs.push_back(r);
    }
  }
  // No more games run side by side than there are games.
  const int atATime = std::max(1, std::min<int>(plan.jobs, static_cast<int>(runs.size())));
  const std::string share = plan.shards > 1 ? ", share " + std::to_string(plan.shard) + " of " +
                                                  std::to_string(plan.shards) + " of the " +
                                                  std::to_string(plan.gridSize()) + " games"
                                            : std::string();
  std::printf("balance: %zu games (%s, seeds %d..%d%s) of %g game days, %d at a time%s\n", runs.size(),
              o.get("policy")->c_str(), plan.firstSeed, plan.lastSeed, share.c_str(), plan.days, atATime,
              plan.tuning.isDefault() ? "" : (", tuning " + plan.tuning.changes()).c_str());
  double wall = 0;
  bool ok = playAll(runs, plan, o, wall);

  std::vector<GameResult> games;
  for (const Run& r : runs) {
    const std::string line = r.status == 0 ? readResultLine(r.dir, r.seed) : std::string();
    if (line.empty()) {
      std::fprintf(stderr,
                   "kestrune-headless: the game of %s seed %d failed (status %d), see %s/seed_%d.log\n",
                   r.policy.c_str(), r.seed, r.status, r.dir.c_str(), r.seed);
      ok = false;
      continue;
    }
    games.push_back({r.policy, r.seed, line, readWall(r.dir, r.seed)});
  }
  // What --merge needs to know of this folder: the grid, the share played, the wall time.
  char wallText[32];
  std::snprintf(wallText, sizeof wallText, "%.2f", wall);
  ok = writeText(fs::path(o.outDir) / kPlanFile,
                 plan.gridText() + "shard=" + std::to_string(plan.shard) + "/" + std::to_string(plan.shards) +
                     "\njobs=" + std::to_string(atATime) + "\nwall_seconds=" + wallText + "\n") &&
       ok;
  ok = report(o.outDir, plan, games, {0, wall, std::to_string(atATime) + " at a time"}) && ok;
  return ok ? 0 : 1;
}

const bool registered = headless::registerHeadlessMode(
    {"balance",
     "--policy P --seeds A..B --days D --out DIR [--jobs N] [--tuning FILE] [--shard K/N]:\n"
     "           the balance simulator; plays each seed of each policy (active, idle, story,\n"
     "           best; several with commas) for D game days, N games at a time (all cores);\n"
     "           per game CSVs, summary.csv/.md and plots in DIR. --tuning FILE plays under\n"
     "           other values of the formulas' constants (--tuning-help lists them); --shard\n"
     "           K/N plays share K of N of the games, for a batch of machines, and\n"
     "           --merge DIR... --out DIR joins the shares' folders into one summary",
     runBalance, [](const headless::Options& o) {
       if (o.has("tuning-help")) return true;
       if (o.has("merge")) return mergeFlagsFit(o);
       Plan plan;
       return parsePlan(o, plan);
     }});

}  // namespace
