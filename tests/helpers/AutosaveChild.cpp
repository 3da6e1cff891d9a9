// The process the kill test shoots: loads the game state from the store given on the command
// line, then earns coins and autosaves for ever, writing the coins of every finished autosave
// (and first those it loaded) as 8 bytes to file descriptor 3.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "core/Game.h"
#include "engine/base/Log.h"
#include "engine/context/Engine.h"
#include "engine/services/SettingsStore.h"

namespace {
constexpr int kReportFd = 3;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string storePath = argv[1];
  const int64_t step = std::stoll(argv[2]);
  ke::setLogSink([](const std::string&) {});
  ke::Engine engine;
  ke::reopenStore(storePath);
  Game g;
  g.readData();
  int64_t coins = g.currCoin.getUnitValue(0) + int64_t(g.currCoin.getUnitValue(1)) * 10000 +
                  int64_t(g.currCoin.getUnitValue(2)) * 100000000;
  for (;;) {
    if (::write(kReportFd, &coins, sizeof coins) != sizeof coins) return 3;
    coins += step;
    g.currCoin = coins;
    g.allRdTotalCoin = coins;
    g.currRdTotalCoin = coins;
    g.towerTotalCoin = coins;
    g.allRdTotalPlayTime = coins / step;
    g.totalSummonHero = coins / step;
    const int64_t rounds = coins / step;
    for (float& t : g.summonCooldown) t = float(rounds) + 0.5f;
    g.autoSave();
  }
}
