/*
 * Maps each path or key to one shared texture and remembers failed paths, so a bad picture is
 * looked up and noted once. put(), remove() and clear() forget failures and move the revision,
 * which tells holders to check their texture again.
 */
#include "engine/backend/TextureCache.h"

#include <atomic>

#include "engine/backend/Renderer.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/MissingResources.h"

namespace ke {

// One counter serves all caches, so two of them never show the same revision.
uint64_t TextureCache::nextRevision() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

Texture* TextureCache::load(const std::string& path) {
  if (path.empty()) {
    log("TextureCache: empty picture path");
    return nullptr;
  }
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second.get();
  if (failed_.count(path)) return nullptr;  // logged the first time

  std::string full = ke::context().files().fullPath(path);
  if (full.empty()) {
    failed_[path] = true;
    ke::context().missingResources().note(path, "picture not found");
    return nullptr;
  }
  RefPtr<Texture> texture = currentRenderer().loadTexture(full);
  if (!texture) {
    failed_[path] = true;
    ke::context().missingResources().note(path, "picture cannot be read");
    return nullptr;
  }
  texture->setSourcePath(path);
  textures_[path] = texture;
  return texture.get();
}

void TextureCache::put(const std::string& key, Texture* texture) {
  if (!texture) return remove(key);
  textures_[key] = texture;
  failed_.erase(key);
  revision_ = nextRevision();
}

Texture* TextureCache::find(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second.get();
}

// Forgetting the failure as well lets the next load() try the file again.
void TextureCache::remove(const std::string& key) {
  textures_.erase(key);
  failed_.erase(key);
  revision_ = nextRevision();
}

void TextureCache::clear() {
  textures_.clear();
  failed_.clear();
  revision_ = nextRevision();
}

}  // namespace ke
