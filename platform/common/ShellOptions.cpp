/*
 * Turns a shell's command line into ShellOptions. parseShellArgs walks argv once and looks each
 * flag up first among the common flags here, then among the shell's own, and hands anything else
 * to the options' takeExtra. One check for missing, unwanted and empty values serves the common
 * and the own flags before their take function runs. The first error stops the walk with its
 * one-line message, and options read before it stay set. The language is settled separately by
 * resolveLanguage, which leaves a value from --lang alone, so it belongs after the parsing.
 */
#include "ShellOptions.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "StrictNumber.h"
#include "base/TextEdition.h"

namespace platform {

// Splits at the first 'x', so "640x960" gives 640 and 960, while "640X960" has no separator and is
// refused. Both sides are read into locals first: on failure the caller's width and height keep
// their old values.
bool parseViewSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int64_t w = 0, h = 0;
  if (!parseWholeNumber(std::string_view(text).substr(0, x), kSmallestViewSide, kLargestViewSide, w) ||
      !parseWholeNumber(std::string_view(text).substr(x + 1), kSmallestViewSide, kLargestViewSide, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Compares the first two letters, so "ja" and "ja_JP.UTF-8" both give "ja". Null, as getenv
// returns for an unset variable, gives "en".
std::string languageFromLocale(const char* locale) {
  if (locale && std::strncmp(locale, "ja", 2) == 0) return "ja";
  return "en";
}

void resolveLanguage(ShellOptions& o) {
  if (!o.language.empty()) return;
  const char* lang = std::getenv("LC_ALL");
  // A variable that is set but empty counts as unset, so LC_ALL="" still lets LANG decide.
  if (!lang || !*lang) lang = std::getenv("LANG");
  o.language = languageFromLocale(lang);
}

namespace {

// The common flags: each reads its value (if it takes one) into the options.
struct CommonFlag {
  const char* name;
  bool takesValue;
  // Returns false to refuse the value. When it leaves error empty, parseShellArgs writes a general
  // "is refused" line. The switches below return the value of their assignment, which is true.
  bool (*take)(ShellOptions& o, const std::string& value, std::string& error);
};

const std::string kSizeUsage = "--size WxH: width and height each from " + std::to_string(kSmallestViewSide) +
                               " to " + std::to_string(kLargestViewSide) + ", e.g. 640x960";

const CommonFlag kCommonFlags[] = {
    {"help", false, [](ShellOptions& o, const std::string&, std::string&) { return o.help = true; }},
    {"version", false, [](ShellOptions& o, const std::string&, std::string&) { return o.version = true; }},
    {"tablet", false, [](ShellOptions& o, const std::string&, std::string&) { return o.tablet = true; }},
    {"mute", false, [](ShellOptions& o, const std::string&, std::string&) { return o.mute = true; }},
    {"lang", true,
     [](ShellOptions& o, const std::string& v, std::string& error) {
       if (v != "ja" && v != "en") {
         error = "--lang ja|en: \"" + v + "\" is not ja or en";
         return false;
       }
       o.language = v;
       return true;
     }},
    {"edition", true,
     [](ShellOptions& o, const std::string& v, std::string& error) {
       if (!parseEdition(v)) {
         error = "--edition zh|en: \"" + v + "\" is not zh or en";
         return false;
       }
       o.edition = v;
       return true;
     }},
    {"size", true,
     [](ShellOptions& o, const std::string& v, std::string& error) {
       if (parseViewSize(v, o.width, o.height)) return true;
       error = kSizeUsage;
       return false;
     }},
    {"data-dir", true,
     [](ShellOptions& o, const std::string& v, std::string&) {
       o.dataDir = v;
       return true;
     }},
    {"resources", true,
     [](ShellOptions& o, const std::string& v, std::string&) {
       // Appends, so repeated folders keep their command-line order; the other common flags that
       // take a value keep the last one given.
       o.resources.push_back(v);
       return true;
     }},
    {"export-save", true,
     [](ShellOptions& o, const std::string& v, std::string&) {
       o.exportSave = v;
       return true;
     }},
    {"import-save", true,
     [](ShellOptions& o, const std::string& v, std::string&) {
       o.importSave = v;
       return true;
     }},
};

const char* const kValueNames[][2] = {
    {"lang", "ja|en"},    {"edition", "zh|en"},    {"size", "WxH"},         {"data-dir", "DIR"},
    {"resources", "DIR"}, {"export-save", "FILE"}, {"import-save", "FILE"},
};

// The placeholder printed after a flag in error lines, with its leading space. A shell's own flag
// is not in the table and shows as " VALUE".
std::string valueName(const std::string& name) {
  for (const auto& v : kValueNames) {
    if (name == v[0]) return std::string(" ") + v[1];
  }
  return " VALUE";
}

}  // namespace

bool parseShellArgs(int argc, char** argv, ShellOptions& o, const std::vector<OwnFlag>& own,
                    const PositionalArgument& positional, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-h") {
      o.help = true;
      continue;
    }
    // A bare "--" (size 2) and single-dash words other than -h are treated as positional words,
    // not as flags.
    if (a.rfind("--", 0) != 0 || a.size() == 2) {
      if (positional && positional(a, error)) continue;
      if (error.empty()) error = "unexpected argument " + a;
      return false;
    }
    std::string name = a.substr(2);
    std::optional<std::string> value;
    // Splits at the first '=', so a value may contain further ones: "--data-dir=a=b" gives the
    // name "data-dir" and the value "a=b".
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const CommonFlag* common = nullptr;
    for (const auto& c : kCommonFlags) {
      if (name == c.name) common = &c;
    }
    const OwnFlag* mine = nullptr;
    for (const auto& f : own) {
      if (name == f.name) mine = &f;
    }
    if (!common && !mine) {
      // Passes the index i along with argv, as a declared flag may have its value in the next
      // argument.
      if (!o.takeExtra(argc, argv, i, error)) return false;
      continue;
    }
    // A common flag wins over a shell's own flag of the same name.
    const bool takesValue = common ? common->takesValue : mine->takesValue;
    const std::string usage = "--" + name + (takesValue ? valueName(name) : "");
    if (!takesValue) {
      // Here value is set only by the '=' form, so even "--mute=" is refused, although its value
      // is empty.
      if (value) {
        error = usage + " takes no value";
        return false;
      }
      value = "";
    } else if (!value) {
      // As for the declared flags: "--data-dir --mute" lacks its folder.
      if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
        error = usage + ": the value is missing";
        return false;
      }
      // Moves i on to the value, so that the loop does not read it again as an argument of its
      // own.
      value = argv[++i];
    }
    // Covers both forms, "--data-dir=" and "--data-dir" followed by an empty argument. Later code
    // can therefore read an empty string option as "not given".
    if (takesValue && value->empty()) {
      error = usage + ": the value is empty";
      return false;
    }
    if (!(common ? common->take(o, *value, error) : mine->take(*value, error))) {
      if (error.empty()) error = usage + ": \"" + *value + "\" is refused";
      return false;
    }
  }
  // Checked after the loop, because the two flags may come in either order.
  if (!o.exportSave.empty() && !o.importSave.empty()) {
    error = "--export-save and --import-save exclude each other";
    return false;
  }
  return true;
}

std::string commonFlagsHelp() {
  return "  --lang ja|en        device language (default from LC_ALL, then LANG)\n"
         "  --edition zh|en     the edition of the game's texts and lettered pictures (default the\n"
         "                      config key text.edition, else zh; --lang keeps its meaning)\n"
         "  --tablet            play as on a tablet (the design height fills the view)\n"
         "  --size WxH          view size in pixels, each side from 64 to 8192; the game keeps the\n"
         "                      design aspect (2:3, 3:4 with --tablet) and leaves bars around it\n"
         "  --data-dir DIR      the game's writable folder (never empty)\n"
         "  --mute              no sound\n"
         "  --resources DIR     a resource folder, tried before the installed one (repeatable)\n"
         "  --export-save FILE  write the saved game of the data folder to FILE (JSON), then exit\n"
         "  --import-save FILE  replace the data folder's saved game with FILE (all or nothing), then exit;\n"
         "                      the game it replaces is kept in the data folder as\n"
         "                      saved-game-backup-DATE-TIME.json (the newest 3): --import-save that\n"
         "                      file brings it back\n"
         "  --version           the version, then exit\n"
         "  --help              this text\n";
}

}  // namespace platform
