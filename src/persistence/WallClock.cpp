#include "persistence/WallClock.h"

#include <ctime>

#include "engine/base/EngineContext.h"

namespace {
// The clock of the current engine context: a test's own clock goes with the test's engine.
struct WallClock {
  std::function<int64_t()> fn;
};
}  // namespace

int64_t wallClockNow() {
  ke::EngineContext* context = ke::EngineContext::find();
  const WallClock* clock = context ? context->findObject<WallClock>() : nullptr;
  return clock && clock->fn ? clock->fn() : static_cast<int64_t>(std::time(nullptr));
}

void setWallClock(std::function<int64_t()> clock) {
  // Putting time() back after the engine is gone has nothing left to do.
  ke::EngineContext* context = ke::EngineContext::find();
  if (!context && !clock) return;
  ke::context().object<WallClock>().fn = std::move(clock);
}
