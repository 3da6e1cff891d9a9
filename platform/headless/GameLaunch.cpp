// "play" with the game: the same launch path as the desktop window (the shell core's data folder
// and game session: the game's application object, the simulated platform side), with no window.
#include <cstdio>
#include <string>

#include "DataFolderGuard.h"
#include "HeadlessMode.h"
#include "ShellCore.h"
#include "SimulatedPlatform.h"
#include "engine/services/SettingsStore.h"

namespace {

bool launchGame(const headless::Options& o) {
  // A folder of its own under the output unless told otherwise: a headless run never touches the
  // player's saved game.
  const auto durability =
      o.throwawayData ? ke::SettingsStore::Durability::ProcessKill : ke::SettingsStore::Durability::PowerCut;
  const std::string data = platform::openDataFolder(o.dataFolder(), "headless", durability);
  // A second game on the folder of a running one would undo its saves: it is told so and ends.
  if (!platform::storeIsOurs("kestrune-headless")) return false;
  // Saving that does not work is told once per change, on a line of its own (the window shows a
  // banner); it is checked again every frame (a full disk, space coming back).
  headless::addFrameHook([told = std::string()](float) mutable {
    std::string notice = ke::context().store().healthText();
    if (notice == told) return;
    told = notice;
    std::fprintf(stderr, "kestrune-headless: %s\n", notice.empty() ? "saving works again" : notice.c_str());
  });

  auto& session = platform::GameSession::current();
  session.installPlatform(o, data);
  headless::setTapFilter([](ke::Vec2 at) { return platform::SimulatedPlatform::current().handleTap(at); });
  // The back key closes a panel of the platform first, as in the window.
  headless::setBackFilter([] { return platform::SimulatedPlatform::current().handleBackKey(); });
  headless::addShutdownHook([] {
    headless::setTapFilter(nullptr);
    headless::setBackFilter(nullptr);
  });
  session.useGame(o.language);
  return session.launch();
}

const bool registered = [] {
  headless::setPlayLauncher(launchGame);
  return true;
}();

}  // namespace
