#include "engine/widgets/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/Renderer.h"

namespace ke {

namespace {
// Whole points between 1 and 512; anything unusable (NaN, negative) becomes 1.
int wholePoints(float size) {
  // The negated test also catches NaN, for which every comparison is false. Fractions are cut
  // below, so 12.9 gives 12.
  if (!(size >= 1.0f)) return 1;
  if (size > 512.0f) return 512;
  return static_cast<int>(size);
}
}  // namespace

Label* Label::create(const std::string& text, const std::string& fontPath, float pointSize, TextAlign align) {
  auto* label = new (std::nothrow) Label();
  if (!label || !label->init()) {
    delete label;
    return nullptr;
  }
  // The fields are set directly so that the text is laid out once, after all of them are known.
  label->fontPath_ = fontPath;
  label->pointSize_ = wholePoints(pointSize);
  label->align_ = align;
  label->text_ = text;
  label->relayout();
  label->autorelease();
  return label;
}

bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

void Label::relayout() {
  layoutPending_ = true;
  markSizePending();
  sharp_ = TextMask();
  sharpSize_ = 0;
  pixelsDirty_ = true;
}

void Label::layOutNow() const {
  layoutPending_ = false;
  // Once a label's pixels were read (it is drawn), every new text is laid out and rasterised in one
  // go; until then the layout alone is made.
  FontLibrary& fonts = ke::context().fonts();
  mask_ = pixelsRead_ ? fonts.rasterize(fontPath_, pointSize_, text_, align_)
                      : fonts.layout(fontPath_, pointSize_, text_, align_);
  // The same letters at another size, font or alignment keep their colours; a new text (which
  // emptied them) or another count of letters starts in the label's colour.
  if (letterColors_.size() != mask_.letters.size()) letterColors_.assign(mask_.letters.size(), -1);
}

void Label::measure() {
  if (layoutPending_) layOutNow();
  setContentSize(Size(static_cast<float>(mask_.width), static_cast<float>(mask_.height)));
}

const TextMask& Label::laidOut() const {
  // Reading the size lays the text out and sets the size with it; a size set by hand since the last
  // change of text keeps, and only the letters are laid out.
  if (sizePending()) contentSize();
  if (layoutPending_) layOutNow();
  return mask_;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  letterColors_.clear();
  relayout();
}

void Label::setFontSize(float pointSize) {
  int size = wholePoints(pointSize);
  if (size == pointSize_) return;
  pointSize_ = size;
  relayout();
}

void Label::setFontPath(const std::string& fontPath) {
  if (fontPath == fontPath_) return;
  fontPath_ = fontPath;
  relayout();
}

void Label::setAlignment(TextAlign align) {
  if (align == align_) return;
  align_ = align;
  relayout();
}

bool Label::hasGlyphAt(int index) const {
  return index >= 0 && index < letterCount() && laidOut().letters[static_cast<size_t>(index)].hasGlyph;
}

bool Label::setLetterColor(int index, Color3B color) {
  if (!hasGlyphAt(index)) return false;
  // Packed as 0xRRGGBB, so (255, 128, 0) is stored as 0xFF8000. A packed colour is never negative
  // and can't be mistaken for -1.
  letterColors_[static_cast<size_t>(index)] = (color.r << 16) | (color.g << 8) | color.b;
  pixelsDirty_ = true;
  return true;
}

Color3B Label::letterColor(int index) const {
  if (index < 0 || index >= letterCount() || letterColors_[static_cast<size_t>(index)] < 0) return color();
  int c = letterColors_[static_cast<size_t>(index)];
  return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

void Label::clearLetterColors() {
  std::fill(letterColors_.begin(), letterColors_.end(), -1);
  pixelsDirty_ = true;
}

void Label::setColor(Color3B color) {
  if (color == this->color()) return;
  // The colour is baked into the texture, so a change needs the pixels composed again.
  Node::setColor(color);
  pixelsDirty_ = true;
}

const TextMask& Label::paintedMask() const {
  laidOut();
  pixelsRead_ = true;
  const size_t pixels = static_cast<size_t>(mask_.width) * mask_.height;
  if (mask_.alpha.size() != pixels) {
    mask_.alpha = ke::context().fonts().rasterize(fontPath_, pointSize_, text_, align_).alpha;
    // The same text laid out the same way; should the fonts have changed meanwhile, nothing
    // reads past the mask.
    if (mask_.alpha.size() != pixels) mask_.alpha.assign(pixels, 0);
  }
  return mask_;
}

std::vector<uint8_t> Label::composePixels(const TextMask& mask) const {
  const int w = mask.width, h = mask.height;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
  Color3B base = color();
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    // Colour is written even where alpha is 0; otherwise linear filtering would mix black into the
    // glyph edges.
    rgba[i * 4 + 0] = base.r;
    rgba[i * 4 + 1] = base.g;
    rgba[i * 4 + 2] = base.b;
    rgba[i * 4 + 3] = mask.alpha[i];
  }
  // Letters with their own colour repaint their own columns of their own line.
  for (size_t li = 0; li < mask.letters.size() && li < letterColors_.size(); ++li) {
    if (letterColors_[li] < 0) continue;
    const TextLetter& l = mask.letters[li];
    Color3B c = letterColor(static_cast<int>(li));
    // The box is half-open and clipped to the mask, so a letter reaching past the edge can't write
    // outside the buffer.
    for (int y = std::max(0, l.y0); y < std::min(h, l.y1); ++y) {
      for (int x = std::max(0, l.x0); x < std::min(w, l.x1); ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
      }
    }
  }
  return rgba;
}

void Label::visit(Renderer& renderer, const Affine& parentWorld, const DrawTint& parentTint) {
  // Kept for draw, whose own tint argument isn't the one it takes the colour from.
  parentTint_ = parentTint;
  Node::visit(renderer, parentWorld, parentTint);
}

int Label::rasterSizeFor(float pixelsPerUnit) const {
  // Only larger outputs gain from it; steps of a quarter keep window resizes from re-rasterising
  // on every pixel.
  if (!(pixelsPerUnit > 1.05f)) return pointSize_;
  // At 20 points a scale of 1.5 gives 30, 3.3 steps to 3.25 and gives 65, and 1.1 steps back to 1
  // and stays at 20. Scales above 4 count as 4.
  float stepped = std::min(4.0f, std::round(pixelsPerUnit * 4.0f) / 4.0f);
  return std::min(2048, static_cast<int>(std::lround(static_cast<float>(pointSize_) * stepped)));
}

void Label::draw(Renderer& renderer, const Affine& world, const DrawTint& tint) {
  laidOut();
  if (mask_.width <= 0 || mask_.height <= 0) return;
  int size = renderer.inTarget() ? pointSize_ : rasterSizeFor(renderer.designScale());
  const TextMask* mask = &mask_;
  if (size != pointSize_) {
    if (sharpSize_ != size) {
      sharp_ = ke::context().fonts().rasterize(fontPath_, size, text_, align_);
      sharpSize_ = size;
      pixelsDirty_ = true;
    }
    if (sharp_.width > 0 && sharp_.height > 0 && sharp_.letters.size() == mask_.letters.size())
      mask = &sharp_;
  }
  if (mask == &mask_) paintedMask();
  if (!texture_ || textureOwner_ != &renderer || texture_->width() != mask->width ||
      texture_->height() != mask->height) {
    std::vector<uint8_t> px = composePixels(*mask);
    texture_ = renderer.createTexture(mask->width, mask->height, px.data());
    textureOwner_ = &renderer;
    pixelsDirty_ = false;
  } else if (pixelsDirty_) {
    std::vector<uint8_t> px = composePixels(*mask);
    texture_->updatePixels(px.data());
    pixelsDirty_ = false;
  }
  if (!texture_) return;
  QuadDraw quad;
  quad.texture = texture_.get();
  quad.size = contentSize();
  quad.transform = world;
  // The colours are in the pixels already; only what the ancestors cascade tints them.
  quad.color = Color4B(parentTint_.color, tint.opacity);
  quad.filter = TextureFilter::Linear;
  renderer.drawQuad(quad);
}

}  // namespace ke
