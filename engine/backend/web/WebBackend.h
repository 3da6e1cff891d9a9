#pragma once
// The web backend as the web shell wires it in: the browser's pieces (the WebGL renderer of the
// page's canvas, the picture codec, the browser's text, Web Audio, HTTP over fetch) put into the
// engine context in place of their null twins. Only this folder (and its .js libraries:
// WebRenderer.js, WebText.js, WebAudio.js, WebFetch.js) talks to the browser's drawing, sound and
// network; the web shell (platform/web) owns the page's loop, input and life cycle.
#include <string>

#include "engine/base/EngineContext.h"

namespace ke {

struct WebBackendOptions {
  std::string canvas = "#canvas";  // CSS selector of the canvas the game draws on
  bool sound = true;               // false: the null audio backend stays (--mute)
};

// Puts the browser's pieces into the context, the renderer of the page's canvas into its scene
// runner among them. Called once, after the engine is made and before the game launches. False,
// after a log line, when the browser offers no WebGL on the canvas: the rest is in place even then.
bool installWebBackend(EngineContext& context, const WebBackendOptions& options = {});

}  // namespace ke
