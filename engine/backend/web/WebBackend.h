#pragma once
// The web backend as the web shell wires it in: the browser's pieces (canvas renderer, picture
// codec, text rasterizer, Web Audio, HTTP over fetch) put into the engine context in place of
// their null twins. Only this folder (and its .js libraries) talks to the browser's drawing,
// sound and network; the web shell (platform/web) owns the page's loop, input and life cycle.
#include "engine/base/EngineContext.h"

namespace ke {

// Puts the browser's pieces into the context, the renderer of the page's canvas into its scene
// runner among them. Called once, after the engine is made and before the game launches.
void installWebBackend(EngineContext& context);

}  // namespace ke
