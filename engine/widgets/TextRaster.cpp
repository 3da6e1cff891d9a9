#include "engine/widgets/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace ke {

// The lead byte gives the length and each following byte adds six bits: E2 82 AC becomes 0x2,
// 0x82, then 0x20AC. A bad or cut-off sequence yields U+FFFD and skips one byte only, so the bytes
// after it are still read: E2 41 gives U+FFFD and then 'A'.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length check also keeps the loop below from reading past the end of the text.
    if (len == 0 || i + len > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Decides hasGlyph in lay(). A blank character still gets a letter box, with whatever advance the
// font gives it.
bool isBlankCodepoint(uint32_t cp) {
  return cp <= 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0xA0) || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200B) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000 || cp == 0xFEFF;
}

namespace {

// In pixels per side; at one byte per pixel the mask stays within 8192 x 8192 = 67,108,864 bytes.
constexpr int kMaxSide = 8192;

// Encodes the code points in [from, to). The characters dropped here are the ones lay() gives no
// advance, so the drawn text and the letter edges agree. A U+FFFD from bad input goes out as the
// valid bytes EF BF BD.
std::string encodeUtf8(const std::vector<uint32_t>& cps, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) {
    uint32_t c = cps[i];
    if (c < 0x20 || c == 0x7F) continue;  // control characters (a stray \r) take no room
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (c >> 18));
      s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return s;
}

}  // namespace

// Starting with a null rasterizer means the other methods need no check for a missing one.
FontLibrary::FontLibrary() : rasterizer_(std::make_unique<NullTextRasterizer>()) {}

FontLibrary::~FontLibrary() { clear(); }

void FontLibrary::clear() {
  for (auto& e : fonts_) rasterizer_->close(e.font);
  fonts_.clear();
  layouts_.clear();
  broken_.clear();
  logged_.clear();
}

void FontLibrary::setRasterizer(std::unique_ptr<TextRasterizer> rasterizer) {
  // Must come first: the open fonts have to be closed by the rasterizer that opened them. The
  // fallback is reset below because the new rasterizer may offer another.
  clear();
  rasterizer_ = rasterizer ? std::move(rasterizer) : std::make_unique<NullTextRasterizer>();
  fallback_ = FontFace();
  fallbackSearched_ = false;
}

// Asks the rasterizer once and remembers even a failure, so the log line appears once and not for
// every label.
FontFace FontLibrary::fallbackFace() {
  if (fallbackSearched_) return fallback_;
  fallbackSearched_ = true;
  fallback_ = rasterizer_->fallbackFace();
  if (!fallback_.valid()) log("FontLibrary: the system offers no font; text will not be drawn");
  return fallback_;
}

FontFace FontLibrary::resolve(const std::string& fontPath) {
  // Looked up every time (a few file checks): the resource folders may be set after the first
  // label was made, and a font file may be added later.
  std::string full = fontPath.empty() ? "" : ke::context().files().fullPath(fontPath);
  bool broken = std::find(broken_.begin(), broken_.end(), full) != broken_.end();
  if (!full.empty() && !broken) return FontFace{full, 0};
  FontFace face = fallbackFace();
  // Logged once for each path asked for, since this runs for every text laid out.
  if (face.valid() && std::find(logged_.begin(), logged_.end(), fontPath) == logged_.end()) {
    logged_.push_back(fontPath);
    log("FontLibrary: no usable font file at \"%s\", using %s (face %ld)", fontPath.c_str(),
        face.file.c_str(), face.index);
  }
  return face;
}

// The library keeps ownership of the font it returns; null means that no face could be opened.
// Sizes are held to 1 to 512, so a request for 0 shares the entry for 1. Keys look like
// "a.ttf#0@24".
RasterFont* FontLibrary::open(const std::string& fontPath, int pointSize) {
  pointSize = std::clamp(pointSize, 1, 512);
  // Two tries are enough: a file that fails is put in broken_, which makes resolve() give the
  // fallback the second time.
  for (int attempt = 0; attempt < 2; ++attempt) {
    FontFace face = resolve(fontPath);
    if (!face.valid()) return nullptr;
    std::string key = face.file + "#" + std::to_string(face.index) + "@" + std::to_string(pointSize);
    for (const auto& e : fonts_) {
      if (e.key == key) return e.font;
    }
    std::string error;
    if (RasterFont* font = rasterizer_->open(face, pointSize, error)) {
      fonts_.push_back({key, font});
      return font;
    }
    // A file that stands at the path but cannot be read as a font: the fallback from now on.
    if (!error.empty()) log("FontLibrary: cannot open font %s: %s", face.file.c_str(), error.c_str());
    FontFace fb = fallbackFace();
    // When the face that failed is the fallback itself, there is nothing left to try.
    if (!fb.valid() || (fb.file == face.file && fb.index == face.index)) return nullptr;
    broken_.push_back(face.file);
  }
  return nullptr;
}

int FontLibrary::lineHeight(const std::string& fontPath, int pointSize) {
  RasterFont* font = open(fontPath, pointSize);
  return font ? rasterizer_->height(font) : 0;
}

TextMask FontLibrary::rasterize(const std::string& fontPath, int pointSize, const std::string& utf8,
                                TextAlign align) {
  return lay(open(fontPath, pointSize), utf8, align, true);
}

