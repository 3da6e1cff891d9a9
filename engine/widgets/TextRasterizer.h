#pragma once
// What a font backend does for the FontLibrary: find the system's fallback face, open a face at a
// size, measure glyphs and draw one line of text as coverage values. The SDL one (SDL_ttf and
// fontconfig) is in engine/backend/sdl2; the null twin here finds and opens nothing, so every text
// is an empty mask. The FontLibrary keeps the font rule, the cache and the layout.
#include <cstdint>
#include <string>
#include <vector>

namespace ke {

// A font file and the face inside it (collections such as .ttc hold several faces).
struct FontFace {
  std::string file;
  long index = 0;
  bool valid() const { return !file.empty(); }
};

// An open face at one size; what it is belongs to the backend.
class RasterFont;

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // The face the system offers for Chinese and Japanese text (a pan-CJK face first); none when
  // there is no such face or no way to ask.
  virtual FontFace fallbackFace() = 0;
  // Opens a face at a point size; null, with the reason in `error`, when it is not a font (an
  // empty reason: nothing to report, as with the null twin).
  virtual RasterFont* open(const FontFace& face, int pointSize, std::string& error) = 0;
  virtual void close(RasterFont* font) = 0;
  // Height of a line, and the distance from one line's top to the next (at least the height).
  virtual int height(RasterFont* font) = 0;
  virtual int lineSkip(RasterFont* font) = 0;
  // Width of one line of UTF-8 text as it is drawn; 0 when it cannot be measured.
  virtual int lineWidth(RasterFont* font, const std::string& utf8) = 0;
  // The pen advance of one character (0 when the face has none) and the kerning before it.
  virtual int advance(RasterFont* font, uint32_t codepoint) = 0;
  virtual int kerning(RasterFont* font, uint32_t previous, uint32_t codepoint) = 0;
  // Draws one line: width x height coverage values, row 0 at the top. False when it cannot.
  virtual bool drawLine(RasterFont* font, const std::string& utf8, std::vector<uint8_t>& alpha, int& width,
                        int& height) = 0;
};

class NullTextRasterizer : public TextRasterizer {
 public:
  FontFace fallbackFace() override { return {}; }
  RasterFont* open(const FontFace&, int, std::string& error) override {
    error.clear();
    return nullptr;
  }
  void close(RasterFont*) override {}
  int height(RasterFont*) override { return 0; }
  int lineSkip(RasterFont*) override { return 0; }
  int lineWidth(RasterFont*, const std::string&) override { return 0; }
  int advance(RasterFont*, uint32_t) override { return 0; }
  int kerning(RasterFont*, uint32_t, uint32_t) override { return 0; }
  bool drawLine(RasterFont*, const std::string&, std::vector<uint8_t>&, int&, int&) override { return false; }
};

}  // namespace ke
