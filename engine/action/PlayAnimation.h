#pragma once
// Shows the frames of a FrameAnimation on a Sprite, each for the animation's delay (as it was
// when the action was made). On a target that is not a Sprite it only waits.
#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameAnimation.h"

namespace ke {

class Texture;

class PlayAnimation : public IntervalAction {
 public:
  static PlayAnimation* create(FrameAnimation* animation);
  PlayAnimation* clone() const override;
  PlayAnimation* reverse() const override;  // frames in the opposite order
  void start(Node* target) override;
  void stop() override;
  void update(float t) override;
  FrameAnimation* animation() const { return animation_.get(); }

 private:
  PlayAnimation(FrameAnimation* animation, bool backwards);
  RefPtr<FrameAnimation> animation_;
  bool backwards_;
  int shown_ = -1;
  RefPtr<Texture> original_;
  Rect originalTexels_;
};

}  // namespace ke
