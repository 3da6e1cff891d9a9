#pragma once
// Pictures by resource path, read once and shared. A missing or unreadable picture logs one line
// naming the path, is noted in MissingResources, and gives null (callers show nothing).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/backend/Texture.h"
#include "engine/base/EngineContext.h"
#include "engine/base/RefPtr.h"

namespace ke {

class TextureCache {
 public:
  // Resource path (looked up through ke::Files) or absolute path.
  Texture* load(const std::string& path);
  // A texture made elsewhere (a render target, downloaded picture) under a key.
  void put(const std::string& key, Texture* texture);
  Texture* find(const std::string& key) const;
  void remove(const std::string& key);
  // Drops every texture (the renderer is about to change). Sprites keep theirs alive.
  void clear();
  size_t size() const { return textures_.size(); }
  // Moves whenever a path may come to name another texture (put, remove, clear), so a holder of
  // a loaded texture knows it is still the one its path names. Unique across the caches of a
  // process.
  uint64_t revision() const { return revision_; }

 private:
  std::unordered_map<std::string, RefPtr<Texture>> textures_;
  std::unordered_map<std::string, bool> failed_;  // logged once per path
  uint64_t revision_ = nextRevision();

  static uint64_t nextRevision();
};

}  // namespace ke
