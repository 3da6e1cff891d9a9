#pragma once
// A page address's query as a command line, so the web shell reads the same flags the other shells
// do: "tower=4&lang=ja&tablet" is "--tower 4 --lang ja --tablet". Percent escapes and "+" (a
// space) are decoded; a pair with an empty name is left out. The words are then read by
// parseShellArgs, which refuses what it refuses from any command line.
#include <string>
#include <vector>

namespace platform {

std::vector<std::string> queryToArgs(const std::string& query);

}  // namespace platform
