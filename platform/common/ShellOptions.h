#pragma once
// The command line every shell reads the same way. The flags below mean the same in the window,
// the headless shell and any shell to come; a shell adds its own (OwnFlag) and the modes and
// launchers declare theirs (NamedFlags.h). One parser reads them all:
//
//   --lang ja|en      device language (default from LC_ALL, then LANG)
//   --edition zh|en   the edition of the texts (default the config key text.edition, else zh)
//   --tablet          the design height fills the view
//   --size WxH        the view (or window) in pixels, each side 64..8192
//   --data-dir DIR    the game's writable folder (never empty)
//   --mute            no sound
//   --resources DIR   a resource folder tried first (repeatable)
//   --export-save FILE, --import-save FILE   the saved game to or from a file, then exit
//   --version, --help
//
// Every value is given as "--name value" or "--name=value"; a value that looks like the next flag
// ("--lang --tablet") is missing, and an empty one is refused.
#include <functional>
#include <string>
#include <vector>

#include "NamedFlags.h"

namespace platform {

inline constexpr int kSmallestViewSide = 64;
inline constexpr int kLargestViewSide = 8192;

struct ShellOptions : NamedFlags {
  std::string language;       // --lang ja|en ("" until resolveLanguage)
  std::string edition;        // --edition zh|en ("" when not given)
  bool tablet = false;        // --tablet
  int width = 0, height = 0;  // --size WxH (0: the shell's own default)
  std::string dataDir;        // --data-dir DIR ("" when not given: the shell's default)
  bool mute = false;          // --mute
  bool help = false, version = false;
  std::string exportSave;              // --export-save FILE
  std::string importSave;              // --import-save FILE
  std::vector<std::string> resources;  // --resources DIR (repeatable)

  bool transfersSave() const { return !exportSave.empty() || !importSave.empty(); }

 protected:
  using NamedFlags::NamedFlags;
};

// A flag of one shell only ("--frames" of the headless shell). `take` gets the value ("" for a
// switch) and returns false with `error` set when it refuses it.
struct OwnFlag {
  std::string name;  // without the dashes
  bool takesValue = true;
  std::function<bool(const std::string& value, std::string& error)> take;
};

// A bare word on the command line (the headless shell's mode); false with `error` set refuses it.
using PositionalArgument = std::function<bool(const std::string& word, std::string& error)>;

// Reads argv into `o`: the common flags, then `own`, then the declared flags of the modes and
// launchers. False with `error` set (one line naming the flag and what it wants) on the first
// usage error.
bool parseShellArgs(int argc, char** argv, ShellOptions& o, const std::vector<OwnFlag>& own,
                    const PositionalArgument& positional, std::string& error);

// "WxH" with each side in kSmallestViewSide..kLargestViewSide.
bool parseViewSize(const std::string& text, int& width, int& height);

// "ja" when the LANG-style text names Japanese, else "en".
std::string languageFromLocale(const char* locale);
// --lang when given, else the language of LC_ALL, then LANG.
void resolveLanguage(ShellOptions& o);

// The help lines of the common flags, for a shell's --help (after its own lines).
std::string commonFlagsHelp();

}  // namespace platform
