/*
 * Starts the game through the registered play launcher, with its wall clock tied to the player's
 * simulated time.
 */
#include "PlayedGame.h"

#include <cstdio>

#include "engine/base/EngineContext.h"
#include "engine/services/SettingsStore.h"
#include "persistence/WallClock.h"

namespace headless {

bool startPlayedGame(const Options& o, StoryPlayer& player, int64_t startClock) {
  player.setStartClock(startClock);
  // Set before the launch, so start-up code already reads simulated time. The lambda holds a
  // reference: the player must live until the clock is set back.
  setWallClock([&player] { return player.wallClock(); });
  const PlayLauncher& launch = playLauncher();
  if (!launch || !launch(o)) {
    std::fprintf(stderr, "kestrune-headless: the game did not start\n");
    setWallClock(nullptr);
    return false;
  }
  ke::context().store().setBool("KEY_SOUND", false);
  return true;
}

}  // namespace headless
