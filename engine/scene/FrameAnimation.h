#pragma once
// The frames of a flip-book animation and the time each is shown; played on a sprite by the
// PlayAnimation action. A frame whose picture is missing is logged and left out.
#include <string>
#include <vector>

#include "engine/backend/Texture.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace ke {

struct AnimationFrame {
  RefPtr<Texture> texture;
  Rect texels;  // empty = whole texture
  std::string path;
};

class FrameAnimation : public Ref {
 public:
  static FrameAnimation* create(float delayPerFrame = 0.1f);  // autoreleased
  static FrameAnimation* create(const std::vector<std::string>& picturePaths, float delayPerFrame);
  // Frames printf(format, i) for i = first ... last ("Game/char/00_left_%02d.png", 0, 2).
  static FrameAnimation* createWithFormat(const std::string& format, int first, int last,
                                          float delayPerFrame);

  bool addFrame(const std::string& picturePath);  // false when the picture cannot be read
  void addFrame(Texture* texture, const Rect& texels = Rect());
  const std::vector<AnimationFrame>& frames() const { return frames_; }
  size_t frameCount() const { return frames_.size(); }

  void setDelayPerFrame(float seconds) { delay_ = seconds; }
  float delayPerFrame() const { return delay_; }
  float duration() const { return delay_ * static_cast<float>(frames_.size()); }
  // Whether the sprite gets its picture from before back when one playing ends.
  void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
  bool restoresOriginalFrame() const { return restore_; }

 private:
  std::vector<AnimationFrame> frames_;
  float delay_ = 0.1f;
  bool restore_ = false;
};

}  // namespace ke
