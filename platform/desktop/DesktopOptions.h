#pragma once
// The desktop shell's command line, and the registry through which other parts of the program
// add their own first scenes ("--tower N" starts one tower on its own):
//
//   static const bool registered = desktop::registerLauncher(
//       {"tower", "--tower N       play tower N on its own", launchTower});
//
// When the launcher's flag is on the command line, it builds and runs the first scene instead of
// the game's launch hook; the rest of the shell is the same (window, lifecycle, simulated
// platform side). A launcher that plays the game sets usesGame: the game's application object is
// then made as usual (its state exists and its background hook saves on the way out - so the
// launcher must have loaded the saved game first, or the save would be overwritten with a fresh
// state). Other launchers run under a plain application object whose hooks only pause.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "NamedFlags.h"

namespace desktop {

struct Options : platform::NamedFlags {
  Options() : NamedFlags("kestrune") {}
  std::string language;       // --lang ja|en (default from LANG)
  bool tablet = false;        // --tablet
  int width = 0, height = 0;  // --size WxH (0: chosen from the screen)
  std::string dataDir;        // --data-dir DIR (default $XDG_DATA_HOME/kestrune)
  bool mute = false;          // --mute
  bool help = false, version = false;
  std::string exportSave;              // --export-save FILE: the saved game to FILE, then exit
  std::string importSave;              // --import-save FILE: FILE as the saved game, then exit
  std::vector<std::string> resources;  // --resources DIR (repeatable), before the build's folder
};

// Parses argv; on a usage error returns false with `error` set.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usageText();
// "ja" when the LANG-style text names Japanese, else "en".
std::string languageFromLocale(const char* locale);

struct Launcher {
  std::string flag;  // without the dashes
  std::string help;  // one line for --help
  // Runs the first scene; false ends the shell with an error.
  std::function<bool(const Options&)> launch;
  bool usesGame = false;
};
bool registerLauncher(Launcher launcher);
const std::vector<Launcher>& launchers();

}  // namespace desktop
