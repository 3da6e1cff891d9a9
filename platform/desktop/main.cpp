// kestrune: the game in a desktop window. SDL2 window of the design aspect, 60 frames a second,
// the mouse as the finger, Esc/Backspace as the back key, minimise or focus loss as "going to the
// background", and the simulated platform side of the bridge and the ad plug-ins.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "Backends.h"
#include "DataFolderGuard.h"
#include "DesktopOptions.h"
#include "LeakReportLibraries.h"
#include "Letterbox.h"
#include "PanelOverlay.h"
#include "ResourceRoot.h"
#include "ShellCheckScene.h"
#include "ShellCore.h"
#include "SimulatedPlatform.h"
#include "core/AppDelegate.h"
#include "core/LaunchSettings.h"
#include "engine/app/Application.h"
#include "engine/app/SceneRunner.h"
#include "engine/backend/Image.h"
#include "engine/backend/sdl2/SdlAudioBackend.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/context/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/PlatformBridge.h"
#include "engine/widgets/SceneDump.h"

#ifndef KESTRUNE_VERSION
#define KESTRUNE_VERSION "0.0.0"
#endif

namespace {

// The application object of the shell's own screens (the shell check, the engine demo).
class ShellApplication : public ke::Application {
 public:
  explicit ShellApplication(bool tablet) : tablet_(tablet) {}
  bool onLaunch() override {
    applyLaunchSettings(tablet_);
    ke::Scene* first = desktop::createShellCheckScene();
    if (!first) return false;
    ke::context().runner().runFirstScene(first);
    return true;
  }
  void onEnterBackground() override {
    ke::context().runner().stopAnimation();
    ke::context().audio().pauseAllEffects();
    ke::context().audio().pauseBackgroundMusic();
  }
  void onEnterForeground() override {
    ke::context().runner().startAnimation();
    ke::context().audio().resumeAllEffects();
    ke::context().audio().resumeBackgroundMusic();
  }

 private:
  bool tablet_;
};

// A screen of the shell itself, for checking the window without the game (and for the end-to-end
// test, which needs a screen that does not change under it).
const bool shellCheckRegistered = platform::registerLauncher(
    {"shell-check", "--shell-check     a plain screen that shows taps and the back key",
     [](const platform::ShellOptions&) {
       ke::Scene* first = desktop::createShellCheckScene();
       if (!first) return false;
       ke::context().runner().runFirstScene(first);
       return true;
     }});

class Shell {
 public:
  explicit Shell(desktop::Options options) : o_(std::move(options)) {}
  int run();

 private:
  int runInEngine(const platform::StartedBackend& backend);
  bool openWindow();
  bool setUpServices();
  bool launch();
  void loop();
  void handle(const SDL_Event& e);
  void layoutView();
  void keepMapping();
  bool windowAway() const;  // hidden or minimised
  void goBackground(const char* why);
  void goForeground(const char* why);
  bool toView(int x, int y, ke::Vec2& out, bool clamp) const;
  void shutdown();

