/*
 * Collects the textures of a flip-book in playing order. The factories set the delay first and
 * then append frames one by one, and a picture that fails to load leaves no gap, so the frame
 * count and duration can be smaller than the number of names given.
 */
#include "engine/scene/FrameAnimation.h"

#include <cstdio>

#include "engine/backend/TextureCache.h"
#include "engine/base/Log.h"

namespace ke {

FrameAnimation* FrameAnimation::create(float delayPerFrame) {
  FrameAnimation* a = makeAutoreleased<FrameAnimation>();
  if (a) a->setDelayPerFrame(delayPerFrame);
  return a;
}

FrameAnimation* FrameAnimation::create(const std::vector<std::string>& picturePaths, float delayPerFrame) {
  FrameAnimation* a = create(delayPerFrame);
  if (!a) return nullptr;
  for (const auto& p : picturePaths) a->addFrame(p);
  return a;
}

FrameAnimation* FrameAnimation::createWithFormat(const std::string& format, int first, int last,
                                                 float delayPerFrame) {
  FrameAnimation* a = create(delayPerFrame);
  if (!a) return nullptr;
  // Both ends count: 0 to 2 makes three frames, and a last below first makes none.
  for (int i = first; i <= last; ++i) {
    char name[512];
    // The format must consume exactly one int; a name over 511 characters is cut.
    std::snprintf(name, sizeof name, format.c_str(), i);
    a->addFrame(name);
  }
  return a;
}

bool FrameAnimation::addFrame(const std::string& picturePath) {
  Texture* t = ke::context().textures().load(picturePath);
  if (!t) return false;  // the cache logged it
  frames_.push_back({RefPtr<Texture>(t), Rect(), picturePath});
  return true;
}

void FrameAnimation::addFrame(Texture* texture, const Rect& texels) {
  if (!texture) {
    log("FrameAnimation: null texture frame ignored");
    return;
  }
  frames_.push_back({RefPtr<Texture>(texture), texels, texture->sourcePath()});
}

}  // namespace ke
