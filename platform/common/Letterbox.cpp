/*
 * Works out view shapes, with every aspect given as height over width: the design aspects, the
 * centred part of a window that fits one, and a first window size.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

ViewRect fitBetween(int w, int h, double minRatio, double maxRatio) {
  if (w <= 0 || h <= 0) return {0, 0, std::max(w, 0), std::max(h, 0)};
  double ratio = static_cast<double>(h) / w;
  ViewRect r{0, 0, w, h};
  if (ratio < minRatio) {  // too wide: bars left and right
    // Full height is kept and the width follows: 1000 x 600 at 1.5 gives 400 wide with x at 300.
    r.width = std::max(1, static_cast<int>(std::lround(h / minRatio)));
    r.x = (w - r.width) / 2;
  } else if (ratio > maxRatio) {  // too tall: bars above and below
    r.height = std::max(1, static_cast<int>(std::lround(w * maxRatio)));
    r.y = (h - r.height) / 2;
  }
  return r;
}

}  // namespace

double designAspect(bool tablet) { return tablet ? 4.0 / 3.0 : 1.5; }

ViewRect letterboxToAspect(int w, int h, double heightOverWidth) {
  return fitBetween(w, h, heightOverWidth, heightOverWidth);
}

double viewAspectFor(int w, int h, bool tablet) {
  if (tablet || w <= 0 || h <= 0) return designAspect(tablet);
  return std::clamp(static_cast<double>(h) / w, designAspect(false), kTallestPhoneAspect);
}

bool prefersTablet(int w, int h) {
  if (w <= 0 || h <= 0) return false;
  // The cut lies halfway between the two design aspects, about 1.417.
  return static_cast<double>(h) / w < (designAspect(false) + designAspect(true)) / 2;
}

void initialWindowSize(int screenHeight, bool tablet, int& width, int& height) {
  int usable = screenHeight > 0 ? static_cast<int>(screenHeight * 0.85) : 960;
  // A 2000 pixel screen gives 1700, held to 960, so a phone window is 640 wide.
  height = std::clamp(usable, 240, 960);
  width = static_cast<int>(std::lround(height / designAspect(tablet)));
}

}  // namespace platform
