/*
 * Brings SDL and its picture library up and down, and hands the engine context its SDL-based
 * picture codec and text rasterizer.
 */
#include "engine/backend/sdl2/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <memory>

#include "engine/backend/sdl2/SdlImageCodec.h"
#include "engine/backend/sdl2/SdlTextRasterizer.h"
#include "engine/widgets/TextRaster.h"

namespace ke {

bool startSdl(uint32_t subsystems, std::string& error) {
  if (SDL_Init(subsystems) != 0) {
    error = SDL_GetError();
    return false;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  return true;
}

uint32_t sdlWindowSubsystems() { return SDL_INIT_VIDEO | SDL_INIT_EVENTS; }

void stopSdl() {
  // startSdl does not start SDL_ttf, so it is closed only if running; SDL itself goes last, as
  // both libraries rest on it.
  if (TTF_WasInit() != 0) TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

void installSdlBackend(EngineContext& context) {
  context.install<ImageCodec>(std::make_unique<SdlImageCodec>());
  context.fonts().setRasterizer(std::make_unique<SdlTextRasterizer>());
}

}  // namespace ke
