// "play" with the game: the same launch path as the desktop window (the game's application
// object, the simulated platform side, the settings store in a data folder), with no window.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "AdsDemo.h"
#include "DataFolderGuard.h"
#include "HeadlessMode.h"
#include "PanelOverlay.h"
#include "SimulatedPlatform.h"
#include "core/AppDelegate.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/services/Config.h"
#include "engine/services/SettingsStore.h"
#include "scenes/SplashScene.h"

namespace {

std::unique_ptr<AppDelegate>& app() {
  static std::unique_ptr<AppDelegate> a;
  return a;
}

// "ja_JP.UTF-8" -> "ja"; everything that is not Japanese plays in English.
std::string languageCode(const std::string& locale) { return locale.rfind("ja", 0) == 0 ? "ja" : "en"; }

bool launchGame(const headless::Options& o) {
  // A folder of its own under the output unless told otherwise: a headless run never touches the
  // player's saved game.
  std::string data = o.get("data-dir").value_or((std::filesystem::path(o.outDir) / "data").string());
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  auto& files = ke::context().files();
  files.setWritableDir(data);
  ke::reopenStore(files.writableDir() + "/settings.sqlite");
  // A second game on the folder of a running one would undo its saves: it is told so and ends.
  if (!platform::storeIsOurs("kestrune-headless")) return false;
  ke::context().config().loadDefaultFile();
  if (ke::context().store().health() == ke::SettingsStore::Health::Ok)
    ke::log("headless: saved game in %s", files.writableDir().c_str());
  // Saving that does not work is told once per change, on a line of its own (the window shows a
  // banner); it is checked again every frame (a full disk, space coming back).
  headless::addFrameHook([told = std::string()](float) mutable {
    std::string notice = ke::context().store().healthText();
    if (notice == told) return;
    told = notice;
    std::fprintf(stderr, "kestrune-headless: %s\n", notice.empty() ? "saving works again" : notice.c_str());
  });

  platform::SimulatedPlatformOptions p;
  p.device = platform::DeviceFacts::fromMachine(o.tablet, languageCode(o.language));
  p.dataDir = files.writableDir();
  platform::registerSimulatedPlatform(p);
  // --ads-demo: every ad kind switched on over time, as in the window.
  if (o.has("ads-demo"))
    headless::addFrameHook([demo = std::make_shared<desktop::AdsDemo>()](float dt) { demo->update(dt); });

  headless::addFrameHook([](float dt) {
    auto& runner = ke::context().runner();
    auto& sim = platform::SimulatedPlatform::current();
    sim.update(dt);
    sim.setVisibleArea(runner.visibleOrigin(), runner.visibleSize());
    platform::PanelOverlay::current().follow();
  });
  headless::setTapFilter([](ke::Vec2 at) { return platform::SimulatedPlatform::current().handleTap(at); });
  // The exit dialog's "yes": save as leaving the app does, then end the run.
  platform::SimulatedPlatform::current().setQuitHandler([] {
    if (app()) app()->onEnterBackground();
    ke::context().runner().requestQuit();
  });
  headless::addShutdownHook([] {
    headless::setTapFilter(nullptr);
    platform::PanelOverlay::current().detach();
    app().reset();
    platform::SimulatedPlatform::current().uninstall();
  });

  SplashScene::install();
  app() = std::make_unique<AppDelegate>();
  app()->setDeviceLanguage(languageCode(o.language));
  return app()->onLaunch();
}

const bool registered = [] {
  headless::setPlayLauncher(launchGame);
  return true;
}();

}  // namespace
