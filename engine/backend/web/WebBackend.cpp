/*
 * Fills the engine context with the browser's services one after another and finishes with the
 * renderer, the one step whose failure is reported to the caller.
 */
#include "engine/backend/web/WebBackend.h"

#include <memory>

#include "engine/app/SceneRunner.h"
#include "engine/backend/web/StbImageCodec.h"
#include "engine/backend/web/WebAudioBackend.h"
#include "engine/backend/web/WebFetch.h"
#include "engine/backend/web/WebRenderer.h"
#include "engine/backend/web/WebTextRasterizer.h"
#include "engine/base/Log.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/HttpClient.h"
#include "engine/widgets/TextRaster.h"

namespace ke {

bool installWebBackend(EngineContext& context, const WebBackendOptions& options) {
  context.install<ImageCodec>(std::make_unique<StbImageCodec>());
  context.fonts().setRasterizer(std::make_unique<WebTextRasterizer>());
  if (options.sound) context.audio().setBackend(std::make_unique<WebAudioBackend>());
  context.install(std::make_unique<HttpClient>(std::make_unique<FetchTransport>()));
  // Created after the other services are installed, so returning early here leaves them in place
  // and only the scene runner without this renderer.
  auto renderer = WebRenderer::create(options.canvas);
  if (!renderer) return false;
  context.runner().setRenderer(std::move(renderer));
  log("web: WebGL renderer on %s", options.canvas.c_str());
  return true;
}

}  // namespace ke