TextMask FontLibrary::layout(const std::string& fontPath, int pointSize, const std::string& utf8,
                             TextAlign align) {
  // A screen lays out many labels of the same few texts (prices, levels, row titles) in the same
  // font: each font, text and alignment is measured once. The fonts stay open until clear(),
  // which forgets the layouts with them.
  RasterFont* font = open(fontPath, pointSize);
  std::string key = std::to_string(reinterpret_cast<uintptr_t>(font));
  key += static_cast<char>(align);
  key += utf8;
  if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
  TextMask mask = lay(font, utf8, align, false);
  if (layouts_.size() >= kMaxLayouts) layouts_.clear();  // texts that keep changing (counters)
  layouts_.emplace(std::move(key), mask);
  return mask;
}

TextMask FontLibrary::lay(RasterFont* font, const std::string& utf8, TextAlign align, bool withPixels) {
  TextMask mask;
  std::vector<uint32_t> cps = decodeUtf8(utf8);
  int fontHeight = font ? rasterizer_->height(font) : 0;
  int skip = font ? std::max(rasterizer_->lineSkip(font), fontHeight) : 0;
  mask.lineHeight = fontHeight;

  // Split into lines of code points; the line break itself belongs to the line it ends.
  struct Line {
    size_t from, to;  // [from, to) without the break
    int width = 0;
    std::vector<int> edges;  // edges[i] = pen x before character from+i; size (to-from)+1
  };
  std::vector<Line> lines;
  size_t start = 0;
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == '\n') {
      lines.push_back(Line{start, i, 0, {}});
      start = i + 1;
    }
  }
  if (cps.empty()) lines.clear();

  for (auto& line : lines) {
    line.edges.assign(line.to - line.from + 1, 0);
    if (!font) continue;
    size_t count = line.to - line.from;
    int full = rasterizer_->lineWidth(font, encodeUtf8(cps, line.from, line.to));
    // Letter spans from glyph advances and kerning (linear in the length), then stretched so the
    // last edge meets the width the rasterizer really sets the line at.
    uint32_t prev = 0;
    for (size_t k = 1; k <= count; ++k) {
      uint32_t cp = cps[line.from + k - 1];
      int advance = cp < 0x20 || cp == 0x7F ? 0 : rasterizer_->advance(font, cp);
      int kern = prev && advance ? rasterizer_->kerning(font, prev, cp) : 0;
      line.edges[k] = line.edges[k - 1] + std::max(0, advance + kern);
      if (advance) prev = cp;
    }
    if (full > 0 && line.edges[count] > 0 && line.edges[count] != full) {
      double stretch = static_cast<double>(full) / line.edges[count];
      for (size_t k = 1; k <= count; ++k) {
        line.edges[k] = static_cast<int>(std::lround(line.edges[k] * stretch));
      }
    }
    line.edges[count] = std::max(full, line.edges[count]);
    line.width = line.edges.back();
  }

  int width = 0;
  for (const auto& line : lines) width = std::max(width, line.width);
  int height = lines.empty() || !font ? 0 : static_cast<int>(lines.size() - 1) * skip + fontHeight;
  // Runaway text (a whole file in one label) is cut at the largest picture a renderer takes.
  if (width > kMaxSide || height > kMaxSide) {
    log("FontLibrary: text of %dx%d pixels cut to %dx%d", width, height, std::min(width, kMaxSide),
        std::min(height, kMaxSide));
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);
  }
  mask.width = width;
  mask.height = font ? height : 0;
  if (withPixels) mask.alpha.assign(static_cast<size_t>(mask.width) * mask.height, 0);
  mask.letters.resize(cps.size());

  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    int offset = align == TextAlign::Left     ? 0
                 : align == TextAlign::Center ? (width - line.width) / 2
                                              : width - line.width;
    offset = std::max(0, offset);  // a line cut at the right edge starts at the left one
    int top = static_cast<int>(li) * skip;
    for (size_t k = 0; k < line.to - line.from; ++k) {
      TextLetter& l = mask.letters[line.from + k];
      l.codepoint = cps[line.from + k];
      l.hasGlyph = font && !isBlankCodepoint(l.codepoint);
      l.line = static_cast<int>(li);
      l.x0 = offset + line.edges[k];
      l.x1 = offset + line.edges[k + 1];
      l.y0 = top;
      l.y1 = top + fontHeight;
    }
    if (line.to < cps.size()) {  // the line break
      TextLetter& l = mask.letters[line.to];
      l.codepoint = '\n';
      l.line = static_cast<int>(li);
      l.x0 = l.x1 = offset + line.width;
      l.y0 = top;
      l.y1 = top + fontHeight;
    }
    if (!withPixels || !font || line.width == 0 || top >= mask.height) continue;
    std::string text = encodeUtf8(cps, line.from, line.to);
    std::vector<uint8_t> drawn;
    int drawnWidth = 0, drawnHeight = 0;
    if (!rasterizer_->drawLine(font, text, drawn, drawnWidth, drawnHeight)) continue;
    int w = std::min(drawnWidth, width - offset);
    int h = std::min(drawnHeight, mask.height - top);
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = drawn.data() + static_cast<size_t>(y) * drawnWidth;
      uint8_t* dst = mask.alpha.data() + static_cast<size_t>(top + y) * width + offset;
      std::copy(row, row + w, dst);
    }
  }
  return mask;
}

}  // namespace ke
