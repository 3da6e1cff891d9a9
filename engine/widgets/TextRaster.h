#pragma once
// Text to pixels without any scene-graph types: the font rule (a resource path, else the CJK face
// the system offers), a cache of open faces, and UTF-8 text laid out line by line into an alpha
// mask with the pixel span of every character, so a label can colour single letters. The glyphs
// come from a text rasterizer (TextRasterizer.h): the null one until a backend is wired in.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/EngineContext.h"
#include "engine/widgets/TextRasterizer.h"

namespace ke {

enum class TextAlign { Left, Center, Right };

// One character of the text, in the order of the UTF-8 string.
struct TextLetter {
  uint32_t codepoint = 0;
  bool hasGlyph = false;  // false for spaces, tabs and line breaks
  int line = 0;
  int x0 = 0, x1 = 0;  // pixel columns [x0, x1) inside the mask
  int y0 = 0, y1 = 0;  // pixel rows [y0, y1) of its line
};

struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;  // width * height coverage values, row 0 at the top
  std::vector<TextLetter> letters;
  int lineHeight = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD one byte at a time, so every byte is accounted for.
std::vector<uint32_t> decodeUtf8(const std::string& text);
// A character with no visible glyph (white space and control characters).
bool isBlankCodepoint(uint32_t cp);

class FontLibrary {
 public:
  // The face to use for a font path: the resource file when one stands there, else the rasterizer's
  // fallback (with SDL: the preferred CJK face of fontconfig, Noto Sans CJK first). Logs once per
  // path.
  FontFace resolve(const std::string& fontPath);
  // The fallback face alone (cached).
  FontFace fallbackFace();

  // Lays out and rasterises text. Lines split at '\n'; an empty text or a missing font gives an
  // empty mask (width and height 0). pointSize is clamped to 1..512.
  TextMask rasterize(const std::string& fontPath, int pointSize, const std::string& utf8,
                     TextAlign align = TextAlign::Left);
  // The same layout - size, line height, letters - without the pixels (alpha stays empty): what a
  // label needs until it is drawn.
  TextMask layout(const std::string& fontPath, int pointSize, const std::string& utf8,
                  TextAlign align = TextAlign::Left);

  // Height of one line of the face at that size (0 when no font can be opened).
  int lineHeight(const std::string& fontPath, int pointSize);

  // Closes every cached face (tests, shutdown).
  void clear();
  // Draws with another rasterizer from now on (every cached face is closed first).
  void setRasterizer(std::unique_ptr<TextRasterizer> rasterizer);
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

 private:
  RasterFont* open(const std::string& fontPath, int pointSize);
  TextMask lay(RasterFont* font, const std::string& utf8, TextAlign align, bool withPixels);

  struct Entry {
    std::string key;
    RasterFont* font;
  };
  std::unique_ptr<TextRasterizer> rasterizer_;
  std::vector<Entry> fonts_;
  // Layouts without pixels by open font, alignment and text.
  static constexpr size_t kMaxLayouts = 4096;
  std::unordered_map<std::string, TextMask> layouts_;
  std::vector<std::string> broken_;  // font files that stand at a path but do not open
  std::vector<std::string> logged_;  // paths whose fallback was logged
  FontFace fallback_;
  bool fallbackSearched_ = false;
};

}  // namespace ke
