/*
 * Stands in for a real backend by keeping texture sizes without pixels and turning each quad into
 * a record. beginFrame() empties the records and the quad counter, drawQuad() adds to both, and
 * the clip and target state of the moment is copied into each record.
 */
#include "engine/backend/null/NullRenderer.h"

#include "engine/backend/Image.h"
#include "engine/base/Log.h"

namespace ke {
namespace {

// Accepts new pixels without reading them, since only the size and the target flag are kept.
class NullTexture : public Texture {
 public:
  NullTexture(int w, int h, bool target) : Texture(w, h, target) {}
  bool updatePixels(const void*) override { return true; }
};

}  // namespace

NullRenderer::NullRenderer(int outputWidth, int outputHeight) : width_(outputWidth), height_(outputHeight) {}

void NullRenderer::setOutputSize(int width, int height) {
  width_ = width;
  height_ = height;
}

RefPtr<Texture> NullRenderer::createTexture(int width, int height, const void*) {
  if (!textureSizeOk(width, height)) return nullptr;
  RefPtr<Texture> t(new NullTexture(width, height, false));
  t->release();  // the RefPtr holds the only reference
  return t;
}

RefPtr<Texture> NullRenderer::loadTexture(const std::string& absolutePath) {
  int w = 0, h = 0;
  // The size comes from the context's picture codec, so with the null codec each file load gives
  // null.
  if (!readImageSize(absolutePath, w, h) || w <= 0 || h <= 0) return nullptr;
  RefPtr<Texture> t(new NullTexture(w, h, false));
  t->release();
  return t;
}

RefPtr<Texture> NullRenderer::createTarget(int width, int height) {
  if (!textureSizeOk(width, height)) return nullptr;
  RefPtr<Texture> t(new NullTexture(width, height, true));
  t->release();
  return t;
}

void NullRenderer::beginFrame(Color4B) {
  records_.clear();
  resetQuadCount();
}

void NullRenderer::endFrame() { ++frames_; }

bool NullRenderer::readOutput(std::vector<uint8_t>&, int&, int&) { return false; }

bool NullRenderer::readTexture(Texture*, std::vector<uint8_t>&) { return false; }

// Binding succeeds for any target, and the clear colour is ignored; the flag kept here marks later
// records.
bool NullRenderer::bindTarget(Texture* target, const Color4B*) {
  intoTarget_ = target != nullptr;
  return true;
}

void NullRenderer::drawQuad(const QuadDraw& quad) {
  countQuad();
  DrawRecord r;
  if (quad.texture) {
    r.texture = quad.texture->sourcePath();
    // Textures without a path get a marker, which keeps them apart from solid quads, whose name
    // stays empty.
    if (r.texture.empty()) r.texture = quad.texture->isTarget() ? "#target" : "#pixels";
  }
  // A plain pointer that does not keep the texture alive, so it may dangle once the texture is
  // released.
  r.textureObject = quad.texture;
  const Size s = quad.size;
  // A 10x20 quad moved by (5, 5) records (5, 5), (15, 5), (15, 25) and (5, 25).
  r.corners[0] = quad.transform.apply({0, 0});
  r.corners[1] = quad.transform.apply({s.width, 0});
  r.corners[2] = quad.transform.apply({s.width, s.height});
  r.corners[3] = quad.transform.apply({0, s.height});
  r.size = s;
  r.source = quad.source;
  r.color = quad.color;
  r.filter = quad.filter;
  r.clipped = hasClip();
  r.clip = currentClip();
  r.intoTarget = intoTarget_;
  records_.push_back(r);
}

}  // namespace ke
