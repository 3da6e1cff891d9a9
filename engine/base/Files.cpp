/*
 * Turns resource paths into full paths on disk, reads whole files, and writes files into a folder
 * it picks and creates. Reading goes through fullPath, so exists, readAll and readText agree on
 * which file a path means. The roots, search paths and edition set beforehand steer that lookup,
 * and nothing is cached, so a change takes effect at the next call. Writing skips the lookup and
 * takes its path as given.
 */
#include "engine/base/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace ke {
namespace {

// The edition the search paths themselves hold.
constexpr const char* kSharedEdition = "zh";

}  // namespace

void Files::setResourceRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
void Files::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }

std::string Files::fullPath(const std::string& path) const {
  if (path.empty()) return "";
  // With an error code is_regular_file does not throw: a candidate that cannot be examined counts
  // as absent and the search goes on.
  std::error_code ec;
  if (path.front() == '/') return fs::is_regular_file(path, ec) ? path : "";
  // The edition's name becomes part of a folder's name: only a plain one does.
  const bool ownFolder =
      edition_ != kSharedEdition && !edition_.empty() && edition_.size() <= 8 &&
      std::all_of(edition_.begin(), edition_.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  for (const auto& root : roots_) {
    for (const auto& sub : searchPaths_) {
      if (ownFolder) {
        // With root "/res", sub "hd" and edition "en", "a.png" is tried as /res/hd-en/a.png,
        // /res/hd/a.png, then /res/a.png. Root order outranks edition: a plain picture in the
        // first root wins over a twin in the second.
        fs::path p = fs::path(root) / (sub + "-" + edition_) / path;
        if (fs::is_regular_file(p, ec)) return p.string();
      }
      fs::path p = fs::path(root) / sub / path;
      if (fs::is_regular_file(p, ec)) return p.string();
    }
    fs::path p = fs::path(root) / path;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

bool Files::exists(const std::string& path) const { return !fullPath(path).empty(); }

std::optional<std::vector<uint8_t>> Files::readAll(const std::string& path) const {
  std::string full = fullPath(path);
  // Nullopt means not found or not opened; an empty file gives an empty vector instead.
  if (full.empty()) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> Files::readText(const std::string& path) const {
  auto bytes = readAll(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

namespace {

// The folder as an absolute path without a trailing slash. Files in the writable folder are
// reached by their full path, and a relative path would be looked up among the resources instead.
std::string absoluteFolder(std::string dir) {
  // An empty name stays empty, which makes writableDir choose the default folder.
  if (!dir.empty() && dir.front() != '/') {
    std::error_code ec;
    fs::path whole = fs::absolute(dir, ec);
    if (ec)
      log("Files: cannot make the folder %s absolute: %s", dir.c_str(), ec.message().c_str());
    else
      dir = whole.lexically_normal().string();
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

void Files::setWritableDir(std::string dir) { writable_ = absoluteFolder(std::move(dir)); }

std::string Files::writableDir() {
  if (writable_.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) {
      writable_ = std::string(xdg) + "/kestrune";
    } else if (home && *home) {
      writable_ = std::string(home) + "/.local/share/kestrune";
    } else {
      writable_ = (fs::temp_directory_path() / "kestrune").string();
    }
    writable_ = absoluteFolder(writable_);
  }
  std::error_code ec;
  // Runs on every call, so a folder deleted meanwhile comes back. A failure is only logged and the
  // path is still returned.
  fs::create_directories(writable_, ec);
  if (ec) log("Files: cannot create writable folder %s: %s", writable_.c_str(), ec.message().c_str());
  return writable_;
}

bool Files::writeFile(const std::string& absolutePath, const void* data, size_t size) {
  std::error_code ec;
  fs::path target(absolutePath);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The temporary file sits beside the target because rename cannot cross file systems; the
  // process id keeps two processes apart.
  std::string tmp = absolutePath + ".tmp." + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log("Files: cannot write %s", absolutePath.c_str());
    return false;
  }
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      ok = false;
      break;
    }
    // write may take only part: of 10000 bytes it may accept 4096, leaving 5904 for the next
    // round.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) ok = false;
  ::close(fd);
  if (ok && std::rename(tmp.c_str(), absolutePath.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(tmp.c_str());
    log("Files: cannot write %s", absolutePath.c_str());
  }
  return ok;
}

}  // namespace ke
