#include "battle/DelayedHit.h"

#include <algorithm>

#include "battle/Army.h"
#include "battle/Monster.h"

bool DelayedHit::step(float dt) {
  constexpr double kEndTolerance = 1e-6;
  elapsed += std::max(0.0f, dt);
  const double d = std::max(0.0f, delay);
  if (d <= 0 || elapsed >= d - kEndTolerance) return true;
  // A fraction that rounds up to the end counts as the end, as it does for a waiting action.
  return static_cast<float>(elapsed / d) >= 1.0f;
}
