#pragma once
// Where an installed or built game finds its pictures, sounds and texts. Never the current folder:
// a game started from a menu or another folder must find the same files.
#include <string>
#include <vector>

namespace platform {

struct ResourceCandidate {
  std::string folder;
  std::string why;  // "beside the program", "install prefix", "KESTRUNE_RESOURCES"
};

// In the order they are tried: beside the running program (an installed game keeps them in
// ../share/kestrune, a build tree in ../../resources), then the folder of the prefix the game was
// configured to install to, then the folder named by KESTRUNE_RESOURCES (for development).
std::vector<ResourceCandidate> resourceCandidates();

// True when `folder` holds the game's resources (the generated pictures and the texts).
bool holdsGameResources(const std::string& folder);

// The first candidate that holds the game's resources, or "" (with a log line naming every folder
// looked at) when none does.
std::string findResourceRoot();

// The folders a shell searches: the ones given on its command line, then the found root.
std::vector<std::string> resourceRoots(const std::vector<std::string>& fromCommandLine);

}  // namespace platform
