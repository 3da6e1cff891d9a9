// kestrune-headless: runs a mode with an off-screen software renderer at fixed 1/60 s steps.
#include <cstdio>
#include <string>

#include "Backends.h"
#include "HeadlessMode.h"
#include "ResourceRoot.h"
#include "ShellCore.h"
#include "core/LaunchSettings.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/MissingResources.h"
#include "engine/context/Engine.h"
#include "engine/services/PlatformBridge.h"

namespace {

void printHelp() {
  std::printf(
      "usage: kestrune-headless MODE [options]\n"
      "\n"
      "modes:\n");
  for (const auto& m : headless::headlessModes()) std::printf("  %-8s %s\n", m.name.c_str(), m.help.c_str());
  std::printf(
      "\n"
      "options:\n"
      "  --out DIR           where pictures are written (default .)\n"
      "  --frames N          frames of 1/60 s to run (play; default 60)\n"
      "  --shots A,B,...     frames to save as frame_NNNNN.png (play; default the last)\n"
      "  --dump-scene A,B,...  frames whose node tree goes to scene_<frame>.json (play, tower)\n"
      "  --draw-every-frame  draw every frame, not only the saved ones (as a window does)\n"
      "  --taps F:X,Y;...    taps at design points: down before frame F, up before F+1 (play)\n"
      "  --input FILE        touches and the back key from FILE, one a line: FRAME down X,Y,\n"
      "                      FRAME move X,Y, FRAME up X,Y, FRAME cancel, FRAME back (play, tower)\n"
      "  --strict-resources  fail (exit 3) when any resource is missing\n"
      "  --demo              play the engine demo instead of the game\n"
      "The flags every shell reads the same way (the data folder defaults to OUT/data here, never\n"
      "the player's own, and the view to 640x960):\n");
  std::fputs(platform::commonFlagsHelp().c_str(), stdout);
}

}  // namespace

// Runs a mode in an engine of its own, which is gone (every service, in order) before SDL is.
// --export-save / --import-save: the saved game of the data folder (as "play" keeps it) to or from
// a file, with no game started, on the null backend.
static int runSaveTransfer(const headless::Options& o) {
  ke::Engine engine;
  return platform::runSaveTransfer(o, o.dataFolder(), "kestrune-headless");
}

static int runMode(const headless::Mode& mode, headless::Options& options,
                   const platform::StartedBackend& backend) {
  ke::Engine engine;
  ke::context().bridge().setRecording(false);
  ke::context().files().setResourceRoots(platform::resourceRoots(options.resources));

  auto& runner = ke::context().runner();
  const ke::Size view = options.viewSize();
  runner.setViewSize(view);
  if (!backend.install(engine, static_cast<int>(view.width), static_cast<int>(view.height))) {
    std::fprintf(stderr, "kestrune-headless: no software renderer\n");
    return 1;
  }
  applyLaunchSettings(options.tablet);

  // Nobody looks at a headless frame unless it is saved: saving draws it, the rest only step.
  runner.setDrawEveryFrame(options.drawEveryFrame);

  int rc = mode.run(options);

  size_t missing = ke::context().missingResources().count();
  if (options.strictResources && missing > 0) {
    std::string folders;
    for (const auto& r : ke::context().files().resourceRoots()) folders += " " + r;
    if (folders.empty()) folders = " (none found: set KESTRUNE_RESOURCES or --resources)";
    std::fprintf(stderr, "kestrune-headless: %zu missing resource(s), looked in%s:\n", missing,
                 folders.c_str());
    for (const auto& p : ke::context().missingResources().paths()) std::fprintf(stderr, "  %s\n", p.c_str());
    if (rc == 0) rc = 3;
  }

  // Scenes and pictures go before SDL does; a headless run ends without the background hook.
  platform::GameSession::current().close(/*saveAsLeaving=*/false);
  headless::runShutdownHooks();
  return rc;
}

int main(int argc, char** argv) {
  headless::Options options;
  if (int rc = headless::parseHeadlessArgs(argc, argv, options); rc != 0) return rc;
  if (options.help) {
    printHelp();
    return 0;
  }
  if (options.version) {
    std::printf("kestrune-headless %s\n", KESTRUNE_VERSION);
    return 0;
  }
  platform::resolveLanguage(options);
  if (options.transfersSave()) return runSaveTransfer(options);
  if (options.mode.empty()) {
    printHelp();
    return 2;
  }
  const headless::Mode* mode = nullptr;
  for (const auto& m : headless::headlessModes()) {
    if (m.name == options.mode) mode = &m;
  }
  if (!mode) {
    std::fprintf(stderr, "kestrune-headless: unknown mode \"%s\" (see --help)\n", options.mode.c_str());
    return 2;
  }
  if (mode->check && !mode->check(options)) return 2;

  std::string error;
  platform::StartedBackend backend;
  if (!backend.start(*platform::findBackend("software"), error)) {
    std::fprintf(stderr, "kestrune-headless: SDL cannot start: %s\n", error.c_str());
    return 1;
  }
  return runMode(*mode, options, backend);
}
