#pragma once
// The five towers share one picture on the map; each is tinted with a colour of its own (the
// housing estate, the sweet shop, the classroom, the secret base, the shrine) so a player tells
// them apart at a glance.
#include "engine/base/Color.h"

class TowerLook {
 public:
  // The tint of tower i (0..4); white for any other index.
  static ke::Color3B tint(int i);
};
