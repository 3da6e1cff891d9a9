#pragma once
// Text drawn by the browser: each glyph filled on a 2-D canvas. The face is a font file of the
// resources, which the browser reads as a web font: the game's own, kFontFile, is the desktop's
// CJK face cut to the characters the game's texts use (scripts/web-font). The layout follows the
// desktop's rasteriser: a line is as high as the face's ascent plus descent and its baseline at the
// ascent, both rounded up, each advance is rounded to a whole pixel and the face's pair kerning is
// added, so a label takes the same room as on the desktop within a pixel.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets/TextRasterizer.h"

namespace ke {

class WebTextRasterizer : public TextRasterizer {
 public:
  // The game's web font, a resource path.
  static constexpr const char* kFontFile = "fonts/kestrune-text.woff2";
  // The face that stands for the browser's own sans-serif when the resources hold no font.
  static constexpr const char* kBrowserFace = "browser:sans-serif";

  WebTextRasterizer();
  ~WebTextRasterizer() override;

  FontFace fallbackFace() override;
  RasterFont* open(const FontFace& face, int pointSize, std::string& error) override;
  void close(RasterFont* font) override;
  int height(RasterFont* font) override;
  int lineSkip(RasterFont* font) override;
  int lineWidth(RasterFont* font, const std::string& utf8) override;
  int advance(RasterFont* font, uint32_t codepoint) override;
  int kerning(RasterFont* font, uint32_t previous, uint32_t codepoint) override;
  bool drawLine(RasterFont* font, const std::string& utf8, std::vector<uint8_t>& alpha, int& width,
                int& height) override;

  // An open face at one size.
  struct Font;

 private:
  // A font file the browser has read, measured in units of its em.
  struct Family {
    int face = 0;                   // WebText.js's number for it
    float ascent = 0, descent = 0;  // units
    std::map<uint32_t, float> advances;
    std::map<std::pair<uint32_t, uint32_t>, float> kerns;
  };
  // The family of a face file, read on first use; null when the browser cannot read it.
  Family* family(const std::string& file, std::string& error);
  float unitsAdvance(Family& family, uint32_t codepoint);
  float unitsKerning(Family& family, uint32_t previous, uint32_t codepoint);
  int pixelAdvance(const Font& font, uint32_t codepoint);
  struct LinePlan {
    std::vector<uint32_t> codepoints;
    std::vector<float> pens;  // where each glyph starts, pixels from the line's left edge
    int width = 0;
  };
  LinePlan plan(const Font& font, const std::string& utf8);

  std::map<std::string, std::unique_ptr<Family>> families_;
  std::vector<std::unique_ptr<Font>> fonts_;
};

}  // namespace ke