  desktop::Options o_;
  SDL_Window* window_ = nullptr;
  ke::SdlRenderer* renderer_ = nullptr;  // owned by the scene runner
  platform::ViewRect view_;
  bool quit_ = false;
  bool mouseDown_ = false;
  bool mouseToGame_ = false;  // the press went to the game (not to a placeholder panel)
};

bool Shell::openWindow() {
  int w = o_.width, h = o_.height;
  if (w == 0 || h == 0) {
    SDL_Rect usable{0, 0, 0, 0};
    int screenH = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0;
    platform::initialWindowSize(screenH, o_.tablet, w, h);
  }
  window_ = SDL_CreateWindow(AppDelegate::kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!window_) {
    std::fprintf(stderr, "kestrune: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 160, 160);
  // The game's icon, when the resources have one.
  std::string icon = ke::context().files().fullPath("hd/Icon@2x.png");
  if (icon.empty()) icon = ke::context().files().fullPath("Icon@2x.png");
  ke::Image picture;
  if (!icon.empty() && ke::readImageFile(icon, picture)) {
    if (SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(picture.rgba.data(), picture.width, picture.height, 32,
                                               picture.width * 4, SDL_PIXELFORMAT_RGBA32)) {
      SDL_SetWindowIcon(window_, surface);
      SDL_FreeSurface(surface);
    }
  }
  auto renderer = ke::SdlRenderer::createForWindow(window_, false);
  if (!renderer) {
    std::fprintf(stderr, "kestrune: cannot draw into the window: %s\n", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer->sdlRenderer(), &info) == 0) ke::log("desktop: renderer %s", info.name);
  renderer_ = renderer.get();
  ke::context().runner().setRenderer(std::move(renderer));
  layoutView();
  return true;
}

bool Shell::setUpServices() {
  ke::context().files().setResourceRoots(platform::resourceRoots(o_.resources));
  // The player's own folder unless --data-dir names another. The window tells the player when
  // saving does not work (a banner, PanelOverlay).
  const std::string data = platform::openDataFolder(o_.dataDir, "desktop");
  // A second game on the folder of a running one would undo its saves: it is told so and ends.
  if (!platform::storeIsOurs("kestrune")) return false;
  if (!o_.mute) {
    if (auto mixer = ke::SdlAudioBackend::open()) ke::context().audio().setBackend(std::move(mixer));
  }
  // Links of the ads open in the desktop's browser: SDL starts the desktop's opener directly,
  // and the simulated platform passes it only http and https addresses.
  platform::GameSession::current().installPlatform(o_, data, [](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) ke::log("desktop: no browser could be started: %s", SDL_GetError());
  });
  return true;
}

bool Shell::launch() {
  auto& session = platform::GameSession::current();
  if (const platform::Launcher* l = platform::launcherFor(o_)) {
    ke::log("desktop: starting --%s", l->flag.c_str());
    // The launcher builds the first scene instead of the launch hook; only one that plays the
    // game gets the game's application object (whose background hook saves).
    if (l->usesGame)
      session.useGame(o_.language);
    else
      session.useApplication(std::make_unique<ShellApplication>(o_.tablet), o_.language);
    applyLaunchSettings(o_.tablet);  // as the game's launch hook sets them
    return l->launch(o_);
  }
  session.useGame(o_.language);
  return session.launch();
}

// The view is the largest rectangle of the design aspect inside the window; the rest is black.
// The screens are laid out for the visible area at launch and never look at it again, so the
// aspect cannot follow the window; it is the design's from the start, and a window started at a
// size shows exactly what a window resized to that size shows.
void Shell::layoutView() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &w, &h);
  view_ = platform::letterboxToAspect(w, h, platform::designAspect(o_.tablet));
  SDL_Rect vp{view_.x, view_.y, view_.width, view_.height};
  SDL_RenderSetViewport(renderer_->sdlRenderer(), &vp);
  renderer_->refreshOutputSize();
  ke::context().runner().setViewSize(
      ke::Size(static_cast<float>(view_.width), static_cast<float>(view_.height)));
  keepMapping();
}

// The renderer flips y against the whole window; inside a viewport shorter than the window the
// flip must be against the viewport, which a design origin shifted by the difference gives.
void Shell::keepMapping() {
  auto& runner = ke::context().runner();
  float scale = runner.viewScale();
  if (!(scale > 0)) return;
  float extra = static_cast<float>(renderer_->outputHeight() - view_.height);
  ke::Vec2 origin(runner.visibleOrigin().x, runner.visibleOrigin().y - extra / scale);
  if (renderer_->designOrigin() != origin || renderer_->designScale() != scale)
    renderer_->setDesignMapping(origin, scale);
}

bool Shell::toView(int x, int y, ke::Vec2& out, bool clamp) const {
  int vx = x - view_.x, vy = y - view_.y;
  bool inside = vx >= 0 && vy >= 0 && vx < view_.width && vy < view_.height;
  if (!inside && !clamp) return false;
  vx = std::clamp(vx, 0, std::max(0, view_.width - 1));
  vy = std::clamp(vy, 0, std::max(0, view_.height - 1));
  out = ke::Vec2(static_cast<float>(vx), static_cast<float>(vy));
  return true;
}

bool Shell::windowAway() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void Shell::goBackground(const char* why) {
  auto& session = platform::GameSession::current();
  if (session.inBackground()) return;
  ke::log("desktop: to the background (%s)", why);
  if (mouseDown_ && mouseToGame_) {
    ke::context().runner().queueTouch(ke::TouchPhase::Cancelled, {0, 0});
    ke::context().runner().deliverInput(true);
  }
  mouseDown_ = false;
  session.toBackground();
}

void Shell::goForeground(const char* why) {
  auto& session = platform::GameSession::current();
  if (!session.inBackground()) return;
  ke::log("desktop: back to the foreground (%s)", why);
  session.toForeground();
}

