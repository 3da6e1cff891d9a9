/*
 * Gives the current time in seconds from a replaceable clock, or from time() when none is set.
 */
#include "persistence/WallClock.h"

#include <ctime>

namespace {
std::function<int64_t()>& clockFn() {
  static std::function<int64_t()> fn;
  return fn;
}
}  // namespace

int64_t wallClockNow() { return clockFn() ? clockFn()() : static_cast<int64_t>(std::time(nullptr)); }

void setWallClock(std::function<int64_t()> clock) { clockFn() = std::move(clock); }
