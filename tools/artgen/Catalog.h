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
  std::function<void(Canvas&)> draw;  // the shared picture (the Chinese edition's letters)
  // The English edition's twin of a picture with letters, at the same path and size in its own
  // folder; empty for a picture both editions share.
  std::function<void(Canvas&)> drawEn;
};

// The folder of the English edition's pictures, beside the shared "hd".
inline constexpr const char* kEnglishFolder = "hd-en";

const std::vector<Picture>& pictureCatalog();

}  // namespace artgen
