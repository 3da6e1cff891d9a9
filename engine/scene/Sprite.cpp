/*
 * Shows one texture, or a rectangle of it, as a node. The picture setters end in setTextureRect,
 * which settles the texels and resets the content size, and draw turns that state into one quad. A
 * sprite without a texture has size zero and draws nothing.
 */
#include "engine/scene/Sprite.h"

#include "engine/backend/Renderer.h"
#include "engine/backend/TextureCache.h"

namespace ke {

Sprite* Sprite::create() { return createNode<Sprite>(); }

Sprite* Sprite::create(const std::string& picturePath) {
  Sprite* sprite = create();
  if (sprite) sprite->setPicture(picturePath);
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& texels) {
  Sprite* sprite = create();
  if (sprite) sprite->setTexture(texture, texels);
  return sprite;
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool Sprite::setPicture(const std::string& picturePath) {
  // The rectangle and the content size are compared too, because either may have been changed
  // since the load; such a sprite is loaded again, which restores both.
  TextureCache& cache = ke::context().textures();
  // Counters set the same picture every frame; when it is on already, whole, nothing changes.
  if (texture_ && loadedRevision_ == cache.revision() && picturePath == path_ &&
      texels_ == Rect(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())) &&
      contentSize() == texels_.size)
    return true;
  path_ = picturePath;
  Texture* texture = cache.load(picturePath);
  setTexture(texture);
  // Must follow setTexture, which resets the revision to 0.
  loadedRevision_ = texture ? cache.revision() : 0;
  return texture != nullptr;
}

void Sprite::setTexture(Texture* texture, const Rect& texels) {
  loadedRevision_ = 0;
  texture_ = texture;
  if (!texture) {
    texels_ = Rect();
    setContentSize(Size());
    return;
  }
  setTextureRect(texels);
}

void Sprite::setTextureRect(const Rect& texels) {
  if (!texture_) {
    texels_ = Rect();
    setContentSize(Size());
    return;
  }
  Rect whole(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
  // No clamping to the texture. With a 64x32 texture, an empty rectangle gives texels (0, 0, 64,
  // 32) and content size 64x32.
  texels_ = texels.size.empty() ? whole : texels;
  setContentSize(texels_.size);
}

void Sprite::draw(Renderer& renderer, const Affine& world, const DrawTint& tint) {
  if (!texture_ || contentSize().empty() || tint.opacity == 0) return;
  QuadDraw quad;
  quad.texture = texture_.get();
  quad.source = texels_;
  // The content size, not the texel size, so a sprite resized after its picture was set is drawn
  // stretched.
  quad.size = contentSize();
  quad.transform = world;
  quad.color = Color4B(tint.color, tint.opacity);
  quad.filter = filter_;
  quad.flipX = flipX_;
  quad.flipY = flipY_;
  renderer.drawQuad(quad);
}

}  // namespace ke
