/*
 * Picks a font through fontconfig, renders UTF-8 text with SDL_ttf and scales it into boxes on a
 * Canvas. initFonts must succeed before any drawing, as it chooses the face and starts SDL_ttf.
 * drawText and drawTextFilled both go through renderText, which holds g_ttfMutex while it uses the
 * cached fonts; trimming and scaling then work on local canvases outside the lock. closeFonts
 * comes last, once no thread draws any more.
 */
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

namespace artgen {

namespace {

// An empty file means no match. The index selects one face in a font file that holds several.
struct Face {
  std::string file;
  int index = 0;
};

Face g_face;
std::mutex g_ttfMutex;  // FreeType faces share one library; keep all TTF calls on one thread at a time
// Open fonts by pixel size and outline width, owned here until closeFonts. The outline is part of
// the key because it is a setting of the font itself, so sharing one handle would outline the fill
// too.
std::map<std::pair<int, int>, TTF_Font*> g_fonts;

// FcFontMatch returns the nearest font it has, even from another family, so the family name is
// checked before the result is accepted.
Face match(const char* pattern, const char* mustContain) {
  Face f;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return f;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, pat, &result);
  if (m) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    bool ok = FcPatternGetString(m, FC_FAMILY, 0, &family) == FcResultMatch &&
              std::string(reinterpret_cast<char*>(family)).find(mustContain) != std::string::npos;
    if (ok && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
      // The string belongs to the pattern m and must be copied before m is destroyed.
      f.file = reinterpret_cast<char*>(file);
      int index = 0;
      if (FcPatternGetInteger(m, FC_INDEX, 0, &index) == FcResultMatch) f.index = index;
    }
    FcPatternDestroy(m);
  }
  FcPatternDestroy(pat);
  return f;
}

// Callers hold g_ttfMutex, except initFonts, which runs before the worker threads start. A failed
// open is cached as null and not tried again.
TTF_Font* font(int px, int outline) {
  auto key = std::make_pair(px, outline);
  auto it = g_fonts.find(key);
  if (it != g_fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(g_face.file.c_str(), px, g_face.index);
  if (f && outline > 0) TTF_SetFontOutline(f, outline);
  g_fonts[key] = f;
  return f;
}

Canvas fromSurface(SDL_Surface* s) {
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) return Canvas(1, 1);
  Canvas c(conv->w, conv->h);
  auto& px = c.pixels();
  for (int y = 0; y < conv->h; ++y) {
    // Rows are copied one at a time because the surface's pitch may include padding beyond w * 4
    // bytes.
    const uint8_t* row = static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch;
    std::copy(row, row + conv->w * 4, px.begin() + size_t(y) * conv->w * 4);
  }
  SDL_FreeSurface(conv);
  return c;
}

}  // namespace

bool initFonts() {
  if (!FcInit()) return false;
  const char* tries[][2] = {{"Noto Sans CJK SC:weight=bold", "Noto Sans CJK"},
                            {"Noto Sans CJK JP:weight=bold", "Noto Sans CJK"},
                            {"Noto Sans CJK SC", "Noto Sans CJK"},
                            {"Noto Sans CJK JP", "Noto Sans CJK"},
                            {"sans-serif:lang=zh-cn", ""}};
  for (auto& t : tries) {
    g_face = match(t[0], t[1]);
    if (!g_face.file.empty()) break;
  }
  if (g_face.file.empty() || TTF_Init() != 0) return false;
  // Opening one size here shows at startup whether the chosen file can be loaded.
  return font(24, 0) != nullptr;
}

void closeFonts() {
  std::lock_guard<std::mutex> lock(g_ttfMutex);
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (auto& [key, f] : g_fonts) {
    if (f) TTF_CloseFont(f);
  }
  g_fonts.clear();
  if (TTF_WasInit()) TTF_Quit();
}

const std::string& fontFile() { return g_face.file; }

