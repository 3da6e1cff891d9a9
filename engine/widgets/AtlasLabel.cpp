/*
 * Draws text as one textured quad per byte, cut from a strip by the byte's distance from the first
 * character. The cell size, first character and strip must be in place before setString runs, as
 * create does, because it sizes the node and checks the characters against them; draw repeats the
 * same index sum each frame.
 */
#include "engine/widgets/AtlasLabel.h"

#include <algorithm>

#include "engine/backend/Renderer.h"
#include "engine/backend/TextureCache.h"
#include "engine/base/Log.h"

namespace ke {

AtlasLabel* AtlasLabel::create(const std::string& text, const std::string& stripPath, int glyphWidth,
                               int glyphHeight, char firstChar) {
  auto* label = new (std::nothrow) AtlasLabel();
  if (!label || !label->init()) {
    delete label;
    return nullptr;
  }
  if (glyphWidth <= 0 || glyphHeight <= 0) {
    log("AtlasLabel: glyph size %dx%d for %s is not usable; nothing is drawn", glyphWidth, glyphHeight,
        stripPath.c_str());
  }
  // A negative size becomes 0, which glyphCount and draw test before they divide by it.
  label->glyphW_ = std::max(0, glyphWidth);
  label->glyphH_ = std::max(0, glyphHeight);
  label->first_ = firstChar;
  label->path_ = stripPath;
  label->strip_ = ke::context().textures().load(stripPath);
  label->text_.clear();
  label->setString(text);
  label->autorelease();
  return label;
}

bool AtlasLabel::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

int AtlasLabel::glyphCount() const {
  if (!strip_ || glyphW_ <= 0 || glyphH_ <= 0) return 0;
  // Whole cells only: a 105x32 strip of 10x16 glyphs holds 10 x 2 = 20, the last 5 columns unused.
  return (strip_->width() / glyphW_) * (strip_->height() / glyphH_);
}

void AtlasLabel::setString(const std::string& text) {
  if (text == text_ && !contentSize().empty()) return;  // counters set the same text every frame
  text_ = text;
  setContentSize(
      Size(static_cast<float>(glyphW_) * static_cast<float>(text_.size()), static_cast<float>(glyphH_)));
  if (!strip_) return;
  int count = glyphCount();
  for (char c : text_) {
    int index = static_cast<unsigned char>(c) - static_cast<unsigned char>(first_);
    if (index < 0 || index >= count) {
      log("AtlasLabel: character '%c' is not in %s; its place stays empty", c, path_.c_str());
      // One line per new text is enough, so only the first missing character is logged.
      break;
    }
  }
}

void AtlasLabel::draw(Renderer& renderer, const Affine& world, const DrawTint& tint) {
  if (!strip_ || glyphW_ <= 0 || glyphH_ <= 0) return;
  int perRow = strip_->width() / glyphW_;
  int count = glyphCount();
  if (perRow <= 0 || count <= 0) return;
  QuadDraw quad;
  quad.texture = strip_.get();
  quad.size = Size(static_cast<float>(glyphW_), static_cast<float>(glyphH_));
  quad.color = Color4B(tint.color, tint.opacity);
  quad.filter = filter_;
  for (size_t i = 0; i < text_.size(); ++i) {
    int index = static_cast<unsigned char>(text_[i]) - static_cast<unsigned char>(first_);
    if (index < 0 || index >= count) continue;
    // With 10 cells per row of 10x16 glyphs, index 13 is column 3, row 1, cut from (30, 16).
    const int column = index % perRow, row = index / perRow;
    quad.source = Rect(static_cast<float>(column * glyphW_), static_cast<float>(row * glyphH_),
                       static_cast<float>(glyphW_), static_cast<float>(glyphH_));
    // Placed by the position in the text, not by quads drawn, so a skipped character keeps its
    // gap.
    quad.transform = world * Affine::translation(static_cast<float>(i) * glyphW_, 0);
    renderer.drawQuad(quad);
  }
}

}  // namespace ke
