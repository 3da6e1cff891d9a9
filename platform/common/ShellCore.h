#pragma once
// How every shell starts, plays and stops the game, so that the window, the headless shell and the
// shells to come do it the same way:
//
//   - the data folder: made when missing, the writable folder, its store and configuration, and
//     one line telling where the game saves (or why saving does not work);
//   - save export and import (--export-save / --import-save), with no game started;
//   - the game session: the game's application object, the simulated platform side, the per-frame
//     tick and the shutdown order;
//   - the launcher registry: flags that start another first scene (--tower N, --demo, ...);
//   - the --tower family of flags, read into one setup for the game.
//
// Below the game's players (platform/players), which play the game it starts.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ShellOptions.h"
#include "SimulatedPlatform.h"
#include "TowerSetup.h"
#include "engine/services/SettingsStore.h"

namespace ke {
class Application;
}

namespace platform {

// Makes `dir` the game's writable folder (created when missing; "" keeps the engine's default, the
// player's own folder), opens its store and reads its configuration file. Logs "TAG: saved game in
// DIR", or the store's health when saving does not work. Returns the folder. A folder thrown away
// after its run may take a store that never syncs the disk (SettingsStore::Durability).
std::string openDataFolder(
    const std::string& dir, const char* tag,
    ke::SettingsStore::Durability durability = ke::SettingsStore::Durability::PowerCut);

// Sets the edition of the game's texts (and so of its lettered pictures): --edition when given,
// else the configured text.edition (the data folder's file, read by openDataFolder, or the
// environment), else the browser's language for the web shell (editionForBrowserLanguage), else
// Chinese. installPlatform does it (with no browser language) for every shell that plays the game.
void applyTextEdition(const ShellOptions& o, std::string_view browserLanguage = {});

// --export-save / --import-save of the data folder `dataDir`, with no game started. A folder that
// cannot be reached (too long a name, no permission, not a folder) is a usage error: one line and
// status 2. Export from a folder without a saved game: status 1.
int runSaveTransfer(const ShellOptions& o, const std::string& dataDir, const char* program);

// The game as a shell runs it, from launch to shutdown. One per engine context.
class GameSession {
 public:
  static GameSession& current();

  // The simulated platform side for a game saving in `dataDir` (--ads-demo switches every ad
  // kind on over time). `urlOpener` opens a link (a shell without a browser leaves it empty);
  // `services` are what the shell's platform does for real (the web page shares and reminds).
  void installPlatform(const ShellOptions& o, const std::string& dataDir, UrlOpener urlOpener = nullptr,
                       PlatformServices services = {});
  // The game's own application object (the splash scene first), or another one for a launcher
  // that does not play the game.
  void useApplication(std::unique_ptr<ke::Application> app, const std::string& language);
  void useGame(const std::string& language);
  ke::Application* application() const { return app_.get(); }
  // The game's launch hook.
  bool launch();

  // Before each frame: the ads demo, the simulated platform's clock, the visible area it draws
  // its panels in, and the panels themselves.
  void tick(float dt);
  // Work a shell does before every frame of the game, ahead of the tick (a line telling that
  // saving stopped working).
  void addFrameHook(std::function<void(float dt)> hook);
  // One frame of the game as every shell and player runs it: the frame hooks, the tick, then the
  // scene runner's frame of dt.
  void frame(float dt);
  // Leaving and coming back (the application's hooks; each only once in a row).
  void toBackground();
  void toForeground();
  bool inBackground() const { return background_; }
  // The exit dialog's "yes": the run ends after this frame, and close saves as leaving the app does.
  void quit();
  bool quitting() const { return quitting_; }
  // In this order: the background hook when not away already and `saveAsLeaving` (closing a window
  // saves like leaving the app) or the player quit, the panels, the scenes, the application object,
  // the simulated platform side.
  void close(bool saveAsLeaving);

 private:
  std::unique_ptr<ke::Application> app_;
  std::function<void(float)> adsDemo_;
  std::vector<std::function<void(float)>> frameHooks_;
  bool background_ = false;
  bool platformInstalled_ = false;
  bool quitting_ = false;
};

// A flag that starts another first scene instead of the game's launch hook. One that plays the
// game sets usesGame: the game's application object is then made as usual (its state exists and
// its background hook saves on the way out - so the launcher must have loaded the saved game
// first). Other launchers run under a plain application object whose hooks only pause.
struct Launcher {
  std::string flag;  // without the dashes
  std::string help;  // one line for --help
  std::function<bool(const ShellOptions&)> launch;
  bool usesGame = false;
};
// Adds a launcher (a second one of a flag replaces the first). Returns true, for static use.
bool registerLauncher(Launcher launcher);
const std::vector<Launcher>& launchers();
// The launcher whose flag is on the command line, or null.
const Launcher* launcherFor(const ShellOptions& o);
// The help lines of the launchers, each flag as declared with its range.
std::string launchersHelp();

// The --tower family (--tower N, --floor F, --hero-level L, --companions L (default 1), --coins
// DIGITS, --summons L, --bot) read into the setup the game starts a tower with (TowerLaunch,
// platform/players, plays it).
TowerPlaySetup towerSetup(const NamedFlags& o);
}  // namespace platform
