#pragma once
// The SDL backend as a shell (or a test) wires it in: SDL started and stopped, and the picture
// codec and text rasterizer put into the engine context in place of their null twins. The
// renderer (SdlRenderer) and the audio device (SdlAudioBackend) are made by the shell where it
// needs them. Only this folder talks to SDL, SDL_image, SDL_ttf, SDL_mixer and fontconfig.
#include <cstdint>
#include <string>

#include "engine/base/EngineContext.h"

namespace ke {

// Starts SDL with the given subsystems (SDL_INIT_* bits, 0 for none) and the PNG and JPEG codecs.
// False, with SDL's reason in `error`, when SDL cannot start.
bool startSdl(uint32_t subsystems, std::string& error);
// The subsystems a window needs (video and events).
uint32_t sdlWindowSubsystems();
// Stops what startSdl started (and TrueType, when text was drawn).
void stopSdl();

// Puts SDL_image's codec and SDL_ttf's rasterizer into the context.
void installSdlBackend(EngineContext& context);

}  // namespace ke
