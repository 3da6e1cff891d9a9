// kestrune-headless: runs a mode with an off-screen software renderer at fixed 1/60 s steps.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "HeadlessMode.h"
#include "ResourceRoot.h"
#include "core/LaunchSettings.h"
#include "engine/app/SceneRunner.h"
#include "engine/backend/sdl2/SdlBackend.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/MissingResources.h"
#include "engine/context/Engine.h"
#include "engine/services/Config.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/SettingsStore.h"
#include "persistence/SavedGameFile.h"

namespace {

// Turns the command line into one Options object and then prints help or the version, moves a
// saved game in or out, or runs one registered mode. parseArgs fills the options and its result is
// dealt with first. A save transfer is chosen before the mode lookup, so it needs no mode and ends
// before startSdl is called. For a mode, main starts SDL, runMode builds the engine and the
// renderer around the mode's run, and SDL stops once that engine is gone. The exit code is the
// mode's own unless a usage error (2), a failed start (1) or strict resources (3) decides it.
void printHelp() {
  std::printf(
      "usage: kestrune-headless MODE [options]\n"
      "\n"
      "modes:\n");
  // The list comes from the registry that modes join through static initialisers, as the tower
  // mode does, so a newly registered mode appears here without a change.
  for (const auto& m : headless::headlessModes()) std::printf("  %-8s %s\n", m.name.c_str(), m.help.c_str());
  std::printf(
      "\n"
      "options:\n"
      "  --out DIR            where pictures are written (default .)\n"
      "  --frames N           frames of 1/60 s to run (play; default 60)\n"
      "  --shots A,B,...      frames to save as frame_NNNNN.png (play; default the last)\n"
      "  --dump-scene A,B,... frames whose node tree goes to scene_<frame>.json (play, tower)\n"
      "  --draw-every-frame   draw every frame, not only the saved ones (as a window does)\n"
      "  --taps F:X,Y;...     taps at design points: down before frame F, up before F+1 (play)\n"
      "  --resources DIR      a resource folder, tried before the installed one (repeatable)\n"
      "  --strict-resources   fail (exit 3) when any resource is missing\n"
      "  --size WxH           view size in pixels (default 640x960)\n"
      "  --tablet             fit the design height instead of the width\n"
      "  --lang ja|en         device language (default from LANG)\n"
      "  --data-dir DIR       the game's writable folder (play; default OUT/data)\n"
      "  --export-save FILE   write the saved game of the data folder to FILE (JSON), then exit\n"
      "  --import-save FILE   replace the data folder's saved game with FILE (all or nothing), then exit\n"
      "  --demo               play the engine demo instead of the game\n"
      "  --version            the version, then exit\n"
      "  --help               this text\n");
}

bool parseSize(const char* text, ke::Size& out) {
  int w = 0, h = 0;
  char tail = 0;
  // The extra %c catches trailing text: "640x960" fills two fields and passes, "640x960px" fills
  // three and is refused. On refusal out keeps its old value.
  if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
    return false;
  out = ke::Size(static_cast<float>(w), static_cast<float>(h));
  return true;
}

bool parseShots(const std::string& text, std::vector<int>& out) {
  size_t start = 0;
  // With <= a trailing comma gets one more pass: "1,30," has length 5, start becomes 5, and the
  // empty part is refused. Empty text is refused the same way.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
    long n = std::strtol(part.c_str(), &end, 10);
    // strtol leaves end at the first character it could not read, so "30x" fails here. Numbers
    // before the bad one are already in out, so a caller must drop the list on false.
    if (part.empty() || *end != '\0' || n < 0) return false;
    out.push_back(static_cast<int>(n));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

bool parseTaps(const std::string& text, std::vector<headless::Options::Tap>& out) {
  size_t start = 0;
  // With < a trailing semicolon is accepted, unlike the comma in parseShots: after "5:10,20;"
  // start equals the length and the loop ends. Empty text skips the loop and is refused by the
  // final check.
  while (start < text.size()) {
    size_t end = text.find(';', start);
    std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int frame = 0;
    float x = 0, y = 0;
    char tail = 0;
    // Frames count from 1 because the finger goes down in the step before its frame: the tower
    // loop starts at 0 and queues the touch when the tap's frame is f + 1, so a tap at 0 would
    // only ever be lifted.
    if (std::sscanf(part.c_str(), "%d:%f,%f%c", &frame, &x, &y, &tail) != 3 || frame < 1) return false;
    out.push_back({frame, ke::Vec2(x, y)});
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return !out.empty();
}

// 0 when fine, 2 for a usage error, -1 for --help, -2 for --version.
int parseArgs(int argc, char** argv, headless::Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i past it, so the main loop does not read the value as an
    // option of its own.
    auto value = [&](std::string& into) -> bool {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "kestrune-headless: %s needs a value\n", a.c_str());
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") return -1;
    if (a == "--version") return -2;
    if (a == "--out") {
      if (!value(o.outDir)) return 2;
    } else if (a == "--frames") {
      if (!value(v)) return 2;
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // Checked while still a long, so the cast to int below cannot overflow. A number too big for
      // strtol comes back as the largest long and fails the same limit.
      if (*end != '\0' || n < 0 || n > 100000000) {
        std::fprintf(stderr, "kestrune-headless: --frames N (0-100000000): a whole number of frames\n");
        return 2;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--shots") {
      if (!value(v) || !parseShots(v, o.shots)) {
        std::fprintf(stderr, "kestrune-headless: --shots wants frame numbers like 1,30,60\n");
        return 2;
      }
    } else if (a == "--dump-scene") {
      if (!value(v) || !parseShots(v, o.dumpScene)) {
        std::fprintf(stderr, "kestrune-headless: --dump-scene wants frame numbers like 1,30,60\n");
        return 2;
      }
    } else if (a == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (a == "--taps") {
      if (!value(v) || !parseTaps(v, o.taps)) {
        std::fprintf(stderr, "kestrune-headless: --taps wants FRAME:X,Y;FRAME:X,Y (design points)\n");
        return 2;
      }
    } else if (a == "--resources") {
      if (!value(v)) return 2;
      o.resources.push_back(v);
    } else if (a == "--strict-resources") {
      o.strictResources = true;
    } else if (a == "--size") {
      if (!value(v) || !parseSize(v.c_str(), o.viewSize)) {
        std::fprintf(stderr,
                     "kestrune-headless: --size WxH: width and height each from 16 to 8192, e.g. 640x1136\n");
        return 2;
      }
    } else if (a == "--tablet") {
      o.tablet = true;
    } else if (a == "--export-save" || a == "--import-save") {
      if (!value(a == "--export-save" ? o.exportSave : o.importSave)) return 2;
      // Tested after either option is read, so the pair is refused in both orders.
      if (!o.exportSave.empty() && !o.importSave.empty()) {
        std::fprintf(stderr, "kestrune-headless: --export-save and --import-save exclude each other\n");
        return 2;
      }
    } else if (a == "--lang") {
      if (!value(o.language)) return 2;
    } else if (a.rfind("--", 0) == 0 && a.size() > 2) {
      std::string error;
      // Options with no branch above land here, such as --data-dir or the tower mode's --floor,
      // and are read later by name through get, getInt or has. This branch must stay after the
      // named ones, or it would take them too.
      if (!o.takeExtra(argc, argv, i, error)) {
        std::fprintf(stderr, "kestrune-headless: %s (see --help)\n", error.c_str());
        return 2;
      }
    } else if (o.mode.empty()) {
      // The first bare word is the mode and a second one is an error; options may stand before or
      // after it.
      o.mode = a;
    } else {
      std::fprintf(stderr, "kestrune-headless: unexpected argument %s\n", a.c_str());
      return 2;
    }
  }
  return 0;
}

}  // namespace

// Runs a mode in an engine of its own, which is gone (every service, in order) before SDL is.
// --export-save / --import-save: the saved game of the data folder (as "play" keeps it) to or from
// a file, with no game started.
static int runSaveTransfer(const headless::Options& o) {
  ke::Engine engine;
  // Without --data-dir the folder hangs on --out: "--out run" gives run/data.
  const std::string data = o.get("data-dir").value_or((std::filesystem::path(o.outDir) / "data").string());
  const bool exporting = !o.exportSave.empty();
  std::error_code ec;
  // Must come before the folder is created: exporting from a mistyped folder then ends with 1 and
  // leaves no new folder behind. An import skips the test because it may fill a new folder.
  if (exporting && !std::filesystem::exists(std::filesystem::path(data) / "settings.sqlite", ec)) {
    std::fprintf(stderr, "kestrune-headless: no saved game in %s\n", data.c_str());
    return 1;
  }
  std::filesystem::create_directories(data, ec);
  ke::context().files().setWritableDir(data);
  // The store is pointed at the chosen folder before the transfer runs, so the transfer works on
  // that folder's save.
  ke::reopenStore(data + "/settings.sqlite");
  ke::context().config().loadDefaultFile();
  return SavedGameFile::runShellCommand(exporting, exporting ? o.exportSave : o.importSave,
                                        "kestrune-headless");
}

static int runMode(const headless::Mode& mode, headless::Options& options) {
  ke::Engine engine;
  ke::installSdlBackend(engine);
  ke::context().bridge().setRecording(false);
  ke::context().files().setResourceRoots(platform::resourceRoots(options.resources));

  auto& runner = ke::context().runner();
  runner.setViewSize(options.viewSize);
  // The picture has the same pixel size as the view. Sizes up to 8192 are exact as floats, so the
  // casts lose nothing.
  auto renderer = ke::SdlRenderer::createOffscreen(static_cast<int>(options.viewSize.width),
                                                   static_cast<int>(options.viewSize.height));
  if (!renderer) {
    std::fprintf(stderr, "kestrune-headless: no software renderer\n");
    return 1;
  }
  runner.setRenderer(std::move(renderer));
  applyLaunchSettings(options.tablet);

  // Nobody looks at a headless frame unless it is saved: saving draws it, the rest only step.
  runner.setDrawEveryFrame(options.drawEveryFrame);

  int rc = mode.run(options);

  // Counted after the run, so that it includes what the mode asked for, and before the runner is
  // reset.
  size_t missing = ke::context().missingResources().count();
  if (options.strictResources && missing > 0) {
    std::string folders;
    for (const auto& r : ke::context().files().resourceRoots()) folders += " " + r;
    if (folders.empty()) folders = " (none found: set KESTRUNE_RESOURCES or --resources)";
    std::fprintf(stderr, "kestrune-headless: %zu missing resource(s), looked in%s:\n", missing,
                 folders.c_str());
    for (const auto& p : ke::context().missingResources().paths()) std::fprintf(stderr, "  %s\n", p.c_str());
    // A mode's own failure is kept: 1 stays 1, and only 0 becomes 3. The list is printed in both
    // cases.
    if (rc == 0) rc = 3;
  }

  runner.reset();  // scenes and pictures go before SDL does
  // Hooks run while the engine still exists. The tower mode's --clock needs this: its wall clock
  // reads the runner's time, and its hook removes that clock before the runner is gone.
  headless::runShutdownHooks();
  return rc;
}

int main(int argc, char** argv) {
  headless::Options options;
  int parsed = parseArgs(argc, argv, options);
  if (parsed == -1) {
    printHelp();
    return 0;
  }
  if (parsed == -2) {
    std::printf("kestrune-headless %s\n", KESTRUNE_VERSION);
    return 0;
  }
  if (parsed != 0) return parsed;
  // Placed before the test for an empty mode, so a transfer works without one; a mode given beside
  // it is ignored.
  if (!options.exportSave.empty() || !options.importSave.empty()) return runSaveTransfer(options);
  if (options.mode.empty()) {
    // The same text as --help, but with exit code 2, so a script can tell a forgotten mode from a
    // request for help.
    printHelp();
    return 2;
  }
  const headless::Mode* mode = nullptr;
  for (const auto& m : headless::headlessModes()) {
    // The search does not stop at a match, so of two modes with the same name the later in the
    // list is used.
    if (m.name == options.mode) mode = &m;
  }
  if (!mode) {
    std::fprintf(stderr, "kestrune-headless: unknown mode \"%s\" (see --help)\n", options.mode.c_str());
    return 2;
  }
  // The check is optional and runs before SDL starts, so options a mode refuses end the program
  // with nothing to undo.
  if (mode->check && !mode->check(options)) return 2;
  // --lang wins over LANG, and an unset or empty LANG gives "en". LANG is passed on whole, so
  // ja_JP.UTF-8 is not shortened here.
  if (options.language.empty()) {
    const char* lang = std::getenv("LANG");
    options.language = lang && *lang ? lang : "en";
  }

  std::string error;
  if (!ke::startSdl(0, error)) {
    std::fprintf(stderr, "kestrune-headless: SDL cannot start: %s\n", error.c_str());
    return 1;
  }
  // The result is kept rather than returned at once, because SDL may stop only after runMode has
  // returned and destroyed its local engine.
  const int rc = runMode(*mode, options);
  ke::stopSdl();
  return rc;
}
