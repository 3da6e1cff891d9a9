// A game played by a StoryPlayer: its clock follows the player's simulated time.
#pragma once

#include <cstdint>

#include "HeadlessMode.h"
#include "StoryPlayer.h"

namespace headless {

// Starts the game of `o` with the game's wall clock following `player` from `startClock` (time
// away included) and the sound off. False, with a line on stderr and the real clock back, when the
// game did not start.
bool startPlayedGame(const Options& o, StoryPlayer& player, int64_t startClock);

}  // namespace headless
