#pragma once
// Screenshots for a person to look at: with KESTRUNE_UI_SHOTS=DIR in the environment the tests draw
// their frames with the software renderer and shot(name) writes DIR/name.png; otherwise nothing is
// drawn and shot() does nothing.
#include <cstdlib>
#include <string>

#include "engine/app/SceneRunner.h"
#include "engine/backend/sdl2/SdlRenderer.h"

namespace shots {

inline const char* dir() { return std::getenv("KESTRUNE_UI_SHOTS"); }

// Before any picture is made: pictures belong to the renderer that made them.
inline void useRenderer() {
  if (dir()) ke::context().runner().setRenderer(ke::SdlRenderer::createOffscreen(640, 960));
}

inline void shot(const std::string& name) {
  if (dir()) ke::context().runner().saveScreenshot(std::string(dir()) + "/" + name + ".png");
}

}  // namespace shots
