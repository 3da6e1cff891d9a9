#pragma once
// The desktop shell's command line: the common flags of every shell (ShellOptions.h) and the
// declared flags of the launchers (--tower N, --demo, --shell-check, --ads-demo); the desktop has
// none of its own.
#include <string>

#include "ShellOptions.h"

namespace desktop {

struct Options : platform::ShellOptions {
  Options() : ShellOptions("kestrune") {}
};

// Parses argv; on a usage error returns false with `error` set.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usageText();

}  // namespace desktop
