// The reset magic and the tower clear killed with SIGKILL at random moments: each is one store
// transaction, so after every kill the store holds the game either as it was before or wholly
// reset (cleared), never levels wiped with the coins kept or a clear half counted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <random>
#include <string>

#include "KilledChild.h"
#include "StoreFixture.h"
#include "core/Game.h"
#include "engine/base/Log.h"

namespace {

bool readReport(int fd, char want, int waitMs) {
  pollfd p{fd, POLLIN, 0};
  char got = 0;
  return ::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN) && ::read(fd, &got, 1) == 1 && got == want;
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

TEST_P(KillDuringResetTest, EveryKillLeavesTheGameWhollyBeforeOrWhollyAfter) {
  std::mt19937 rng(20270103);
  int before = 0, after = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    ke::reopenStore((dir_ / "parked.sqlite").string());  // not open while the child writes
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    bool farAlong = false, killedBySignal = false;
    {
      kst::KilledChild child(KESTRUNE_TRANSACTION_CHILD, {storePath(), GetParam().mode}, fds[1]);
      ::close(fds[1]);
      ASSERT_TRUE(child.started());
      // Kill anywhere from the first far-along game written to a few resets later.
      farAlong = readReport(fds[0], 'F', 10000);
      if (farAlong) ::usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
      killedBySignal = child.kill();
    }
    ::close(fds[0]);
    ASSERT_TRUE(farAlong) << "the child never wrote its game";
    ASSERT_TRUE(killedBySignal) << "the child stopped by itself";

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
  // The kills landed on both sides of the write, so the rounds did test the middle.
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 0);
}

INSTANTIATE_TEST_SUITE_P(ResetAndClear, KillDuringResetTest,
                         ::testing::Values(Case{"reset", resetState}, Case{"clear", clearState}),
                         [](const auto& param) { return std::string(param.param.mode); });

}  // namespace
