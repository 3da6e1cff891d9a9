#include "engine/backend/web/WebTextRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/widgets/TextRaster.h"

// WebText.js
extern "C" {
int kestrune_text_open(const char* path);
void kestrune_text_face(int face, int pointSize, float* ascentDescent);
float kestrune_text_measure(int face, int pointSize, const char* utf8);
int kestrune_text_draw(int face, int pointSize, const char* utf8, const float* pens, int count, int baseline,
                       int width, int height, uint8_t* alpha);
}

namespace ke {

struct WebTextRasterizer::Font {
  Family* family = nullptr;
  int pointSize = 0;
  int ascent = 0;  // the baseline, below the line's top
  int height = 0;
};

namespace {

std::string utf8Of(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// The browser measures at this size, where a pixel is a unit of a 1000-unit em (the game's face):
// the face's metrics come back whole, and every size is scaled from them.
constexpr int kUnitsSize = 1000;

// A length in units at a point size, to 1/64 pixel, as the desktop's rasteriser scales it.
long sixtyFourths(float units, int pointSize) {
  return std::lround(static_cast<double>(units) * pointSize * 64 / kUnitsSize);
}
// Up, and to the nearest, whole pixel.
int ceilPixels(long v) { return static_cast<int>((v + 63) >> 6); }
int roundPixels(long v) { return static_cast<int>((v + 32) >> 6); }

// The face's pair kerning is for Latin letters, figures and their punctuation. Between CJK
// characters the browser applies its own punctuation spacing, which the desktop does not.
bool kernable(uint32_t cp) { return cp < 0x2000; }

WebTextRasterizer::Font* fontOf(RasterFont* font) { return reinterpret_cast<WebTextRasterizer::Font*>(font); }

}  // namespace

WebTextRasterizer::WebTextRasterizer() = default;
WebTextRasterizer::~WebTextRasterizer() = default;

FontFace WebTextRasterizer::fallbackFace() {
  std::string file = context().files().fullPath(kFontFile);
  if (file.empty()) {
    log("FontLibrary: no %s in the resources; text uses the browser's sans-serif", kFontFile);
    file = kBrowserFace;
  }
  return FontFace{file, 0};
}

WebTextRasterizer::Family* WebTextRasterizer::family(const std::string& file, std::string& error) {
  auto it = families_.find(file);
  if (it != families_.end()) return it->second.get();
  int face = 0;
  if (file != kBrowserFace) {
    face = kestrune_text_open(file.c_str());
    if (face < 0) {
      error = "the browser cannot read it as a font";
      return nullptr;
    }
  }
  auto f = std::make_unique<Family>();
  f->face = face;
  float metrics[2] = {0, 0};
  kestrune_text_face(face, kUnitsSize, metrics);
  f->ascent = metrics[0];
  f->descent = metrics[1];
  if (!(f->ascent > 0) || !(f->ascent + f->descent > 0)) {
    error = "the browser gives the font no height";
    return nullptr;
  }
  return families_.emplace(file, std::move(f)).first->second.get();
}

RasterFont* WebTextRasterizer::open(const FontFace& face, int pointSize, std::string& error) {
  Family* f = family(face.file, error);
  if (!f) return nullptr;
  auto font = std::make_unique<Font>();
  font->family = f;
  font->pointSize = pointSize;
  font->ascent = ceilPixels(sixtyFourths(f->ascent, pointSize));
  font->height = ceilPixels(sixtyFourths(f->ascent + f->descent, pointSize));
  fonts_.push_back(std::move(font));
  return reinterpret_cast<RasterFont*>(fonts_.back().get());
}

void WebTextRasterizer::close(RasterFont* font) {
  fonts_.erase(
      std::remove_if(fonts_.begin(), fonts_.end(), [font](const auto& f) { return f.get() == fontOf(font); }),
      fonts_.end());
}

int WebTextRasterizer::height(RasterFont* font) { return fontOf(font)->height; }

int WebTextRasterizer::lineSkip(RasterFont* font) { return fontOf(font)->height; }

float WebTextRasterizer::unitsAdvance(Family& family, uint32_t codepoint) {
  auto it = family.advances.find(codepoint);
  if (it != family.advances.end()) return it->second;
  const float a = kestrune_text_measure(family.face, kUnitsSize, utf8Of(codepoint).c_str());
  family.advances.emplace(codepoint, a);
  return a;
}

float WebTextRasterizer::unitsKerning(Family& family, uint32_t previous, uint32_t codepoint) {
  if (!kernable(previous) || !kernable(codepoint)) return 0;
  const auto key = std::make_pair(previous, codepoint);
  auto it = family.kerns.find(key);
  if (it != family.kerns.end()) return it->second;
  const float pair =
      kestrune_text_measure(family.face, kUnitsSize, (utf8Of(previous) + utf8Of(codepoint)).c_str());
  float kern = pair - unitsAdvance(family, previous) - unitsAdvance(family, codepoint);
  if (std::fabs(kern) < 0.5f) kern = 0;  // measuring noise, not a kerning pair
  family.kerns.emplace(key, kern);
  return kern;
}

int WebTextRasterizer::pixelAdvance(const Font& font, uint32_t codepoint) {
  return roundPixels(sixtyFourths(unitsAdvance(*font.family, codepoint), font.pointSize));
}

int WebTextRasterizer::advance(RasterFont* font, uint32_t codepoint) {
  return pixelAdvance(*fontOf(font), codepoint);
}

// Kerning goes into the line's width, over which the layout spreads the letters; asked alone it
// is none, as the desktop reports it for this face.
int WebTextRasterizer::kerning(RasterFont*, uint32_t, uint32_t) { return 0; }

WebTextRasterizer::LinePlan WebTextRasterizer::plan(const Font& font, const std::string& utf8) {
  LinePlan p;
  for (uint32_t cp : decodeUtf8(utf8)) {
    if (cp < 0x20 || cp == 0x7F) continue;
    p.codepoints.push_back(cp);
  }
  // The pen in 1/64 pixels: whole-pixel advances, kerning to the 64th; glyphs stand on whole pixels.
  long pen = 0;
  uint32_t previous = 0;
  for (uint32_t cp : p.codepoints) {
    if (previous) pen += sixtyFourths(unitsKerning(*font.family, previous, cp), font.pointSize);
    p.pens.push_back(static_cast<float>(roundPixels(pen)));
    pen += static_cast<long>(pixelAdvance(font, cp)) * 64;
    previous = cp;
  }
  p.width = std::max(0, roundPixels(pen));
  return p;
}

int WebTextRasterizer::lineWidth(RasterFont* font, const std::string& utf8) {
  return plan(*fontOf(font), utf8).width;
}

bool WebTextRasterizer::drawLine(RasterFont* font, const std::string& utf8, std::vector<uint8_t>& alpha,
                                 int& width, int& height) {
  const Font& f = *fontOf(font);
  LinePlan p = plan(f, utf8);
  width = p.width;
  height = f.height;
  if (width <= 0 || height <= 0) return false;
  alpha.assign(static_cast<size_t>(width) * height, 0);
  std::string text;
  for (uint32_t cp : p.codepoints) text += utf8Of(cp);
  if (!kestrune_text_draw(f.family->face, f.pointSize, text.c_str(), p.pens.data(),
                          static_cast<int>(p.pens.size()), f.ascent, width, height, alpha.data())) {
    log("FontLibrary: the browser cannot draw text");
    return false;
  }
  return true;
}

}  // namespace ke
