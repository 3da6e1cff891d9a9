#include "engine/widgets/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace ke {

std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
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

bool isBlankCodepoint(uint32_t cp) {
  return cp <= 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0xA0) || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200B) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000 || cp == 0xFEFF;
}

namespace {

constexpr int kMaxSide = 8192;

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

// Asks fontconfig for the best face matching a pattern such as "Noto Sans CJK JP:weight=bold".
FontFace matchFace(const char* patternText, const char* mustContain) {
  FontFace face;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(patternText));
  if (!pat) return face;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    bool familyOk = true;
    if (mustContain) {
      familyOk = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                 std::string(reinterpret_cast<char*>(family)).find(mustContain) != std::string::npos;
    }
    if (familyOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      face.file = reinterpret_cast<char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return face;
}

}  // namespace

FontLibrary::~FontLibrary() { clear(); }

void FontLibrary::clear() {
  for (auto& e : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(e.font));
  fonts_.clear();
  broken_.clear();
  logged_.clear();
}

FontFace FontLibrary::fallbackFace() {
  if (fallbackSearched_) return fallback_;
  fallbackSearched_ = true;
  if (!FcInit()) {
    log("FontLibrary: fontconfig cannot start; text will not be drawn");
    return fallback_;
  }
  // The game's texts are Chinese and Japanese: a pan-CJK face first, then whatever covers Chinese.
  const std::pair<const char*, const char*> tries[] = {
      {"Noto Sans CJK JP:weight=bold", "Noto Sans CJK"},
      {"Noto Sans CJK SC:weight=bold", "Noto Sans CJK"},
      {"Noto Sans CJK JP", "Noto Sans CJK"},
      {"sans-serif:lang=zh-cn", nullptr},
      {"sans-serif:lang=ja", nullptr},
      {"sans-serif", nullptr},
  };
  for (const auto& [pattern, family] : tries) {
    fallback_ = matchFace(pattern, family);
    if (fallback_.valid()) break;
  }
  if (!fallback_.valid()) log("FontLibrary: fontconfig offers no font; text will not be drawn");
  return fallback_;
}

FontFace FontLibrary::resolve(const std::string& fontPath) {
  // Looked up every time (a few file checks): the resource folders may be set after the first
  // label was made, and a font file may be added later.
  std::string full = fontPath.empty() ? "" : ke::context().files().fullPath(fontPath);
  bool broken = std::find(broken_.begin(), broken_.end(), full) != broken_.end();
  if (!full.empty() && !broken) return FontFace{full, 0};
  FontFace face = fallbackFace();
  if (face.valid() && std::find(logged_.begin(), logged_.end(), fontPath) == logged_.end()) {
    logged_.push_back(fontPath);
    log("FontLibrary: no usable font file at \"%s\", using %s (face %ld)", fontPath.c_str(),
        face.file.c_str(), face.index);
  }
  return face;
}

void* FontLibrary::open(const std::string& fontPath, int pointSize) {
  pointSize = std::clamp(pointSize, 1, 512);
  if (!ttfReady_) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      log("FontLibrary: TrueType start failed: %s", TTF_GetError());
      return nullptr;
    }
    ttfReady_ = true;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    FontFace face = resolve(fontPath);
    if (!face.valid()) return nullptr;
    std::string key = face.file + "#" + std::to_string(face.index) + "@" + std::to_string(pointSize);
    for (const auto& e : fonts_) {
      if (e.key == key) return e.font;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pointSize, face.index);
    if (font) {
      fonts_.push_back({key, font});
      return font;
    }
    // A file that stands at the path but cannot be read as a font: the fallback from now on.
    log("FontLibrary: cannot open font %s: %s", face.file.c_str(), TTF_GetError());
    FontFace fb = fallbackFace();
    if (!fb.valid() || (fb.file == face.file && fb.index == face.index)) return nullptr;
    broken_.push_back(face.file);
  }
  return nullptr;
}

int FontLibrary::lineHeight(const std::string& fontPath, int pointSize) {
  auto* font = static_cast<TTF_Font*>(open(fontPath, pointSize));
  return font ? TTF_FontHeight(font) : 0;
}

TextMask FontLibrary::rasterize(const std::string& fontPath, int pointSize, const std::string& utf8,
                                TextAlign align) {
  TextMask mask;
  std::vector<uint32_t> cps = decodeUtf8(utf8);
  auto* font = static_cast<TTF_Font*>(open(fontPath, pointSize));
  int fontHeight = font ? TTF_FontHeight(font) : 0;
  int skip = font ? std::max(TTF_FontLineSkip(font), fontHeight) : 0;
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
    int full = 0, h = 0;
    std::string whole = encodeUtf8(cps, line.from, line.to);
    if (TTF_SizeUTF8(font, whole.c_str(), &full, &h) != 0) full = 0;
    // Letter spans from glyph advances and kerning (linear in the length), then stretched so the
    // last edge meets the width SDL_ttf really sets the line at.
    uint32_t prev = 0;
    for (size_t k = 1; k <= count; ++k) {
      uint32_t cp = cps[line.from + k - 1];
      int advance = 0;
      if (cp < 0x20 || cp == 0x7F ||
          TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
        advance = 0;
      }
      int kern = prev && advance ? TTF_GetFontKerningSizeGlyphs32(font, prev, cp) : 0;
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
  mask.alpha.assign(static_cast<size_t>(mask.width) * mask.height, 0);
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
    if (!font || line.width == 0 || top >= mask.height) continue;
    std::string text = encodeUtf8(cps, line.from, line.to);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) {
      log("FontLibrary: cannot draw text: %s", TTF_GetError());
      continue;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) continue;
    SDL_LockSurface(rgba);
    int w = std::min(rgba->w, width - offset);
    int h = std::min(rgba->h, mask.height - top);
    for (int y = 0; y < h; ++y) {
      const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
      uint8_t* dst = mask.alpha.data() + static_cast<size_t>(top + y) * width + offset;
      for (int x = 0; x < w; ++x) dst[x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
  }
  return mask;
}

}  // namespace ke
