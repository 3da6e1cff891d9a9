// The tests that draw text, read pictures or play sound: SDL's picture codec and text rasterizer
// in every fresh engine.
#include "TestBackend.h"
#include "engine/backend/sdl2/SdlBackend.h"

namespace kst {

void wireTestBackend(ke::Engine& engine) { ke::installSdlBackend(engine); }

}  // namespace kst
