#pragma once
// Shows the frames of a FrameAnimation on a Sprite, each for the animation's delay (as it was
// when the action was made), over the frames it has when the play starts. On a target that is
// not a Sprite it only waits.
#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameAnimation.h"

namespace ke {

class Sprite;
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
  // Found once at the start: thousands of these run at once in a battle, and a step that shows
  // the same frame as the last one then touches nothing but this action.
  Sprite* sprite_ = nullptr;
  int frameCount_ = 0;
  RefPtr<Texture> original_;
  Rect originalTexels_;
};

}  // namespace ke
