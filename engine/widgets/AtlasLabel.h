#pragma once
// Text drawn from a strip picture of equal-sized glyphs (digit counters, prices). The strip holds
// consecutive characters starting at `firstChar`, left to right and then row by row. Each character
// takes one glyph cell; the content size is (characters x glyph width, glyph height). Characters the
// strip does not hold leave an empty cell and are logged. The strip is drawn with nearest-pixel
// sampling unless told otherwise.
#include <string>

#include "engine/backend/Texture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace ke {

class AtlasLabel : public Node {
 public:
  // Autoreleased; never null for a missing strip (it then draws nothing but keeps its size).
  static AtlasLabel* create(const std::string& text, const std::string& stripPath, int glyphWidth,
                            int glyphHeight, char firstChar);

  bool init() override;  // anchor (0.5, 0.5)

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  const std::string& stripPath() const { return path_; }
  int glyphWidth() const { return glyphW_; }
  int glyphHeight() const { return glyphH_; }
  char firstChar() const { return first_; }
  // Glyph cells the strip holds (0 when it is missing).
  int glyphCount() const;

  void setFilter(TextureFilter filter) { filter_ = filter; }
  TextureFilter filter() const { return filter_; }

  void draw(Renderer& renderer, const Affine& world, const DrawTint& tint) override;

 private:
  std::string text_;
  std::string path_;
  RefPtr<Texture> strip_;
  int glyphW_ = 0, glyphH_ = 0;
  char first_ = '0';
  TextureFilter filter_ = TextureFilter::Nearest;
};

}  // namespace ke