void Shell::handle(const SDL_Event& e) {
  auto& runner = ke::context().runner();
  auto& sim = platform::SimulatedPlatform::current();
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          layoutView();
          break;
        // Only a window the player cannot see is away: one without the keyboard focus keeps
        // playing and repainting. The window's state now decides, not the event alone: making
        // the renderer hides and shows the window once before the first frame, and that is no
        // trip to the background.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          if (windowAway()) goBackground(e.window.event == SDL_WINDOWEVENT_HIDDEN ? "hidden" : "minimised");
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          if (!windowAway()) goForeground(e.window.event == SDL_WINDOWEVENT_SHOWN ? "shown" : "restored");
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.button != SDL_BUTTON_LEFT || platform::GameSession::current().inBackground() || mouseDown_)
        break;
      ke::Vec2 px;
      if (!toView(e.button.x, e.button.y, px, false)) break;
      mouseDown_ = true;
      mouseToGame_ = !sim.handleTap(runner.viewToDesign(px));
      if (mouseToGame_) runner.queueTouch(ke::TouchPhase::Began, px);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (!mouseDown_ || !mouseToGame_) break;
      ke::Vec2 px;
      toView(e.motion.x, e.motion.y, px, true);
      runner.queueTouch(ke::TouchPhase::Moved, px);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      if (!mouseToGame_) break;
      ke::Vec2 px;
      toView(e.button.x, e.button.y, px, true);
      runner.queueTouch(ke::TouchPhase::Ended, px);
      break;
    }
    case SDL_KEYUP:
      if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
           e.key.keysym.sym == SDLK_AC_BACK) &&
          !platform::GameSession::current().inBackground()) {
        if (!sim.handleBackKey()) runner.queueBackKey();
      }
      // The scene inspector: the node tree of this frame into the data folder.
      if (e.key.keysym.sym == SDLK_F12) {
        ke::SceneDump::writeRunningScene(ke::context().files().writableDir(),
                                         static_cast<int64_t>(runner.frameCount()));
      }
      break;
    default:
      break;
  }
}

void Shell::loop() {
  auto& runner = ke::context().runner();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (!quit_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (quit_) break;
    auto& session = platform::GameSession::current();
    if (session.inBackground() || !runner.isAnimating()) {
      // Nothing runs while the game is away; wait for the window to come back.
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    Uint64 start = SDL_GetPerformanceCounter();
    // Measured frame time, clamped: a stalled window (dragged, debugged) must not make the
    // battle jump ahead, and a clock that went backwards gives no negative step. Two frames'
    // worth at most: units move per frame, and a longer step could carry one past a monster's
    // reach without the fight ever starting.
    double dt = std::clamp((start - last) / freq, 0.0, 1.0 / 30.0);
    last = start;
    keepMapping();
    session.frame(static_cast<float>(dt));
    if (runner.quitRequested()) quit_ = true;
    double interval = runner.animationInterval() > 0 ? runner.animationInterval() : 1.0 / 60.0;
    double spent = (SDL_GetPerformanceCounter() - start) / freq;
    if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
  }
}

void Shell::shutdown() {
  // Closing the window saves like leaving the app does.
  auto& session = platform::GameSession::current();
  if (session.application() && !session.inBackground()) ke::log("desktop: closing");
  session.close(/*saveAsLeaving=*/true);
  ke::context().audio().setBackend(nullptr);
  desktop::keepLoadedLibrariesForLeakReports();  // before SDL unloads the window's driver
  if (window_) SDL_DestroyWindow(window_);
}

int Shell::run() {
  std::string error;
  platform::StartedBackend backend;
  if (!backend.start(*platform::findBackend("window"), error)) {
    std::fprintf(stderr, "kestrune: no display (%s); try ./run without a display for the headless shell\n",
                 error.c_str());
    return 1;
  }
  return runInEngine(backend);
}

int Shell::runInEngine(const platform::StartedBackend& backend) {
  // The engine (every service, in its order) is made here and is gone before SDL is.
  ke::Engine engine;
  backend.install(engine, 0, 0);
  ke::context().bridge().setRecording(false);
  if (!setUpServices()) return 2;
  int rc = 0;
  if (!openWindow()) {
    rc = 1;
  } else if (!launch()) {
    std::fprintf(stderr, "kestrune: the game did not start\n");
    rc = 1;
  } else {
    loop();
  }
  shutdown();
  return rc;
}

}  // namespace

// --export-save / --import-save: the saved game of the data folder (the player's own unless
// --data-dir names another) to or from a file, on the null backend: no window, no SDL.
static int runSaveTransfer(const desktop::Options& o) {
  ke::Engine engine;
  const std::string data = o.dataDir.empty() ? ke::context().files().writableDir() : o.dataDir;
  return platform::runSaveTransfer(o, data, "kestrune");
}

int main(int argc, char** argv) {
  desktop::Options options;
  std::string error;
  if (!desktop::parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "kestrune: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(desktop::usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("kestrune %s\n", KESTRUNE_VERSION);
    return 0;
  }
  platform::resolveLanguage(options);
  if (options.transfersSave()) return runSaveTransfer(options);
  Shell shell(std::move(options));
  return shell.run();
}
