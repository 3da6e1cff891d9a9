// The process the kill tests of the reset magic and the tower clear shoot: on the store given on
// the command line it writes a game far along in one transaction, then plays the reset magic (mode
// "reset") or the clear of the tower being played (mode "clear"), reads the game back, and again
// for ever. After each of the two steps it writes one byte to file descriptor 3: 'F' once the
// far-along game is stored, 'R' once the reset or clear returned.
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/Game.h"
#include "engine/base/Log.h"
#include "engine/context/Engine.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataManager.h"
#include "persistence/SaveKeys.h"

namespace {

constexpr int kReportFd = 3;

bool report(char what) { return ::write(kReportFd, &what, 1) == 1; }

void saveIndexed(const char* base, int count, int value) {
  for (int i = 0; i < count; ++i) DataManager::saveData(DataManager::indexedKey(base, i).c_str(), value);
}

// The game the parent test expects before the reset or clear (see KillDuringResetTest).
void writeFarAlong(bool forReset) {
  ke::SettingsStore::Transaction together(ke::context().store());
  DataManager::saveData(OP_FINISHED_KEY, true);
  DataManager::saveData(TU_FINISHED_KEY, true);
  if (forReset) {
    saveIndexed(MAGIC_LV_KEY, MAGIC_COUNT - 1, 3);
    saveIndexed(SUMMON_LV_KEY, SUMMON_COUNT, 2);
    saveIndexed(SOLDIER_LV_KEY, JOB_COUNT, 4);
    DataManager::saveData(HERO_LV_KEY, 50);
    DataManager::encryptAndSave(CURR_COIN_KEY, "30000000000");
    DataManager::saveData(CURR_TOWER_KEY, 3);
    DataManager::saveData(TOP_TOWER_KEY, 3);
    DataManager::saveData(CURR_TOP_FLOOR_KEY, 120);
  } else {
    DataManager::saveData(CURR_TOWER_KEY, 2);
    DataManager::saveData(TOP_TOWER_KEY, 2);
    DataManager::saveData(LAST_TOWER_KEY, 1);
    DataManager::saveData(TOTAL_CLEAR_TOWER_KEY, 2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string storePath = argv[1];
  const bool reset = std::strcmp(argv[2], "reset") == 0;
  ke::setLogSink([](const std::string&) {});
  ke::Engine engine;
  ke::reopenStore(storePath);
  for (;;) {
    writeFarAlong(reset);
    if (!report('F')) return 3;
    Game g;
    g.readData();
    g.updateGameValue();
    if (reset) {
      if (!g.buyResetMagic()) return 4;
    } else {
      g.clearTower();
    }
    if (!report('R')) return 3;
    // The game read back as the next start would read it: the time after the write, before the
    // next far-along game, is as long as a start (a kill test aims inside it too).
    Game next;
    next.readData();
    next.updateGameValue();
  }
}
