#pragma once
// A bar that shows part of a picture: the percentage (0-100) says how much. The mid-point (fractions
// of the picture) is where the shown part grows from, and the change rate says along which axes it
// grows: mid-point (0, 0.5) with rate (1, 0) fills from the left edge, full height. An axis with rate
// 0 always shows whole; the shown part never leaves the picture.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace ke {

class ProgressBar : public Node {
 public:
  // Autoreleased. The bar takes the sprite's picture and size; a null or empty sprite draws nothing.
  static ProgressBar* create(Sprite* sprite);
  static ProgressBar* create(const std::string& picturePath);

  bool init() override;  // anchor (0.5, 0.5), 0 %, mid-point (0.5, 0.5), rate (1, 1)

  // Clamped to 0-100; not-a-number counts as 0.
  void setPercentage(float percent);
  float percentage() const { return percent_; }
  void setMidpoint(Vec2 midpoint);  // each coordinate clamped to 0-1
  Vec2 midpoint() const { return mid_; }
  void setBarChangeRate(Vec2 rate);  // each coordinate clamped to 0-1
  Vec2 barChangeRate() const { return rate_; }
  void setSprite(Sprite* sprite);
  Sprite* sprite() const { return sprite_.get(); }

  // The part of the picture shown, in fractions of it (origin bottom-left).
  Rect shownFraction() const;

  void draw(Renderer& renderer, const Affine& world, const DrawTint& tint) override;

 private:
  RefPtr<Sprite> sprite_;
  float percent_ = 0;
  Vec2 mid_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
};

}  // namespace ke
