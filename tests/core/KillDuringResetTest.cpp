// The reset magic and the tower clear killed with SIGKILL at random moments: each is one store
// transaction, so after every kill the store holds the game either as it was before or wholly
// reset (cleared), never levels wiped with the coins kept or a clear half counted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "KilledChild.h"
#include "StoreFixture.h"
#include "core/Game.h"
#include "engine/base/Log.h"

namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

// Waits up to `waitMs` for the child's next report: the byte, or 0 when none came.
char nextReport(int fd, int waitMs) {
  pollfd p{fd, POLLIN, 0};
  char got = 0;
  if (::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN) && ::read(fd, &got, 1) == 1) return got;
  return 0;
}

// Everything the child reported before it died (its end of the pipe is closed by then).
std::string remainingReports(int fd) {
  std::string out;
  for (char c; (c = nextReport(fd, 0)) != 0;) out += c;
  return out;
}

enum class Seen { Before, After, Mixed };

// The values the child writes before the reset, and those the reset leaves.
Seen resetState(const Game& g) {
  auto all = [](const int* levels, int n, int v) {
    for (int i = 0; i < n; ++i)
      if (levels[i] != v) return false;
    return true;
  };
  if (all(g.magicLv, MAGIC_COUNT - 1, 3) && all(g.summonLv, SUMMON_COUNT, 2) &&
      all(g.soldierLv, JOB_COUNT, 4) && g.heroLv == 50 && g.currCoin == TrillionNumber("30000000000") &&
      g.currTopFloor == 120 && g.topTower == 3 && g.currTower == 3)
    return Seen::Before;
  if (all(g.magicLv, MAGIC_COUNT, 0) && all(g.summonLv, SUMMON_COUNT, 0) && all(g.soldierLv, JOB_COUNT, 0) &&
      g.heroLv == 1 && g.currCoin == TrillionNumber() && g.currTopFloor == 1 && g.topTower == 0 &&
      g.currTower == 0)
    return Seen::After;
  return Seen::Mixed;
}

Seen clearState(const Game& g) {
  if (g.currTower == 2 && g.topTower == 2 && g.lastTower == 1 && g.totalClearTower == 2) return Seen::Before;
  if (g.currTower == -1 && g.topTower == 3 && g.lastTower == 2 && g.totalClearTower == 3) return Seen::After;
  return Seen::Mixed;
}

struct Case {
  const char* mode;
  Seen (*state)(const Game&);
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.mode; }

class KillDuringResetTest : public FreshStore, public ::testing::WithParamInterface<Case> {};

// A slow start (a sanitizer, a busy machine) must not count as a hang.
constexpr int kReportWaitMs = 60000;
// Each round times, in that very run, one cycle of the child (the reset or clear, the game read
// back, the far-along game written again) and kills the next cycle anywhere from its start to
// twice the measured time later: inside the step before and after its write, in the read-back and
// in the writes that follow. What the kill leaves is read back; the rounds go on until the kills
// did land before the step's write, after it and while the step ran, however slow the machine made
// the measured time.
TEST_P(KillDuringResetTest, EveryKillLeavesTheGameWhollyBeforeOrWhollyAfter) {
  std::mt19937 rng(20270103);
  int before = 0, after = 0, inside = 0;
  int round = 0;
  for (; round < 400 && (round < 100 || before == 0 || after == 0 || inside == 0); ++round) {
    SCOPED_TRACE(round);
    ke::reopenStore((dir_ / "parked.sqlite").string());  // not open while the child writes
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    std::string reports;
    bool killedBySignal = false;
    {
      kst::KilledChild child(KESTRUNE_TRANSACTION_CHILD, {storePath(), GetParam().mode}, fds[1]);
      ::close(fds[1]);
      ASSERT_TRUE(child.started());
      Clock::time_point cycleStarted;
      for (char want : {'F', 'R', 'F'}) {
        if (nextReport(fds[0], kReportWaitMs) != want) break;
        reports += want;
        if (reports == "F") cycleStarted = Clock::now();
      }
      if (reports == "FRF") {
        const auto cycle = std::chrono::duration_cast<Micros>(Clock::now() - cycleStarted);
        std::this_thread::sleep_for(Micros(
            std::uniform_int_distribution<int64_t>(0, std::max<int64_t>(2 * cycle.count(), 100))(rng)));
      }
      killedBySignal = child.kill();
    }
    ASSERT_EQ(reports, "FRF") << "the child stopped reporting";
    reports += remainingReports(fds[0]);
    ::close(fds[0]);
    ASSERT_TRUE(killedBySignal) << "the child stopped by itself";
    if (reports == "FRF") ++inside;  // the step had not returned

    ke::setLogSink([](const std::string&) {});
    ke::reopenStore(storePath());
    Game g;
    g.readData();
    ke::setLogSink(nullptr);
    const Seen seen = GetParam().state(g);
    ASSERT_NE(seen, Seen::Mixed) << "a kill left tower " << g.currTower << " (top " << g.topTower << ", last "
                                 << g.lastTower << ", floor " << g.currTopFloor << "), hero level "
                                 << g.heroLv << ", coins " << g.currCoin.toNumString() << ", clears "
                                 << g.totalClearTower;
    (seen == Seen::Before ? before : after) += 1;
  }
  std::printf("kill test (%s): %d rounds, %d before the write, %d after it, %d inside the step\n",
              GetParam().mode, round, before, after, inside);
  // The kills landed on both sides of the write and during the step, so the rounds did test the
  // middle.
  EXPECT_GT(before, 0) << round << " rounds";
  EXPECT_GT(after, 0) << round << " rounds";
  EXPECT_GT(inside, 0) << round << " rounds";
}

INSTANTIATE_TEST_SUITE_P(ResetAndClear, KillDuringResetTest,
                         ::testing::Values(Case{"reset", resetState}, Case{"clear", clearState}),
                         [](const auto& param) { return std::string(param.param.mode); });

}  // namespace
