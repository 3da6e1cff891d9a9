// The autosave of the game state killed with SIGKILL at random moments: after every kill the
// store loads cleanly, every value is one the game wrote, and no coins are lost that an autosave
// had already reported as saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/base/Log.h"
#include "persistence/DataManager.h"
#include "StoreFixture.h"

namespace {

constexpr int64_t kStep = 1000;  // coins earned between two autosaves

// The child: load, then earn and autosave for ever, reporting each finished save on the pipe.
[[noreturn]] void autosaveForever(const std::string& storePath, int reportFd) {
  ke::setLogSink([](const std::string&) {});
  ke::SettingsStore::reopenShared(storePath);
  Game g;
  g.readData();
  int64_t coins = g.currCoin.getUnitValue(0) + int64_t(g.currCoin.getUnitValue(1)) * 10000 +
                  int64_t(g.currCoin.getUnitValue(2)) * 100000000;
  for (;;) {
    if (::write(reportFd, &coins, sizeof coins) != sizeof coins) ::_exit(2);
    coins += kStep;
    g.currCoin = coins;
    g.allRdTotalCoin = coins;
    g.currRdTotalCoin = coins;
    g.towerTotalCoin = coins;
    g.allRdTotalPlayTime = coins / kStep;
    g.totalSummonHero = coins / kStep;
    for (float& t : g.summonCooldown) t = float(coins / kStep) + 0.5f;
    g.autoSave();
  }
}

// Reads whatever reports are there (waiting up to `waitMs` for the first), keeping the last.
bool readReports(int fd, int64_t& last, int waitMs) {
  bool any = false;
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, any ? 0 : waitMs) > 0 && (p.revents & POLLIN)) {
    int64_t v;
    if (::read(fd, &v, sizeof v) != sizeof v) break;
    last = v;
    any = true;
  }
  return any;
}

using KillDuringAutosaveTest = FreshStore;

TEST_F(KillDuringAutosaveTest, EveryKillLeavesALoadableStoreWithNoCoinsLost) {
  std::mt19937 rng(20260101);
  int64_t saved = 0;   // coins of the last autosave that returned, over all rounds
  int64_t latest = 0;  // the most coins any child has held
  int roundsWithSaves = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    // The child must not inherit a connection to the store it writes.
    ke::SettingsStore::reopenShared((dir_ / "parked.sqlite").string());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      autosaveForever(storePath(), fds[1]);
    }
    ::close(fds[1]);
    // The first report is what the child loaded; every later one follows a finished autosave.
    int64_t reported = -1;
    ASSERT_TRUE(readReports(fds[0], reported, 10000)) << "the child never loaded";
    const int64_t loadedByChild = reported;
    EXPECT_GE(loadedByChild, saved) << "coins of a finished autosave were lost";
    ::usleep(std::uniform_int_distribution<int>(0, 12000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
    readReports(fds[0], reported, 0);
    ::close(fds[0]);
    if (reported > loadedByChild) {
      ++roundsWithSaves;
      saved = std::max(saved, reported);
    }
    latest = std::max(latest, reported + kStep);  // the save the kill may have interrupted

    std::vector<std::string> problems;
    ke::setLogSink([&](const std::string& line) { problems.push_back(line); });
    ke::SettingsStore::reopenShared(storePath());
    Game g;
    g.readData();
    ke::setLogSink(nullptr);
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Every value is one a child wrote, and none is older than the last finished autosave.
    for (const TrillionNumber* n : {&g.currCoin, &g.allRdTotalCoin, &g.currRdTotalCoin, &g.towerTotalCoin}) {
      EXPECT_TRUE(*n >= saved && *n <= latest) << n->toNumString() << " not in " << saved << ".." << latest;
      EXPECT_EQ(n->getUnitValue(0) % kStep, 0) << n->toNumString();
    }
    for (int64_t count : {g.allRdTotalPlayTime, g.totalSummonHero}) {
      EXPECT_TRUE(count >= saved / kStep && count <= latest / kStep) << count;
    }
    for (float t : g.summonCooldown) {
      EXPECT_TRUE(t >= float(saved / kStep) && t <= float(latest / kStep)) << t;
    }
  }
  std::printf("kill test: %d of 50 rounds saved, %lld coins at the end\n", roundsWithSaves, (long long)saved);
  // The kills did land during saving, not only before the first one.
  EXPECT_GT(roundsWithSaves, 10);
  EXPECT_GT(saved, 50 * kStep);
}

}  // namespace
