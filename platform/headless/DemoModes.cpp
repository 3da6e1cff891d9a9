// The "demo" and "play" modes.
#include <filesystem>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "HeadlessMode.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace {

std::string scratchDir(const headless::Options& o) {
  return (std::filesystem::path(o.outDir) / ".demo-scratch").string();
}

int runDemo(const headless::Options& o) {
  auto* scene = demo::createDemoScene(scratchDir(o), o.get("picture").value_or(""));
  ke::context().runner().runFirstScene(scene);
  ke::context().runner().frame(0);  // the layout as placed, before anything moves
  return headless::saveScreenshot(o, "demo.png") ? 0 : 1;
}

int runPlay(const headless::Options& o) {
  // "play --tower N" (what ./run passes on without a display) plays that tower on its own.
  if (o.has("tower")) {
    for (const auto& m : headless::headlessModes()) {
      if (m.name == "tower") return m.run(o);
    }
  }
  if (const auto& launch = headless::playLauncher(); launch && !o.has("demo")) {
    if (!launch(o)) {
      ke::log("headless: the game did not start");
      return 1;
    }
  } else {
    ke::context().runner().runFirstScene(demo::createDemoScene(scratchDir(o), o.get("picture").value_or("")));
  }
  auto& runner = ke::context().runner();
  bool ok = true;
  headless::ScriptedInput input(o);
  for (int f = 0; f <= o.frames; ++f) {
    char name[64];
    std::snprintf(name, sizeof name, "frame_%05d.png", f);
    ok = headless::saveFrameOutputs(o, f, name) && ok;
    if (f < o.frames) {
      // Frame numbers count frames run so far: a tap "at frame F" goes down before frame F.
      input.beforeFrame(f + 1);
      headless::runFrame(1.0f / 60.0f);
      if (runner.quitRequested()) {
        ke::log("headless: the game asked to quit after frame %d", f + 1);
        break;
      }
    }
  }
  return ok ? 0 : 1;
}

const bool registered =
    headless::registerHeadlessMode(
        {"demo", "--out DIR [--picture PATH]: the engine demo scene to DIR/demo.png", runDemo}) &&
    headless::registerHeadlessMode({"play",
                                    "--out DIR [--frames N] [--shots A,B] [--taps F:X,Y] [--input FILE] "
                                    "[--demo]:\n      runs the game (or the demo)",
                                    runPlay});

}  // namespace
