#include "DesktopOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace desktop {

std::string languageFromLocale(const char* locale) {
  if (locale && std::strncmp(locale, "ja", 2) == 0) return "ja";
  return "en";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) -> bool {
      size_t eq = a.find('=');
      if (eq != std::string::npos) {
        into = a.substr(eq + 1);
        return true;
      }
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string name =
        a.rfind("--", 0) == 0
            ? a.substr(2, a.find('=') == std::string::npos ? std::string::npos : a.find('=') - 2)
            : "";
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (name == "lang") {
      if (!value(v)) return false;
      if (v != "ja" && v != "en") {
        error = "--lang wants ja or en";
        return false;
      }
      o.language = v;
    } else if (a == "--tablet") {
      o.tablet = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (name == "size") {
      if (!value(v)) return false;
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size WxH: width and height each from 64 to 8192, e.g. 640x960";
        return false;
      }
      o.width = w;
      o.height = h;
    } else if (name == "data-dir") {
      if (!value(o.dataDir)) return false;
      if (o.dataDir.empty()) {
        error = "--data-dir wants a folder";
        return false;
      }
    } else if (name == "export-save" || name == "import-save") {
      if (!value(name == "export-save" ? o.exportSave : o.importSave)) return false;
      if (!o.exportSave.empty() && !o.importSave.empty()) {
        error = "--export-save and --import-save exclude each other";
        return false;
      }
    } else if (name == "resources") {
      if (!value(v)) return false;
      o.resources.push_back(v);
    } else if (!name.empty()) {
      if (!o.takeExtra(argc, argv, i, error)) return false;
    } else {
      error = "unexpected argument " + a;
      return false;
    }
  }
  return true;
}

std::string usageText() {
  std::string text =
      "usage: kestrune [options]\n"
      "\n"
      "The mouse is the finger; Esc or Backspace is the back key.\n"
      "\n"
      "options:\n"
      "  --lang ja|en      device language (default from LANG)\n"
      "  --tablet          play as on a tablet (the design height fills the window)\n"
      "  --size WxH        window size in pixels (default: the design aspect, scaled to the screen);\n"
      "                    the game keeps the design aspect (2:3, 3:4 with --tablet) in a window\n"
      "                    of any other shape, started so or resized, and leaves bars around it\n"
      "  --data-dir DIR    where the saved game lives (default $XDG_DATA_HOME/kestrune)\n"
      "  --mute            no sound\n"
      "  --resources DIR   a resource folder, tried before the installed one (repeatable)\n"
      "  --export-save FILE  write the saved game to FILE (JSON), then exit\n"
      "  --import-save FILE  replace the saved game with FILE (all or nothing), then exit\n"
      "  --ads-demo        switch every ad kind on over time, shown as the ad service of the\n"
      "                    configuration answers (KESTRUNE_SERVICE_HOST)\n"
      "  --version         the version, then exit\n"
      "  --help            this text\n";
  for (const auto& l : launchers()) {
    // "--tower N   play ...": the flag as declared (with its range), the description aligned.
    std::string description = l.help;
    if (size_t gap = description.find("  "); gap != std::string::npos)
      description = description.substr(description.find_first_not_of(' ', gap));
    const platform::FlagRule* rule = platform::declaredFlag(l.flag);
    text += platform::flagHelpLine(rule ? rule->usage() : "--" + l.flag, description) + "\n";
  }
  return text;
}

namespace {
std::vector<Launcher>& registry() {
  static std::vector<Launcher> all;
  return all;
}
}  // namespace

bool registerLauncher(Launcher launcher) {
  for (auto& l : registry()) {
    if (l.flag == launcher.flag) {
      l = std::move(launcher);
      return true;
    }
  }
  registry().push_back(std::move(launcher));
  return true;
}

const std::vector<Launcher>& launchers() { return registry(); }

}  // namespace desktop
