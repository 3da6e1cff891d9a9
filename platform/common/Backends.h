#pragma once
// The backends a shell can run the game on, in one table, picked once at start (as SDL picks its
// video driver from its bootstrap table):
//
//   window    SDL with video and events, picture codec and text; the shell opens the window
//   software  SDL without video, picture codec and text, an off-screen software renderer
//   null      nothing started: the engine's null twins (no pictures, no text, no drawing)
//   web       (the web build, which has no SDL) the browser's canvas, pictures, text and sound
//
// The desktop shell plays on "window", the headless shell on "software", and a save export or
// import, which starts no game, on "null".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ke {
class EngineContext;
}

namespace platform {

struct Backend {
  std::string name;
  std::string description;
  bool startsSdl = false;       // SDL is started before the engine and stopped after it
  bool opensWindow = false;     // SDL's video and events; the shell opens the window itself
  bool drawsOffscreen = false;  // a software renderer of the view size, made with the engine
  bool browser = false;         // the web backend (engine/backend/web) is put into the engine
};

const std::vector<Backend>& backends();
// The backend of that name, or null.
const Backend* findBackend(std::string_view name);

// A backend started for the life of the object (SDL stopped when it goes). Make it before the
// engine and let it go after the engine is gone.
class StartedBackend {
 public:
  // False (with SDL's reason in `error`) when the backend cannot start.
  bool start(const Backend& backend, std::string& error);
  ~StartedBackend();
  StartedBackend() = default;
  StartedBackend(const StartedBackend&) = delete;
  StartedBackend& operator=(const StartedBackend&) = delete;

  // Puts the backend's picture codec and text rasterizer into `engine`, and for an off-screen
  // backend a renderer of width x height pixels into its scene runner. False when that renderer
  // cannot be made (for the browser: when the page gives no WebGL).
  bool install(ke::EngineContext& engine, int width, int height) const;

 private:
  const Backend* backend_ = nullptr;
  bool sdlStarted_ = false;
};

}  // namespace platform
