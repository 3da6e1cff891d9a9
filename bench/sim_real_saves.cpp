// How fast real saved games play without drawing: the headless shell's tower mode on a committed
// saved game at its own levels, its bot tapping the highest floor, in game seconds per CPU second of the
// whole process (start, import, play, the last frame's picture and the exit, every thread counted).
//
// sim_speed_real_tower1_late: a balance game (active policy, seed 3, a day and a half) at floor 75
//   of tower 1's 80, with what it bought: a handful of units that kill and are killed.
// sim_speed_real_tower4_late: the story run's save before tower 4, played on tower 4 from floor 1:
//   the army kills every floor's monster at once, so the field grows from 0 to about 1 300 units
//   (730 to 1 190 over most of the run) while monsters die and revive and the bot climbs.
//
// Each figure is the median of three runs. `--quick`: one shorter run each. `--against PROGRAM`:
// another build's headless shell runs in turn with this one on the same saves, and the median of
// the runs' ratios (this build's speed over the other's) is printed as <figure>_vs_other. The
// other program stays inside its own build folder, where it finds its resources.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// CPU seconds (user + system) of one run of the headless shell, or -1 when it failed.
double runCpuSeconds(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

struct Case {
  const char* figure;
  const char* save;
  int tower;
  long clock;     // the save's own time: no time away is credited
  int heroLevel;  // the save's own hero level (the mode raises a lower one)
  int frames;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Game seconds per CPU second of one run of `program` on the case, or -1.
double speedOf(const std::string& program, const Case& c, const std::filesystem::path& scratch) {
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  const std::string out = scratch.string();
  const std::string save = std::string(KESTRUNE_BENCH_SAVES) + "/" + c.save;
  // The import is part of what a player's run costs, so it is counted too.
  const double import = runCpuSeconds(program, {"--import-save", save, "--data-dir", out + "/.tower-data"});
  const double play = runCpuSeconds(
      program, {"tower", "--tower", std::to_string(c.tower), "--hero-level", std::to_string(c.heroLevel),
                "--companions", "0", "--bot", "--seed", "15", "--clock", std::to_string(c.clock), "--frames",
                std::to_string(c.frames), "--out", out});
  if (import < 0 || play < 0) return -1;
  return c.frames / 60.0 / (import + play);
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  std::string other;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quick") quick = true;
    if (a == "--against" && i + 1 < argc) other = argv[++i];
  }
  const Case cases[] = {
      {"sim_speed_real_tower1_late", "tower1_late.json", 1, 1800129600, 300, quick ? 36000 : 216000},
      {"sim_speed_real_tower4_late", "tower4_story.json", 4, 1800000000, 1000000, quick ? 6000 : 12600},
  };
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("kestrune-bench-real-" + std::to_string(getpid()));
  int failures = 0;
  for (const Case& c : cases) {
    std::vector<double> speeds, ratios;
    for (int run = 0; run < (quick ? 1 : 3); ++run) {
      const double own = speedOf(KESTRUNE_HEADLESS, c, scratch);
      const double theirs = other.empty() ? 1 : speedOf(other, c, scratch);
      if (own < 0 || theirs < 0) {
        std::fprintf(stderr, "%s: the headless run failed\n", c.figure);
        ++failures;
        break;
      }
      speeds.push_back(own);
      if (!other.empty()) ratios.push_back(own / theirs);
    }
    if (!speeds.empty())
      std::printf("%s: %.0f   (game s per CPU s, %d frames, median of %zu)\n", c.figure, median(speeds),
                  c.frames, speeds.size());
    if (!ratios.empty()) std::printf("%s_vs_other: %.3f\n", c.figure, median(ratios));
  }
  std::filesystem::remove_all(scratch);
  return failures == 0 ? 0 : 1;
}
