/*
 * Fills the two shared screen points from the runner's visible area, so init has to run once that
 * area is known and before a screen reads them.
 */
#include "core/Util.h"

#include <cstdlib>
#include <ctime>

#include "engine/app/SceneRunner.h"

ke::Vec2 Util::POINT_CENTER;
ke::Vec2 Util::POINT_SCREEN;

void Util::init() {
  const ke::SceneRunner& runner = ke::context().runner();
  const ke::Size size = runner.visibleSize();
  const ke::Vec2 origin = runner.visibleOrigin();
  POINT_CENTER = ke::Vec2(origin.x + size.width / 2, origin.y + size.height / 2);
  POINT_SCREEN = ke::Vec2(origin.x + size.width, origin.y + size.height);
  srand48(static_cast<long>(std::time(nullptr)));
}
