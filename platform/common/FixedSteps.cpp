/*
 * Banks elapsed time and pays out whole steps; an early step leaves a small debt carried forward.
 */
#include "FixedSteps.h"

#include <algorithm>

namespace platform {

int FixedSteps::advance(double elapsed) {
  if (!(elapsed > 0)) elapsed = 0;  // also a NaN
  owed_ = std::min(owed_ + elapsed, kMostSteps * kStep);
  int n = 0;
  while (owed_ + kSlack >= kStep && n < kMostSteps) {
    owed_ -= kStep;
    ++n;
  }
  return n;
}

}  // namespace platform
