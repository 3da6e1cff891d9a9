#pragma once
// Text through SDL_ttf, with fontconfig for the fallback face. TrueType starts on the first face
// opened.
#include "engine/widgets/TextRasterizer.h"

namespace ke {

class SdlTextRasterizer : public TextRasterizer {
 public:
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

 private:
  bool ttfReady_ = false;
};

}  // namespace ke
