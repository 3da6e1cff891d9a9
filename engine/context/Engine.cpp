#include "engine/context/Engine.h"

#include <memory>

#include "engine/app/SceneRunner.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/null/NullImageCodec.h"
#include "engine/services/AdsPlugin.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Config.h"
#include "engine/services/HttpClient.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/TextRaster.h"

namespace ke {

Engine::Engine() {
  // The null twins of the backend: a shell or a test that draws text or reads pictures puts the
  // SDL ones in their place (engine/backend/sdl2/SdlBackend.h).
  install<ImageCodec>(std::make_unique<NullImageCodec>());
  install(std::make_unique<Config>());
  installMaker<SettingsStore>(openStoreInWritableDir);
  install(std::make_unique<HttpClient>());
  install(std::make_unique<AudioEngine>());
  install(std::make_unique<PlatformBridge>());
  install(std::make_unique<AdsPluginRegistry>());
  install(std::make_unique<TextureCache>());
  install(std::make_unique<FontLibrary>());
  install(std::make_unique<SceneRunner>());
}

// The base class destroys the services, highest slot first.
Engine::~Engine() = default;

}  // namespace ke
