/*
 * Finds the folder with the game's pictures and texts by trying a fixed list of candidates in
 * order. resourceCandidates() builds the list from the program's own location, the build
 * configuration and the environment, findResourceRoot() takes the first that passes
 * holdsGameResources(), and resourceRoots() puts the result after the command-line folders.
 */
#include "ResourceRoot.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"

#ifndef KESTRUNE_INSTALL_DATADIR
#define KESTRUNE_INSTALL_DATADIR ""
#endif

namespace fs = std::filesystem;

namespace platform {
namespace {

// The folder of the running program, from the kernel rather than argv[0] (a menu or a PATH lookup
// gives no folder at all).
fs::path programFolder() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink() does not terminate the text, so one byte is held back for the line below; failure
  // gives an empty path, which drops both program-relative candidates.
  if (n <= 0) return {};
  buf[n] = '\0';
  return fs::path(buf).parent_path();
}

}  // namespace

std::vector<ResourceCandidate> resourceCandidates() {
  std::vector<ResourceCandidate> out;
  const fs::path here = programFolder();
  if (!here.empty()) {
    // For /opt/k/bin/game, `here` is /opt/k/bin and this gives /opt/k/share/kestrune.
    out.push_back({(here.parent_path() / "share" / "kestrune").string(), "beside the program"});
    out.push_back(
        {(here.parent_path().parent_path() / "resources").string(), "beside the program (build tree)"});
  }
  const std::string prefix = KESTRUNE_INSTALL_DATADIR;
  if (!prefix.empty()) out.push_back({prefix, "install prefix"});
  if (const char* env = std::getenv("KESTRUNE_RESOURCES"); env && *env)
    out.push_back({env, "KESTRUNE_RESOURCES"});
  return out;
}

bool holdsGameResources(const std::string& folder) {
  std::error_code ec;
  // The error_code overloads turn an unreadable folder into false instead of an exception.
  const fs::path root(folder);
  return root.is_absolute() && fs::is_regular_file(root / "hd" / "splash.png", ec) &&
         fs::is_regular_file(root / "Localized_ja", ec);
}

std::string findResourceRoot() {
  const auto candidates = resourceCandidates();
  for (const auto& c : candidates) {
    if (holdsGameResources(c.folder)) {
      ke::log("resources: %s (%s)", c.folder.c_str(), c.why.c_str());
      return c.folder;
    }
  }
  std::string looked;
  for (const auto& c : candidates) looked += (looked.empty() ? "" : ", ") + c.folder;
  ke::log("resources: no folder holds the game's pictures and texts; looked in %s", looked.c_str());
  return "";
}

std::vector<std::string> resourceRoots(const std::vector<std::string>& fromCommandLine) {
  std::vector<std::string> roots = fromCommandLine;
  if (std::string found = findResourceRoot(); !found.empty()) roots.push_back(found);
  return roots;
}

}  // namespace platform
