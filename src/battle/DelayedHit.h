#pragma once
// The damage exchange of one attack, due half an attack-duration after the attack starts. The
// tower's clock keeps the pending ones in rounds, one per frame of attacks, in the order they were
// made, and steps them as the engine steps a timed action (elapsed time summed in double, the end
// reached within a microsecond), so each lands on the frame, and in the order, a waiting action
// would give it.
#include "battle/Army.h"
#include "battle/Monster.h"
#include "engine/base/RefPtr.h"

struct DelayedHit {
  ke::RefPtr<Army> unit;
  ke::RefPtr<Monster> monster;
  float delay = 0;
  double elapsed = 0;

  // Moves on by dt; true once the exchange is due.
  bool step(float dt);
};
