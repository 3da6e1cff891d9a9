#pragma once
// A picture. Made from a picture file (looked up through ke::Files, shared in the TextureCache),
// a texture, or nothing. Its content size is the picture's (or the sub-rectangle's) size. A
// missing picture logs one line naming the path and leaves an empty sprite of size zero.
#include <string>

#include "engine/backend/Texture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace ke {

class Sprite : public Node {
 public:
  static Sprite* create();                                // empty, size zero
  static Sprite* create(const std::string& picturePath);  // never null for a missing picture
  static Sprite* createWithTexture(Texture* texture, const Rect& texels = Rect());

  bool init() override;  // anchor (0.5, 0.5)
  // Changes the picture; the content size follows. False (empty sprite) when it cannot be read.
  bool setPicture(const std::string& picturePath);
  // `texels` from the texture's top-left; empty = the whole texture.
  void setTexture(Texture* texture, const Rect& texels = Rect());
  Texture* texture() const { return texture_.get(); }
  const std::string& picturePath() const { return path_; }
  void setTextureRect(const Rect& texels);
  Rect textureRect() const { return texels_; }

  void setFilter(TextureFilter filter) { filter_ = filter; }
  TextureFilter filter() const { return filter_; }
  void setFlippedX(bool flip) { flipX_ = flip; }
  void setFlippedY(bool flip) { flipY_ = flip; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }

  void draw(Renderer& renderer, const Affine& world, const DrawTint& tint) override;

 private:
  RefPtr<Texture> texture_;
  Rect texels_;
  std::string path_;
  // The cache's revision when texture_ came from it for path_; 0 once anything else set it.
  uint64_t loadedRevision_ = 0;
  TextureFilter filter_ = TextureFilter::Linear;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace ke
