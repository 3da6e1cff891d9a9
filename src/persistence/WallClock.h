#pragma once
// Wall-clock seconds (time()) for the save times and the offline reward; tests put their own clock
// in its place. The clock belongs to the engine context: a new context reads time() again.
#include <cstdint>
#include <functional>

int64_t wallClockNow();
// Null restores time().
void setWallClock(std::function<int64_t()> clock);
