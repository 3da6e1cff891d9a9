#pragma once
// A line (or a few lines) of TrueType text at a point size. One design unit per point; the content
// size is the size of the laid-out text. The font path is a resource path; when no file stands
// there the label falls back to a CJK face found on the system (see FontLibrary).
//
// Letters are the characters of the string (code points, not bytes), counted from 0. Characters
// without a glyph - spaces, tabs, line breaks - keep their index but cannot be coloured. A letter
// given its own colour shows exactly that colour (only the tint cascaded from the ancestors and the
// opacity still apply); the others show the label's colour. A new string clears letter colours.
// On an output with more pixels than design units the text is rasterised at the output's size, so
// it stays sharp; its content size does not change.
#include <string>
#include <vector>

#include "engine/backend/Texture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/widgets/TextRaster.h"

namespace ke {

class Label : public Node {
 public:
  // Autoreleased; never null for a missing font (the label then draws nothing and has size zero).
  static Label* create(const std::string& text, const std::string& fontPath, float pointSize,
                       TextAlign align = TextAlign::Left);

  bool init() override;  // anchor (0.5, 0.5)

  // The same string again changes nothing (letter colours stay).
  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  // Whole points; a fractional size is truncated, kept within 1..512.
  void setFontSize(float pointSize);
  int fontSize() const { return pointSize_; }
  void setFontPath(const std::string& fontPath);
  const std::string& fontPath() const { return fontPath_; }
  // How lines of different widths line up inside the block.
  void setAlignment(TextAlign align);
  TextAlign alignment() const { return align_; }

  // Number of characters of the string (every letter index is below it).
  int letterCount() const { return static_cast<int>(laidOut().letters.size()); }
  // Whether the letter at an index draws something (false for spaces and for indices outside).
  bool hasGlyphAt(int index) const;
  // Colours one letter; false (and nothing changes) when it has no glyph or is out of range.
  bool setLetterColor(int index, Color3B color);
  // The colour a letter shows: its own, else the label's.
  Color3B letterColor(int index) const;
  void clearLetterColors();
  // Height of one line at the current font and size.
  float lineHeight() const { return static_cast<float>(laidOut().lineHeight); }

  void setColor(Color3B color) override;
  void visit(Renderer& renderer, const Affine& parentWorld, const DrawTint& parentTint) override;
  void draw(Renderer& renderer, const Affine& world, const DrawTint& tint) override;

  // The RGBA pixels of the label at its own size (rows top first), for tests and tools.
  std::vector<uint8_t> composePixels() const { return composePixels(paintedMask()); }

 protected:
  void measure() override;

 private:
  // A new text, font, size or alignment: laid out when something first reads the label (its size,
  // its letters, its pixels), so a label nobody looks at costs no font work.
  void relayout();
  // The mask at the label's own size, laid out now if it is not yet.
  const TextMask& laidOut() const;
  void layOutNow() const;
  std::vector<uint8_t> composePixels(const TextMask& mask) const;
  // The mask at the label's own size with its pixels, rasterised on first use.
  const TextMask& paintedMask() const;
  // The point size to rasterise at so the text is sharp on an output of that many pixels per unit.
  int rasterSizeFor(float pixelsPerUnit) const;

  std::string text_;
  std::string fontPath_;
  int pointSize_ = 12;
  TextAlign align_ = TextAlign::Left;
  // At the label's own size: metrics and letters, the pixels only once something reads them (a
  // run that never draws never rasterises its texts).
  mutable TextMask mask_;
  mutable bool layoutPending_ = false;
  TextMask sharp_;  // at the output's pixel size, when that differs
  int sharpSize_ = 0;
  // -1: the label's colour, else 0xRRGGBB; emptied by a new text, matched to the letters by the layout.
  mutable std::vector<int> letterColors_;
  RefPtr<Texture> texture_;
  const Renderer* textureOwner_ = nullptr;
  bool pixelsDirty_ = true;
  mutable bool pixelsRead_ = false;  // the pixels were wanted once: rasterise with every layout
  DrawTint parentTint_;
};

}  // namespace ke
