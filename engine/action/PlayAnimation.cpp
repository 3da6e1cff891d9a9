/*
 * Plays an animation by swapping the texture and texel rectangle of a sprite. start() finds the
 * sprite and remembers its picture, update() turns progress into a frame index, and stop() puts
 * the old picture back if the animation wants that. Clones and reversed copies refer to the same
 * animation object, and the frame count read in start() must stay valid for its list during the
 * play.
 */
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
  // No frame has index -1, so the first update sets a picture.
  shown_ = -1;
  original_ = nullptr;
  sprite_ = dynamic_cast<Sprite*>(target);
  frameCount_ = static_cast<int>(animation_->frameCount());
  if (sprite_) {
    original_ = sprite_->texture();
    originalTexels_ = sprite_->textureRect();
  }
}

void PlayAnimation::stop() {
  // sprite_ is cleared below, so a repeated stop() restores nothing.
  if (sprite_ && animation_->restoresOriginalFrame()) sprite_->setTexture(original_.get(), originalTexels_);
  original_ = nullptr;
  sprite_ = nullptr;
  IntervalAction::stop();
}

void PlayAnimation::update(float t) {
  if (!sprite_ || frameCount_ == 0) return;
  const int n = frameCount_;
  // Frame i shows from i/n of the time; the last one stays at the end.
  // (A hair of slack so a frame boundary reached by summed float steps counts as reached.)
  int index = std::clamp(static_cast<int>(t * static_cast<float>(n) + 1e-4f), 0, n - 1);
  // Mirrors the index: of 4 frames, t = 0.5 picks 2 forwards and 1 backwards.
  if (backwards_) index = n - 1 - index;
  if (index == shown_) return;
  shown_ = index;
  const AnimationFrame& frame = animation_->frames()[static_cast<size_t>(index)];
  sprite_->setTexture(frame.texture.get(), frame.texels);
}

}  // namespace ke
