#include "DataFolderGuard.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/Tuning.h"
#include "engine/base/EngineContext.h"
#include "engine/base/OutsideText.h"
#include "engine/services/SettingsStore.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreName = "settings.sqlite";

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool endsWith(const std::string& s, const char* suffix) {
  const std::string tail(suffix);
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// PREFIX, one to nine digits, SUFFIX: "iconads3.png", "captureScene12.png".
bool isNumbered(const std::string& name, const std::string& prefix, const std::string& suffix) {
  if (name.size() <= prefix.size() + suffix.size() || !startsWith(name, prefix.c_str()) ||
      !endsWith(name, suffix.c_str()))
    return false;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.size() > 9) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string inUseText(const std::string& dir, long holder) {
  return "the data folder " + dir + " is in use by another game" +
         (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) + "; close it first";
}

}  // namespace

bool isGameWrittenFile(const std::string& name) {
  static const char* const kNames[] = {
      kStoreName,
      "settings.sqlite-wal",
      "settings.sqlite-shm",
      "settings.sqlite.lock",
      "notifications.jsonl",
      "houseads.png",
  };
  for (const char* n : kNames)
    if (name == n) return true;
  // The ad pictures and the screenshots of the tower clears.
  return isNumbered(name, "iconads", ".png") || isNumbered(name, "captureScene", ".png");
}

bool storeIsOurs(const char* shell) {
  ke::SettingsStore& store = ke::context().store();
  const std::string dir = fs::path(store.path()).parent_path().string();
  if (store.health() == ke::SettingsStore::Health::InUse) {
    std::fprintf(stderr, "%s: %s\n", shell, inUseText(dir, store.holderPid()).c_str());
    return false;
  }
  std::string why;
  if (!tuningMatches(store, dir, why)) {
    std::fprintf(stderr, "%s: %s\n", shell, why.c_str());
    return false;
  }
  // A game under a tuning of the balance lab marks a fresh store before it writes anything.
  const std::string ours = Tuning::current().changes();
  if (!ours.empty() && !store.contains(Tuning::kStoreMark)) store.setString(Tuning::kStoreMark, ours);
  return true;
}

bool tuningMatches(ke::SettingsStore& store, const std::string& dir, std::string& why) {
  const std::string mark = store.getString(Tuning::kStoreMark, "");
  const std::string ours = Tuning::current().changes();
  if (mark == ours) return true;
  if (!mark.empty()) {
    why = "the data folder " + dir + " holds a game of the balance lab played under the tuning " +
          ke::quoted(mark) + "; the game does not load it";
    return false;
  }
  // Unmarked: a fresh store takes the tuning's mark; one that holds a game played with the
  // game's own values is not played on under a tuning, which would mix the two.
  if (store.keys().empty()) return true;
  why = "the data folder " + dir + " holds a game played with the game's own values, not under the tuning " +
        ke::quoted(ours);
  return false;
}

bool prepareFreshDataFolder(const std::string& dir, std::unique_ptr<ke::SettingsStore::Claim>& claim,
                            std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(dir, ec);
  if (!fs::exists(status) && !fs::create_directories(dir, ec) && ec) {
    error = "the data folder " + dir + " cannot be made (" + ec.message() + ")";
    return false;
  }
  if (!fs::is_directory(fs::status(dir, ec))) {
    error = "the data folder " + dir + " is not a folder";
    return false;
  }
  // The lock first, so no game starts in the folder while its files go. A folder refused after
  // that is left as it was found: a lock file made only now goes again.
  const fs::path lockFile = fs::path(dir) / "settings.sqlite.lock";
  const bool lockWasThere = fs::exists(fs::symlink_status(lockFile, ec));
  claim = std::make_unique<ke::SettingsStore::Claim>((fs::path(dir) / kStoreName).string());
  if (claim->heldElsewhere()) {
    error = inUseText(dir, claim->holder()) + "; nothing was removed";
    claim.reset();
    return false;
  }
  auto leaveAsFound = [&] {
    std::error_code ignored;
    if (!lockWasThere) fs::remove(lockFile, ignored);
    claim.reset();
  };
  std::vector<fs::path> ours;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isGameWrittenFile(name) || !it->is_regular_file(ec) || it->is_symlink(ec)) {
      leaveAsFound();
      error = "the data folder " + dir;
      error += " holds " + name;
      error += ", which is not part of a saved game; give an empty or new folder (nothing was removed)";
      return false;
    }
    ours.push_back(it->path());
  }
  if (ec) {
    leaveAsFound();
    error = "the data folder " + dir + " cannot be read (" + ec.message() + ")";
    return false;
  }
  for (const fs::path& p : ours) {
    // The lock file stays: removing it would let a game starting now take a lock of its own.
    if (p.filename() == "settings.sqlite.lock") continue;
    if (!fs::remove(p, ec) && ec) {
      claim.reset();
      error = "the data folder " + dir + " cannot be emptied (" + p.filename().string() + ": " +
              ec.message() + ")";
      return false;
    }
  }
  return true;
}

}  // namespace platform
