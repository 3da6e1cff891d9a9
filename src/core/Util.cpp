/*
 * Keeps the centre and top-right points of the visible area in an object of the engine context, so
 * that both accessors read one computed copy.
 */
#include "core/Util.h"

#include <cstdlib>
#include <ctime>

#include "engine/app/SceneRunner.h"
#include "engine/base/EngineContext.h"

namespace {

struct ScreenPoints {
  bool computed = false;
  ke::Vec2 center;
  ke::Vec2 screen;
};

void compute(ScreenPoints& points) {
  const ke::SceneRunner& runner = ke::context().runner();
  const ke::Size size = runner.visibleSize();
  const ke::Vec2 origin = runner.visibleOrigin();
  points.center = ke::Vec2(origin.x + size.width / 2, origin.y + size.height / 2);
  points.screen = ke::Vec2(origin.x + size.width, origin.y + size.height);
  points.computed = true;
}

const ScreenPoints& points() {
  ScreenPoints& points = ke::context().object<ScreenPoints>();
  if (!points.computed) compute(points);
  return points;
}

}  // namespace

ke::Vec2 Util::POINT_CENTER() { return points().center; }
ke::Vec2 Util::POINT_SCREEN() { return points().screen; }

void Util::init() {
  // Computes again even when an accessor already did, which replaces points taken from an earlier
  // visible area.
  compute(ke::context().object<ScreenPoints>());
  srand48(static_cast<long>(std::time(nullptr)));
}
