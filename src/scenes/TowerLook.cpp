#include "scenes/TowerLook.h"

ke::Color3B TowerLook::tint(int i) {
  static const ke::Color3B tints[5] = {
      {190, 215, 255},  // concrete blocks of flats, blue-grey
      {255, 190, 215},  // the sweet shop, pink
      {200, 245, 170},  // the classroom, blackboard green
      {245, 215, 160},  // the secret base, cardboard brown
      {255, 170, 140},  // the shrine, vermilion
  };
  if (i < 0 || i >= 5) return ke::Color3B::white();
  return tints[i];
}
