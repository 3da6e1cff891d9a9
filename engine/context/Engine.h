#pragma once
// The engine of a shell or of one test: an engine context with every service in its slot, made
// lowest first (base services, picture codec, config, settings store, HTTP, audio, bridge, ad
// plug-ins, textures, fonts, scene runner) and destroyed in the reverse order when the Engine goes.
// It links no SDL: the picture codec, the text rasterizer and the audio device start as null
// twins, and a shell (or a test) that needs the real ones wires in the SDL backend. The
// settings store opens on first use, in the writable folder the shell has set by then.
//
//   int main() { ke::Engine engine; ... }      // the shell
//   a test gets a fresh Engine around every test (tests/support/TestMain.cpp)
#include "engine/base/EngineContext.h"

namespace ke {

class Engine : public EngineContext {
 public:
  Engine();
  ~Engine() override;
};

}  // namespace ke
