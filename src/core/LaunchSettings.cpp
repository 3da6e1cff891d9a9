/*
 * Gives the engine its design size, frame interval and resource path; tablets are fitted by height
 * and other devices by width.
 */
#include "core/LaunchSettings.h"

#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"

void applyLaunchSettings(bool tablet) {
  ke::SceneRunner& runner = ke::context().runner();
  runner.setDesignResolution(ke::Size(DESIGN_WIDTH, DESIGN_HEIGHT),
                             tablet ? ke::FitPolicy::FixedHeight : ke::FitPolicy::FixedWidth);
  runner.setAnimationInterval(FRAME_INTERVAL);
  ke::context().files().setSearchPaths({RESOURCE_SEARCH_PATH});
}
