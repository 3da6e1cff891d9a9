#pragma once
// The catalogue: every picture the game loads, with its size and how it is drawn.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

struct Picture {
  std::string path;  // resource path, e.g. "Game/char/00_left_00.png"
  int w, h;
  std::function<void(Canvas&)> draw;
};

const std::vector<Picture>& pictureCatalog();

}  // namespace artgen
