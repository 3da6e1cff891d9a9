/*
 * Turns a row of a fixed table of backends into running parts. The row's flags decide what
 * happens: start() brings SDL up if the row asks for it, install() then puts the matching pieces
 * into an engine, and the destructor takes SDL down again. StartedBackend keeps a pointer to the
 * row it was started with, so start() has to come before install(), which otherwise does nothing
 * and reports success. The web build has its own table and methods, and its start() cannot fail.
 */
#include "Backends.h"

#include "engine/app/SceneRunner.h"
#include "engine/base/EngineContext.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebBackend.h"
#else
#include "engine/backend/sdl2/SdlBackend.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#endif

namespace platform {

const std::vector<Backend>& backends() {
#ifdef __EMSCRIPTEN__
  // The web build has no SDL: the browser's canvas, pictures, text and sound.
  static const std::vector<Backend> table = {
      {"web", "the browser's canvas, picture decoding, text and Web Audio", false, true, false, true},
      {"null", "no drawing, no pictures, no text", false, false, false},
  };
#else
  static const std::vector<Backend> table = {
      {"window", "an SDL window with an accelerated renderer", true, true, false},
      {"software", "SDL's software renderer drawing off screen", true, false, true},
      {"null", "no drawing, no pictures, no text", false, false, false},
  };
#endif
  return table;
}

const Backend* findBackend(std::string_view name) {
  for (const auto& b : backends()) {
    // Points into the static table, so the result stays valid while the program runs.
    if (b.name == name) return &b;
  }
  return nullptr;
}

#ifdef __EMSCRIPTEN__
bool StartedBackend::start(const Backend& backend, std::string&) {
  backend_ = &backend;
  return true;
}

StartedBackend::~StartedBackend() = default;

bool StartedBackend::install(ke::EngineContext& engine, int, int) const {
  // The browser's renderer is the page's WebGL: without it nothing can be drawn.
  if (backend_ && backend_->browser) return ke::installWebBackend(engine);
  return true;
}
#else
bool StartedBackend::start(const Backend& backend, std::string& error) {
  backend_ = &backend;
  if (!backend.startsSdl) return true;
  if (!ke::startSdl(backend.opensWindow ? ke::sdlWindowSubsystems() : 0, error)) return false;
  // Set only once startSdl has succeeded, so after a failed start, or with the null backend, the
  // destructor does not stop SDL.
  sdlStarted_ = true;
  return true;
}

StartedBackend::~StartedBackend() {
  if (sdlStarted_) ke::stopSdl();
}

bool StartedBackend::install(ke::EngineContext& engine, int width, int height) const {
  if (!backend_ || !backend_->startsSdl) return true;
  ke::installSdlBackend(engine);
  if (!backend_->drawsOffscreen) return true;
  auto renderer = ke::SdlRenderer::createOffscreen(width, height);
  if (!renderer) return false;
  engine.runner().setRenderer(std::move(renderer));
  return true;
}
#endif

}  // namespace platform
