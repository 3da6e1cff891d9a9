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
#include <sstream>
#include <thread>

#include "AutoplayPolicy.h"
#include "BalancePlots.h"
#include "BalanceRecorder.h"
#include "ChildProcess.h"
#include "HeadlessMode.h"
#include "StrictNumber.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"

namespace {

const bool flags = platform::declareFlags({
    {"policy", platform::FlagRule::Text, 0, 0, "P"},
    {"seeds", platform::FlagRule::Text, 0, 0, "A..B"},
    platform::FlagRule::number("days", 0, 3650, true, "D"),
    {"jobs", platform::FlagRule::Int, 1, 1024, "N"},
});

struct Run {
  std::string policy;
  int seed = 0;
  std::string dir;
  pid_t pid = -1;
  int out = -1;  // the read end of its standard output
  std::string pending;
  double simSeconds = 0;
  int status = -1;
};

struct Plan {
  std::vector<std::string> policies;
  int firstSeed = 0, lastSeed = 0;
  double days = 0;
  int jobs = 1;
};

constexpr int64_t kLastSeed = 2147483647;
constexpr int64_t kMostSeeds = 10000;

bool usage(const std::string& line) {
  std::fprintf(stderr, "kestrune-headless: %s\n", line.c_str());
  return false;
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

void takeOutput(Run& run, const char* data, size_t n) {
  run.pending.append(data, n);
  for (size_t nl; (nl = run.pending.find('\n')) != std::string::npos;) {
    const std::string line = run.pending.substr(0, nl);
    run.pending.erase(0, nl + 1);
    double s = 0;
    if (std::sscanf(line.c_str(), "progress %lf", &s) == 1) run.simSeconds = std::max(run.simSeconds, s);
  }
}

std::string clockText(double seconds) {
  char t[32];
  const long s = std::lround(std::max(0.0, seconds));
  if (s >= 3600)
    std::snprintf(t, sizeof t, "%ldh%02ldm", s / 3600, s / 60 % 60);
  else
    std::snprintf(t, sizeof t, "%ldm%02lds", s / 60, s % 60);
  return t;
}

class Progress {
 public:
  Progress(double totalSeconds, size_t runs) : total_(totalSeconds), runs_(runs), tty_(isatty(1) != 0) {}

  void show(const std::vector<Run>& all, size_t finished, double wall, bool last = false) {
    double done = 0;
    for (const Run& r : all) done += std::min(r.simSeconds, total_ / runs_);
    const double f = std::clamp(done / total_, 0.0, 1.0);
    const double left = f > 0.001 ? wall * (1 - f) / f : -1;
    const std::string eta = left < 0 ? "estimating" : "about " + clockText(left) + " left";
    if (tty_) {
      constexpr int kWidth = 40;
      const int full = static_cast<int>(f * kWidth);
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

// Plays every game, at most plan.jobs at a time. False when one could not be started.
bool playAll(std::vector<Run>& runs, const Plan& plan, const headless::Options& o, double& wall) {
  const auto t0 = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
  Progress progress(runs.size() * plan.days * 86400.0, runs.size());
  size_t next = 0, finished = 0;
  std::vector<Run*> running;
  bool ok = true;
  while (finished < runs.size()) {
    while (ok && running.size() < static_cast<size_t>(plan.jobs) && next < runs.size()) {
      Run& r = runs[next++];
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

std::string readResultLine(const Run& r) {
  std::ifstream in(r.dir + "/seed_" + std::to_string(r.seed) + "_result.csv");
  std::string header, line;
  std::getline(in, header);
  std::getline(in, line);
  return header == BalanceRecorder::resultHeader() ? line : std::string();
}

int runBalance(const headless::Options& o) {
  Plan plan;
  if (!parsePlan(o, plan)) return 2;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(o.outDir, ec);
  if (ec) {
    std::fprintf(stderr, "kestrune-headless: --out %s: %s\n", o.outDir.c_str(), ec.message().c_str());
    return 1;
  }
  // The simulated game talks to no service: its requests go to a closed port of this machine.
  setenv("KESTRUNE_SERVICE_HOST", "127.0.0.1:9", 0);
  setenv("KESTRUNE_AD_HOST", "127.0.0.1:9", 0);

  std::vector<Run> runs;
  for (const auto& policy : plan.policies) {
    // Counted in 64 bits: the last seed may be the largest int, and one more would wrap.
    for (int64_t seed = plan.firstSeed; seed <= plan.lastSeed; ++seed) {
      Run r;
      r.policy = policy;
      r.seed = static_cast<int>(seed);
      r.dir = (fs::path(o.outDir) / policy).string();
      runs.push_back(r);
    }
  }
  // No more games run side by side than there are games.
  const int atATime = std::min<int>(plan.jobs, static_cast<int>(runs.size()));
  std::printf("balance: %zu games (%s, seeds %d..%d) of %g game days, %d at a time\n", runs.size(),
              o.get("policy")->c_str(), plan.firstSeed, plan.lastSeed, plan.days, atATime);
  double wall = 0;
  bool ok = playAll(runs, plan, o, wall);

  std::vector<std::string> results;
  std::vector<BalancePlots::RunFiles> files;
  for (const Run& r : runs) {
    const std::string line = r.status == 0 ? readResultLine(r) : std::string();
    if (line.empty()) {
      std::fprintf(stderr,
                   "kestrune-headless: the game of %s seed %d failed (status %d), see %s/seed_%d.log\n",
                   r.policy.c_str(), r.seed, r.status, r.dir.c_str(), r.seed);
      ok = false;
      continue;
    }
    results.push_back(line);
    files.push_back({r.policy, r.seed, fs::path(r.policy) / ("seed_" + std::to_string(r.seed) + ".csv")});
  }
  const double simDays = static_cast<double>(results.size()) * plan.days;
  BalancePlots report(o.outDir, plan.policies, plan.days);
  ok = report.writeSummary(results, simDays, wall, atATime) && ok;
  std::printf("balance: %.3g simulated days per wall second (%.1f game days in %.1f s, %d at a time)\n",
              wall > 0 ? simDays / wall : 0.0, simDays, wall, atATime);
  ok = report.drawPlots(files) && ok;
  std::printf("balance: summary.csv, summary.md and plots/ in %s\n", o.outDir.c_str());
  return ok ? 0 : 1;
}

const bool registered = headless::registerHeadlessMode(
    {"balance",
     "--policy P --seeds A..B --days D --out DIR [--jobs N]: the balance simulator; plays each\n"
     "           seed of each policy (active, idle, story; several with commas) for D game days,\n"
     "           N games at a time (all cores); per game CSVs, summary.csv/.md and plots in DIR",
     runBalance, [](const headless::Options& o) {
       Plan plan;
       return parsePlan(o, plan);
     }});

}  // namespace
