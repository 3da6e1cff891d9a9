#include "engine/action/PlayAnimation.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/scene/Sprite.h"

namespace ke {

PlayAnimation::PlayAnimation(FrameAnimation* animation, bool backwards)
    : IntervalAction(animation ? animation->duration() : 0), animation_(animation), backwards_(backwards) {}

PlayAnimation* PlayAnimation::create(FrameAnimation* animation) {
  if (!KE_ASSERT(animation, "PlayAnimation: null animation")) return nullptr;
  return autoreleased(new (std::nothrow) PlayAnimation(animation, false));
}

PlayAnimation* PlayAnimation::clone() const {
  return autoreleased(new (std::nothrow) PlayAnimation(animation_.get(), backwards_));
}

PlayAnimation* PlayAnimation::reverse() const {
  return autoreleased(new (std::nothrow) PlayAnimation(animation_.get(), !backwards_));
}

void PlayAnimation::start(Node* target) {
  IntervalAction::start(target);
  shown_ = -1;
  original_ = nullptr;
  if (auto* sprite = dynamic_cast<Sprite*>(target)) {
    original_ = sprite->texture();
    originalTexels_ = sprite->textureRect();
  }
}

void PlayAnimation::stop() {
  if (animation_->restoresOriginalFrame()) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setTexture(original_.get(), originalTexels_);
  }
  original_ = nullptr;
  IntervalAction::stop();
}

void PlayAnimation::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  const auto& frames = animation_->frames();
  if (!sprite || frames.empty()) return;
  const int n = static_cast<int>(frames.size());
  // Frame i shows from i/n of the time; the last one stays at the end.
  // (A hair of slack so a frame boundary reached by summed float steps counts as reached.)
  int index = std::clamp(static_cast<int>(t * static_cast<float>(n) + 1e-4f), 0, n - 1);
  if (backwards_) index = n - 1 - index;
  if (index == shown_) return;
  shown_ = index;
  sprite->setTexture(frames[index].texture.get(), frames[index].texels);
}

}  // namespace ke
