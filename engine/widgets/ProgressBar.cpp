/*
 * Draws a rectangle cut out of a sprite's texture. The setters keep percentage, mid-point and rate
 * in range, shownFraction turns them into a span for each axis, and draw maps those fractions to
 * texels and to the bar's own units. The sprite serves as a source of picture, colour, opacity and
 * filter; it is not added as a child, so its own position has no effect.
 */
#include "engine/widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/Renderer.h"

namespace ke {

ProgressBar* ProgressBar::create(Sprite* sprite) {
  auto* bar = new (std::nothrow) ProgressBar();
  if (!bar || !bar->init()) {
    delete bar;
    return nullptr;
  }
  bar->setSprite(sprite);
  bar->autorelease();
  return bar;
}

ProgressBar* ProgressBar::create(const std::string& picturePath) {
  return create(Sprite::create(picturePath));
}

bool ProgressBar::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
  sprite_ = sprite;
  // The size is taken once, here, while texture, colour and filter are read at each draw.
  setContentSize(sprite ? sprite->contentSize() : Size());
}

void ProgressBar::setPercentage(float percent) {
  // NaN is tested first because its comparisons are all false, so clamp would hand it back
  // unchanged.
  percent_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void ProgressBar::setMidpoint(Vec2 midpoint) {
  mid_ = {std::isnan(midpoint.x) ? 0.5f : std::clamp(midpoint.x, 0.0f, 1.0f),
          std::isnan(midpoint.y) ? 0.5f : std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressBar::setBarChangeRate(Vec2 rate) {
  rate_ = {std::isnan(rate.x) ? 1.0f : std::clamp(rate.x, 0.0f, 1.0f),
           std::isnan(rate.y) ? 1.0f : std::clamp(rate.y, 0.0f, 1.0f)};
}

namespace {
// The shown span on one axis: its length grows with the percentage at the axis' rate, centred on the
// mid-point, then slid back inside [0, 1].
void span(float mid, float rate, float fraction, float& lo, float& hi) {
  // With rate 1 and fraction 0.25 the length is 0.25; with rate 0.5 and fraction 0.5 it is 0.75.
  // Around mid-point 0 the first case starts as -0.125 to 0.125 and slides to 0 to 0.25.
  float length = (1.0f - rate) + rate * fraction;
  lo = mid - length * 0.5f;
  hi = mid + length * 0.5f;
  if (lo < 0) {
    hi -= lo;
    lo = 0;
  }
  if (hi > 1) {
    lo -= hi - 1;
    hi = 1;
  }
  // The length is at most 1, so this only catches a rounding error left by the slide above.
  lo = std::max(lo, 0.0f);
}
}  // namespace

Rect ProgressBar::shownFraction() const {
  float f = percent_ / 100.0f;
  float x0, x1, y0, y1;
  span(mid_.x, rate_.x, f, x0, x1);
  span(mid_.y, rate_.y, f, y0, y1);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressBar::draw(Renderer& renderer, const Affine& world, const DrawTint& tint) {
  if (!sprite_ || !sprite_->texture()) return;
  Size size = contentSize();
  Rect shown = shownFraction();
  if (shown.size.width <= 0 || shown.size.height <= 0 || size.empty()) return;
  Texture* texture = sprite_->texture();
  Rect texels = sprite_->textureRect();
  // An empty texture rectangle stands for the whole texture.
  if (texels.size.empty())
    texels = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  QuadDraw quad;
  quad.texture = texture;
  // Texels count from the top-left; the shown fraction from the bottom-left.
  quad.source = Rect(texels.origin.x + shown.origin.x * texels.size.width,
                     texels.origin.y + (1.0f - shown.maxY()) * texels.size.height,
                     shown.size.width * texels.size.width, shown.size.height * texels.size.height);
  quad.size = Size(shown.size.width * size.width, shown.size.height * size.height);
  // The offset is applied before the world transform, in the bar's units: a bar 200 wide at 25 %,
  // mid-point x 1 and rate x 1, draws a quad 50 wide, shifted by 150.
  quad.transform = world * Affine::translation(shown.origin.x * size.width, shown.origin.y * size.height);
  Color3B c = multiply(tint.color, sprite_->color());
  quad.color = Color4B(c, multiplyChannel(tint.opacity, sprite_->opacity()));
  quad.filter = sprite_->filter();
  renderer.drawQuad(quad);
}

}  // namespace ke
