#pragma once
// The first scene when the program has no game scene to run (the game's application object is not
// part of this build): a plain screen that answers the mouse and the back key, so a person - or
// the end-to-end test - can see the window, the letterboxing, touches and the back key work.
// A tap leaves a square at the tap point; the back key switches the background colour.
#include "engine/scene/Scene.h"

namespace desktop {

ke::Scene* createShellCheckScene();

// Its colours, for the end-to-end test's pixel checks.
inline constexpr unsigned char kCheckBackground[2][3] = {{24, 40, 96}, {24, 96, 40}};
inline constexpr unsigned char kCheckMarker[3] = {250, 200, 30};

}  // namespace desktop
