// kestrune in a browser: the game compiled to WebAssembly, on the page of platform/web/page. The
// main loop runs on requestAnimationFrame with fixed 1/60 s steps (a bounded catch-up after a
// stall), a pointer (touch or mouse) is the finger, Escape and the browser's back gesture are the
// back key, a hidden page is "going to the background" and a shown one the foreground, and the
// view fills the viewport with the design aspect at the device's pixel ratio.
//
// The page reaches the shell through the functions below (called from shell.js) and through
// Module.kestrune, the hooks the browser tests use (pause, frames, exportSave, sceneDump...); the
// page's own glue (sharing, reminders, save files, the loading screen) is PageGlue.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Backends.h"
#include "FixedSteps.h"
#include "Letterbox.h"
#include "PageGlue.h"
#include "PanelOverlay.h"
#include "QueryArgs.h"
#include "ResourceRoot.h"
#include "ShellCore.h"
#include "SimulatedPlatform.h"
#include "WebStore.h"
#include "core/AppDelegate.h"
#include "core/LaunchSettings.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/context/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/SceneDump.h"
#include "persistence/SavedGameFile.h"
#include "persistence/WallClock.h"

#ifndef KESTRUNE_VERSION
#define KESTRUNE_VERSION "0.0.0"
#endif

// What shell.js gives the shell (platform/web/shell.js).
extern "C" {
void kestrune_js_log(const char* line);
// The page's address query ("?tower=4&lang=ja"), without the "?"; malloc'ed, freed by the caller.
char* kestrune_js_query();
// The viewport in CSS pixels and the device's pixel ratio.
double kestrune_js_viewport_width();
double kestrune_js_viewport_height();
double kestrune_js_pixel_ratio();
// Places the canvas over the view (CSS pixels from the top-left) with a drawing buffer of
// width x height device pixels.
void kestrune_js_place_canvas(double left, double top, double cssWidth, double cssHeight, int width,
                              int height);
// The browser's language ("ja-JP"); malloc'ed, freed by the caller.
char* kestrune_js_language();
// Listens to the page's pointer, key, history, visibility and resize events.
void kestrune_js_listen();
}

namespace {

const char* const kDataDir = "/kestrune";
const char* const kResourceDir = "/resources";

struct WebOptions : platform::ShellOptions {
  WebOptions() : ShellOptions("web") {}
};

class WebShell {
 public:
  int start(const WebOptions& o);
  void tick();
  void steps(int n);
  void pointer(int phase, double fx, double fy);
  void back();
  void visibility(bool visible);
  void viewport(double cssWidth, double cssHeight, double ratio);
  void setPaused(bool paused) { paused_ = paused; }

 private:
  void layout();
  void goBackground(const char* why);
  void goForeground(const char* why);

