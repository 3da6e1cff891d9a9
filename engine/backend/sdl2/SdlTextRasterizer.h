#pragma once
// Text through SDL_ttf, with fontconfig for the fallback face. TrueType starts on the first face
// opened. A font file is mapped into memory once and shared by its faces at every size: measuring
// a text reads the glyphs' metrics again each time, which from an open file costs a seek and a
// read for every glyph (a large CJK face is read all over).
#include <cstddef>
#include <map>
#include <string>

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
  // The bytes of a font file, unmapped when its last face closes (the font library closes every
  // face before it lets the rasterizer go).
  struct Mapped {
    const void* data = nullptr;
    size_t size = 0;
    int faces = 0;  // open faces reading it
  };
  // The file's bytes (mapped on first use), or null when it cannot be mapped.
  const Mapped* map(const std::string& file);
  void unmap(const std::string& file);

  bool ttfReady_ = false;
  std::map<std::string, Mapped> mapped_;           // by file
  std::map<const RasterFont*, std::string> from_;  // the mapped file of each face opened from one
};

}  // namespace ke
