/*
 * Paints one picture of a tower at evening and saves it as PNG files in two folder layouts. Both
 * writers make a new square canvas for each size and pass it to drawAppIcon(), which scales its
 * coordinates to the canvas width. A size that fails is reported on stderr and the remaining ones
 * are still tried, so false can mean that some icons were written.
 */
#include "AppIcon.h"

#include <cstdio>
#include <filesystem>

#include "Art.h"
#include "Canvas.h"

namespace artgen {

// Later shapes cover earlier ones, so the order runs from the sky to the coin.
void drawAppIcon(Canvas& c) {
  // A 512 px canvas gives s = 2, a 32 px one 0.125.
  const float s = static_cast<float>(c.width()) / 256.f;  // the design is laid out on 256 x 256
  auto at = [s](float v) { return v * s; };
  // At 32 px the outline would be 0.75 wide; the lower bound keeps it at 1.
  const float ow = std::max(1.f, at(6));
  // Evening sky in a rounded tile.
  c.fill(roundRect(at(4), at(4), at(248), at(248), at(44)), kInk);
  c.fill(roundRect(at(10), at(10), at(236), at(236), at(40)),
         [=](float, float y) { return mix(rgb(70, 90, 200), rgb(250, 160, 80), y / at(256)); });
  // A stone tower with a red roof, a door and two lit windows.
  c.shape(polygon({{at(78), at(232)}, {at(178), at(232)}, {at(164), at(96)}, {at(92), at(96)}}),
          rgb(230, 215, 190), kInk, ow);
  c.shape(polygon({{at(70), at(100)}, {at(128), at(26)}, {at(186), at(100)}}), rgb(210, 70, 60), kInk, ow);
  c.shape(roundRect(at(112), at(182), at(32), at(50), at(14)), rgb(120, 70, 40), kInk, std::max(1.f, at(4)));
  c.shape(roundRect(at(104), at(120), at(16), at(24), at(6)), rgb(255, 230, 120), kInk, std::max(1.f, at(3)));
  c.shape(roundRect(at(136), at(120), at(16), at(24), at(6)), rgb(255, 230, 120), kInk, std::max(1.f, at(3)));
  // A coin in front: what the tower pays.
  coin(c, at(192), at(196), at(40));
}

bool writeAppIcons(const std::string& dir) {
  namespace fs = std::filesystem;
  bool ok = true;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    Canvas c(size, size);
    drawAppIcon(c);
    const fs::path folder = fs::path(dir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // When the folder cannot be made, the save is skipped.
    if (ec || !c.savePng((folder / "kestrune.png").string())) {
      std::fprintf(stderr, "artgen: cannot write the %d px icon under %s\n", size, dir.c_str());
      ok = false;
    }
  }
  return ok;
}

bool writeWebIcons(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  bool ok = !ec;
  for (int size : {192, 512}) {
    Canvas c(size, size);
    drawAppIcon(c);
    const fs::path file = fs::path(dir) / ("icon-" + std::to_string(size) + ".png");
    // A folder error fails both sizes, with a message for each.
    if (ec || !c.savePng(file.string())) {
      std::fprintf(stderr, "artgen: cannot write %s\n", file.string().c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace artgen