  WebOptions o_;
  std::unique_ptr<ke::Engine> engine_;
  platform::StartedBackend backend_;
  double aspect_ = 1.5;  // height / width of the view, fixed at launch
  platform::ViewRect view_;
  double cssWidth_ = 0, cssHeight_ = 0, ratio_ = 1;
  double last_ = 0;
  platform::FixedSteps clock_;
  bool started_ = false, drawn_ = false, paused_ = false, pointerDown_ = false, pointerToGame_ = false;
};

// --seed S seeds the game's randomness after its start; --clock S starts the wall clock at S seconds
// and lets it follow the game's time, so that a test gets the same offline reward however fast the
// page runs.
void applySeedAndClock(const platform::ShellOptions& o) {
  if (o.has("seed")) srand48(o.getInt("seed", 1));
  if (o.has("clock")) {
    const int64_t startClock = o.getInt("clock", 0);
    setWallClock(
        [startClock] { return startClock + static_cast<int64_t>(ke::context().runner().totalTime()); });
  }
}

WebShell& shell() {
  static WebShell s;
  return s;
}

void WebShell::layout() {
  const int w = static_cast<int>(std::lround(cssWidth_ * ratio_));
  const int h = static_cast<int>(std::lround(cssHeight_ * ratio_));
  view_ = platform::letterboxToAspect(w, h, aspect_);
  if (view_.width <= 0 || view_.height <= 0) return;
  kestrune_js_place_canvas(view_.x / ratio_, view_.y / ratio_, view_.width / ratio_, view_.height / ratio_,
                           view_.width, view_.height);
  ke::context().runner().setViewSize(
      ke::Size(static_cast<float>(view_.width), static_cast<float>(view_.height)));
}

int WebShell::start(const WebOptions& o) {
  o_ = o;
  engine_ = std::make_unique<ke::Engine>();
  std::string error;
  const platform::Backend* web = platform::findBackend("web");
  backend_.start(*web, error);
  ke::context().bridge().setRecording(false);
  // The page's file system holds the resources at one place (game.data); --resources adds folders
  // tried first.
  std::vector<std::string> roots = o_.resources;
  roots.emplace_back(kResourceDir);
  if (!platform::holdsGameResources(kResourceDir))
    ke::log("web: %s holds no pictures and texts (game.data not loaded)", kResourceDir);
  ke::context().files().setResourceRoots(roots);
  platform::openDataFolder(o_.dataDir.empty() ? kDataDir : o_.dataDir, "web");
  platform::web::startWebStore();
  // A saved game chosen on the page before it started again replaces the store's now, before
  // the game loads it (as --import-save does, with no game running).
  platform::web::applyPendingImport();
  platform::GameSession::current().installPlatform(o_, ke::context().files().writableDir(), nullptr,
                                                   platform::web::pageServices());
  // With neither --edition nor text.edition the browser's language picks the texts' edition: an
  // English (or any other) browser shows the English one, a Chinese or Japanese one the Chinese.
  char* browserLanguage = kestrune_js_language();
  platform::applyTextEdition(o_, browserLanguage ? browserLanguage : "");
  std::free(browserLanguage);

  // The view: a phone's viewport in portrait is filled (the width fixed, the visible height
  // following); a wide one plays as a tablet, as --tablet does.
  cssWidth_ = kestrune_js_viewport_width();
  cssHeight_ = kestrune_js_viewport_height();
  ratio_ = std::clamp(kestrune_js_pixel_ratio(), 0.5, 8.0);
  const int w = static_cast<int>(std::lround(cssWidth_ * ratio_));
  const int h = static_cast<int>(std::lround(cssHeight_ * ratio_));
  if (!o_.tablet && platform::prefersTablet(w, h)) o_.tablet = true;
  aspect_ = platform::viewAspectFor(w, h, o_.tablet);
  ke::log("web: viewport %.0f x %.0f CSS pixels at %.2f, %s view of aspect %.3f", cssWidth_, cssHeight_,
          ratio_, o_.tablet ? "tablet" : "phone", aspect_);
  if (!backend_.install(*engine_, 0, 0)) {
    ke::log(
        "web: no WebGL on #canvas: this browser cannot draw the game (WebGL is switched off or "
        "not supported)");
    platform::web::cannotStart(
        "Kestrune needs WebGL, which this browser has switched off or does not have. Turn on "
        "WebGL (hardware acceleration) or use another browser, then reload the page.");
    return 1;
  }
  // --mute: the engine's silent audio in place of Web Audio, as the desktop opens no mixer.
  if (o_.mute) ke::context().audio().setBackend(nullptr);
  layout();

  auto& session = platform::GameSession::current();
  bool launched = false;
  if (const platform::Launcher* l = platform::launcherFor(o_)) {
    ke::log("web: starting --%s", l->flag.c_str());
    session.useGame(o_.language);
    applyLaunchSettings(o_.tablet);
    launched = l->launch(o_);
  } else {
    session.useGame(o_.language);
    launched = session.launch();
  }
  if (!launched) {
    ke::log("web: the game did not start");
    return 1;
  }
  // The screens were laid out for the view made above; re-placing it keeps their aspect.
  layout();
  // (The tower mode applies --seed and --clock itself, before its game is read.)
  if (!o_.has("tower")) applySeedAndClock(o_);
  kestrune_js_listen();
  started_ = true;
  last_ = emscripten_get_now() / 1000.0;
  return 0;
}

void WebShell::steps(int n) {
  auto& runner = ke::context().runner();
  auto& session = platform::GameSession::current();
  for (int i = 0; i < n; ++i) {
    // Only the last step of a catch-up is drawn: the page shows one picture per display frame.
    runner.setDrawEveryFrame(i == n - 1);
    session.frame(static_cast<float>(platform::FixedSteps::kStep));
  }
  runner.setDrawEveryFrame(true);
  if (!drawn_) {
    drawn_ = true;
    platform::web::firstFrameDrawn();
  }
}

void WebShell::tick() {
  if (!started_) return;
  const double now = emscripten_get_now() / 1000.0;
  const double elapsed = now - last_;
  last_ = now;
  if (paused_ || platform::GameSession::current().inBackground() || !ke::context().runner().isAnimating()) {
    clock_.reset();
    return;
  }
  if (const int n = clock_.advance(elapsed); n > 0) steps(n);
}

void WebShell::pointer(int phase, double fx, double fy) {
  if (!started_ || platform::GameSession::current().inBackground()) return;
  auto& runner = ke::context().runner();
  const bool inside = fx >= 0 && fy >= 0 && fx < 1 && fy < 1;
  ke::Vec2 px(static_cast<float>(std::clamp(fx, 0.0, 1.0) * std::max(0, view_.width - 1)),
              static_cast<float>(std::clamp(fy, 0.0, 1.0) * std::max(0, view_.height - 1)));
  switch (phase) {
    case 0:  // down
      if (pointerDown_ || !inside) return;
      pointerDown_ = true;
      pointerToGame_ = !platform::SimulatedPlatform::current().handleTap(runner.viewToDesign(px));
      if (pointerToGame_) runner.queueTouch(ke::TouchPhase::Began, px);
      break;
    case 1:  // move
      if (pointerDown_ && pointerToGame_) runner.queueTouch(ke::TouchPhase::Moved, px);
      break;
    case 2:  // up
      if (!pointerDown_) return;
      pointerDown_ = false;
      if (pointerToGame_) runner.queueTouch(ke::TouchPhase::Ended, px);
      break;
    default:  // cancelled (the browser took the gesture)
      if (!pointerDown_) return;
      pointerDown_ = false;
      if (pointerToGame_) runner.queueTouch(ke::TouchPhase::Cancelled, px);
      break;
  }
}

void WebShell::back() {
  if (!started_ || platform::GameSession::current().inBackground()) return;
  if (!platform::SimulatedPlatform::current().handleBackKey()) ke::context().runner().queueBackKey();
}

void WebShell::goBackground(const char* why) {
  auto& session = platform::GameSession::current();
  if (session.inBackground()) return;
  ke::log("web: to the background (%s)", why);
  if (pointerDown_ && pointerToGame_) {
    ke::context().runner().queueTouch(ke::TouchPhase::Cancelled, {0, 0});
    ke::context().runner().deliverInput(true);
  }
  pointerDown_ = false;
  session.toBackground();
  ke::context().store().flush();
  platform::web::persistNow();
}

void WebShell::goForeground(const char* why) {
  auto& session = platform::GameSession::current();
  if (!session.inBackground()) return;
  ke::log("web: back to the foreground (%s)", why);
  session.toForeground();
  last_ = emscripten_get_now() / 1000.0;
  clock_.reset();
}

void WebShell::visibility(bool visible) {
  if (!started_) return;
  if (visible)
    goForeground("page shown");
  else
    goBackground("page hidden");
}

void WebShell::viewport(double cssWidth, double cssHeight, double ratio) {
  if (!(cssWidth > 0) || !(cssHeight > 0) || !(ratio > 0)) return;
  cssWidth_ = cssWidth;
  cssHeight_ = cssHeight;
  ratio_ = std::clamp(ratio, 0.5, 8.0);
  if (started_) layout();
}

std::string& textOut() {
  static std::string text;
  return text;
}

void tickShell() { shell().tick(); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void kestrune_pointer(int phase, double fx, double fy) {
  shell().pointer(phase, fx, fy);
}
EMSCRIPTEN_KEEPALIVE void kestrune_back() { shell().back(); }
EMSCRIPTEN_KEEPALIVE void kestrune_visibility(int visible) { shell().visibility(visible != 0); }
EMSCRIPTEN_KEEPALIVE void kestrune_viewport(double w, double h, double ratio) {
  shell().viewport(w, h, ratio);
}

// --- hooks for the page and the browser tests (Module.kestrune) ---
// Stops (1) or restarts (0) the display's own steps; frames() then steps the game alone.
EMSCRIPTEN_KEEPALIVE void kestrune_set_paused(int paused) { shell().setPaused(paused != 0); }
// Steps the game n fixed frames now, drawing the last.
EMSCRIPTEN_KEEPALIVE void kestrune_frames(int n) {
  if (n > 0) shell().steps(std::min(n, 100000));
}
EMSCRIPTEN_KEEPALIVE double kestrune_frame_count() {
  return static_cast<double>(ke::context().runner().frameCount());
}
// The saved game as the desktop's --export-save writes it ("" when there is none; the reason is
// logged). The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* kestrune_export_save() {
  std::string error;
  if (!SavedGameFile::exportText(textOut(), error)) {
    ke::log("web: export refused: %s", error.c_str());
    textOut().clear();
  }
  return textOut().c_str();
}
// The running scene's node tree as the scene dump writes it.
EMSCRIPTEN_KEEPALIVE const char* kestrune_scene_dump() {
  auto& runner = ke::context().runner();
  textOut() = ke::SceneDump::toJson(runner.runningScene(), static_cast<int64_t>(runner.frameCount()));
  return textOut().c_str();
}
// One line for the player when saving does not work, else "".
EMSCRIPTEN_KEEPALIVE const char* kestrune_store_health() {
  textOut() = ke::context().store().healthText();
  return textOut().c_str();
}
}

int main(int argc, char** argv) {
  ke::setLogSink([](const std::string& line) { kestrune_js_log(line.c_str()); });
  // The page hands the address's flags in as the program's arguments; a page that does not (a bare
  // page of a static host) leaves them in the address, read here the same way.
  std::vector<std::string> words;
  if (argc > 1) {
    words.assign(argv + 1, argv + argc);
  } else {
    char* query = kestrune_js_query();
    words = platform::queryToArgs(query ? query : "");
    std::free(query);
  }
  std::vector<char*> args;
  std::string program = "kestrune";
  args.push_back(program.data());
  for (auto& w : words) args.push_back(w.data());
  WebOptions o;
  std::string error;
  if (!platform::parseShellArgs(static_cast<int>(args.size()), args.data(), o, {}, nullptr, error)) {
    // A broken address plays the game as it is, without the flags.
    ke::log("web: the address's flags are refused (%s); playing without them", error.c_str());
    o = WebOptions();
  }
  if (o.language.empty()) {
    char* language = kestrune_js_language();
    o.language = platform::languageFromLocale(language);
    std::free(language);
  }
  if (shell().start(o) != 0) return 1;
  emscripten_set_main_loop(tickShell, 0, false);
  return 0;
}
