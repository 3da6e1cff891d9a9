#pragma once
// Resource lookup and file access. Resource paths are relative ("Game/hero/walk_0.png") and are
// looked up under each resource root in order: under each search path (first in the edition's own
// folder beside it, then in the search path itself), then in the root itself. Absolute paths are
// used as they are.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/EngineContext.h"

namespace ke {

class Files {
 public:
  // Folders that hold the resources (the build's resource folder, the install folder ...).
  void setResourceRoots(std::vector<std::string> roots);
  const std::vector<std::string>& resourceRoots() const { return roots_; }
  // Sub-folders tried inside every root before the root itself (the game sets {"hd"}).
  void setSearchPaths(std::vector<std::string> paths);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }
  // The edition of the game's texts and lettered pictures ("zh" until a shell sets another): the
  // game picks its text table by it, and a picture that carries letters may have a twin in the
  // edition's own resource folder. The search paths hold the "zh" edition and every picture
  // without letters; another edition's twins stand beside each search path, in
  // "<search path>-<edition>" ("hd-en"), and are tried first. An edition that is not a plain
  // lower-case name has no folder of its own. Set it before the first picture loads: the texture
  // cache keeps what it has loaded.
  void setEdition(std::string edition) { edition_ = std::move(edition); }
  const std::string& edition() const { return edition_; }

  // Full path of a resource, or "" when no file stands at any candidate.
  std::string fullPath(const std::string& path) const;
  bool exists(const std::string& path) const;  // resource path or absolute path
  std::optional<std::vector<uint8_t>> readAll(const std::string& path) const;
  std::optional<std::string> readText(const std::string& path) const;

  // The folder the game may write to; created on first use. Made absolute when it is set (against
  // the working folder of that moment) and ends without a slash.
  void setWritableDir(std::string dir);
  std::string writableDir();

  // Writes through a temporary file and rename, so a reader sees the old or the new file whole.
  bool writeFile(const std::string& absolutePath, const void* data, size_t size);
  bool writeFile(const std::string& absolutePath, const std::string& text) {
    return writeFile(absolutePath, text.data(), text.size());
  }

 private:
  std::vector<std::string> roots_;
  std::vector<std::string> searchPaths_;
  std::string writable_;
  std::string edition_ = "zh";
};

}  // namespace ke
