#include "engine/backend/web/WebBackend.h"

#include "engine/base/Log.h"

namespace ke {

void installWebBackend(EngineContext&) {
  // The browser's renderer, codec, text, audio and fetch take their slots here as they come; until
  // then the engine plays on its null twins.
  log("web: backend with the engine's null twins");
}

}  // namespace ke