Canvas renderText(const std::string& utf8, int px, Rgba color, Rgba outline, int outlinePx) {
  if (utf8.empty()) return Canvas(1, 1);
  std::lock_guard<std::mutex> lock(g_ttfMutex);
  TTF_Font* f = font(px, 0);
  if (!f) return Canvas(1, 1);
  // The colour's own alpha is not used; text is drawn opaque.
  SDL_Color fg{color.r, color.g, color.b, 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), fg);
  if (!s) return Canvas(1, 1);
  Canvas inner = fromSurface(s);
  SDL_FreeSurface(s);
  if (outlinePx <= 0 || outline.a == 0) return inner;
  TTF_Font* of = font(px, outlinePx);
  SDL_Color oc{outline.r, outline.g, outline.b, 255};
  SDL_Surface* so = of ? TTF_RenderUTF8_Blended(of, utf8.c_str(), oc) : nullptr;
  if (!so) return inner;
  Canvas out = fromSurface(so);
  SDL_FreeSurface(so);
  // Outlined glyphs extend outlinePx further on each side, so the fill is shifted by that much to
  // sit in the middle.
  out.draw(inner, float(outlinePx), float(outlinePx), float(inner.width()), float(inner.height()));
  return out;
}

void drawText(Canvas& c, const std::string& utf8, float x, float y, float w, float h, Rgba color,
              Rgba outline, int outlinePx, Align align, int px) {
  if (utf8.empty() || w <= 1 || h <= 1) return;
  if (px <= 0) px = int(h * 0.9f);
  int big = std::clamp(px * 2, 16, 200);  // render large, scale down: smoother small captions
  Canvas t = renderText(utf8, big, color, outline, outlinePx * 2);
  if (t.width() <= 1) return;
  // The font's line box includes ascent and descent; trim the empty rows above and below.
  int top = 0, bottom = t.height() - 1;
  auto rowEmpty = [&](int row) {
    for (int i = 0; i < t.width(); ++i)
      if (t.at(i, row).a > 8) return false;
    return true;
  };
  while (top < bottom && rowEmpty(top)) ++top;
  while (bottom > top && rowEmpty(bottom)) --bottom;
  // The loops stop when top meets bottom, so th is at least 1 and the division below is valid.
  int th = bottom - top + 1;
  Canvas trimmed(t.width(), th);
  std::copy(t.pixels().begin() + size_t(top) * t.width() * 4,
            t.pixels().begin() + size_t(bottom + 1) * t.width() * 4, trimmed.pixels().begin());
  // The tightest limit wins. With px 18 and big 36 the cap is 0.5, but text 300 wide in a box of
  // 100 gets 0.33.
  float scale = std::min({w / trimmed.width(), h / th, float(px) / big * 1.0f});
  float dw = trimmed.width() * scale, dh = th * scale;
  float dx = align == Align::Left ? x : align == Align::Right ? x + w - dw : x + (w - dw) * 0.5f;
  c.draw(trimmed, dx, y + (h - dh) * 0.5f, dw, dh);
}

}  // namespace artgen

namespace artgen {

void drawTextFilled(Canvas& c, const std::string& utf8, float x, float y, float w, float h, Rgba color,
                    Rgba outline, int outlinePx) {
  if (utf8.empty() || w <= 1 || h <= 1) return;
  int big = std::clamp(int(h * 3), 24, 160);
  Canvas t = renderText(utf8, big, color, outline, outlinePx * 3);
  // The bounds start inside out, so x1 stays below x0 when no pixel has visible ink.
  int x0 = t.width(), y0 = t.height(), x1 = -1, y1 = -1;
  for (int py = 0; py < t.height(); ++py)
    for (int px = 0; px < t.width(); ++px)
      if (t.at(px, py).a > 8)
        x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
  if (x1 < x0) return;
  Canvas ink(x1 - x0 + 1, y1 - y0 + 1);
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      Rgba p = t.at(px, py);
      uint8_t* d = &ink.pixels()[(size_t(py - y0) * ink.width() + (px - x0)) * 4];
      d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = p.a;
    }
  // Width and height scale separately, so the glyphs may be distorted to fill the box.
  c.draw(ink, x, y, w, h);
}

}  // namespace artgen
