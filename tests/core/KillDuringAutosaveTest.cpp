// The autosave of the game state killed with SIGKILL at random moments: after every kill the
// store loads cleanly, every value is one the game wrote, all of them from the same autosave, and
// no coins are lost that an autosave had already reported as saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "KilledChild.h"
#include "StoreFixture.h"
#include "core/Game.h"
#include "engine/base/Log.h"
#include "persistence/DataManager.h"

namespace {

constexpr int64_t kStep = 1000;  // coins earned between two autosaves

// One report, waiting up to `waitMs` for it.
bool readOne(int fd, int64_t& value, int waitMs) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN) &&
         ::read(fd, &value, sizeof value) == sizeof value;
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
    ke::reopenStore((dir_ / "parked.sqlite").string());  // not open while the child writes
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    int64_t reported = -1;
    int64_t loadedByChild = -1;
    bool loaded = false, acknowledged = false, killedBySignal = false;
    {
      kst::KilledChild child(KESTRUNE_AUTOSAVE_CHILD, {storePath(), std::to_string(kStep)}, fds[1]);
      ::close(fds[1]);
      ASSERT_TRUE(child.started());
      // The first report is what the child loaded; every later one follows a finished autosave.
      // Most rounds wait for the first finished autosave (a slow start, as under a sanitizer, must
      // not turn every round into a kill before anything was saved), then kill anywhere from there
      // to deep into the saving; every tenth round kills right after loading.
      loaded = readOne(fds[0], reported, 10000);
      loadedByChild = reported;
      if (loaded && round % 10 != 0) acknowledged = readOne(fds[0], reported, 10000);
      if (loaded) ::usleep(std::uniform_int_distribution<int>(0, 12000)(rng));
      killedBySignal = child.kill();
    }
    readReports(fds[0], reported, 0);
    ::close(fds[0]);
    ASSERT_TRUE(loaded) << "the child never loaded";
    ASSERT_TRUE(acknowledged || round % 10 == 0) << "the child finished no autosave";
    ASSERT_TRUE(killedBySignal) << "the child stopped by itself";
    EXPECT_GE(loadedByChild, saved) << "coins of a finished autosave were lost";
    if (reported > loadedByChild) {
      ++roundsWithSaves;
      saved = std::max(saved, reported);
    }
    latest = std::max(latest, reported + kStep);  // the save the kill may have interrupted

    std::vector<std::string> problems;
    ke::setLogSink([&](const std::string& line) { problems.push_back(line); });
    ke::reopenStore(storePath());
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
      EXPECT_TRUE(t >= float(saved) / kStep && t <= float(latest) / kStep) << t;
    }
    // And all of them come from the same autosave: a kill in the middle of one leaves the one
    // before it whole.
    const int64_t coins = g.currCoin.getUnitValue(0) + int64_t(g.currCoin.getUnitValue(1)) * 10000 +
                          int64_t(g.currCoin.getUnitValue(2)) * 100000000;
    for (const TrillionNumber* n : {&g.allRdTotalCoin, &g.currRdTotalCoin, &g.towerTotalCoin}) {
      EXPECT_TRUE(*n == g.currCoin) << n->toNumString() << " beside " << g.currCoin.toNumString();
    }
    const int64_t saves = coins / kStep;
    EXPECT_EQ(g.allRdTotalPlayTime, saves);
    EXPECT_EQ(g.totalSummonHero, saves);
    for (float t : g.summonCooldown) EXPECT_EQ(t, float(saves)) << "cooldowns are read back whole";
  }
  std::printf("kill test: %d of 50 rounds saved, %lld coins at the end\n", roundsWithSaves,
              static_cast<long long>(saved));
  // The kills did land during saving, and every round went on from the coins the last one saved.
  EXPECT_GE(roundsWithSaves, 45);
  EXPECT_GE(saved, roundsWithSaves * kStep);
}

}  // namespace
