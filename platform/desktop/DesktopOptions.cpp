/*
 * Hands the desktop's command line to the shared shell parser and frames the shared flag and
 * launcher help with the desktop's own usage text.
 */
#include "DesktopOptions.h"

#include "ShellCore.h"

namespace desktop {

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  // Options adds no fields to ShellOptions, so the shared parser can fill all of `o`.
  return platform::parseShellArgs(argc, argv, o, {}, nullptr, error);
}

std::string usageText() {
  return "usage: kestrune [options]\n"
         "\n"
         "The mouse is the finger; Esc or Backspace is the back key. Saves go to\n"
         "$XDG_DATA_HOME/kestrune (~/.local/share/kestrune) unless --data-dir names another folder.\n"
         "\n"
         "options:\n" +
         platform::commonFlagsHelp() +
         "  --ads-demo          switch every ad kind on over time, shown as the ad service of the\n"
         "                      configuration answers (KESTRUNE_SERVICE_HOST)\n" +
         platform::launchersHelp();
}

}  // namespace desktop
