/*
 * Finds a fallback font through fontconfig, opens faces through SDL_ttf, measures text with them
 * and draws a line of it as an alpha mask. Opening a face starts SDL_ttf if needed and maps the
 * font file, or reads it by path when mapping fails. Faces of the same file share one mapping,
 * counted per open face, and closing the last one releases it. Measuring and drawing take a face
 * that open returned and close has not yet been given.
 */
#include "engine/backend/sdl2/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"

namespace ke {
namespace {

// The faces are SDL_ttf's own; RasterFont only names them outside this file.
TTF_Font* ttf(RasterFont* font) { return reinterpret_cast<TTF_Font*>(font); }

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
      // Fontconfig answers with its nearest font even when the wanted one is not installed, so the
      // first family name is checked; otherwise an unrelated face would end the search early.
      familyOk = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                 std::string(reinterpret_cast<char*>(family)).find(mustContain) != std::string::npos;
    }
    if (familyOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The string belongs to the match, so it is copied before the pattern is destroyed.
      face.file = reinterpret_cast<char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return face;
}

}  // namespace

FontFace SdlTextRasterizer::fallbackFace() {
  if (!FcInit()) {
    log("FontLibrary: fontconfig cannot start; text will not be drawn");
    return {};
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
  // Order is preference: the first pattern that yields a file wins, and the last ones accept any
  // family.
  for (const auto& [pattern, family] : tries) {
    FontFace face = matchFace(pattern, family);
    if (face.valid()) return face;
  }
  return {};
}

RasterFont* SdlTextRasterizer::open(const FontFace& face, int pointSize, std::string& error) {
  if (!ttfReady_) {
    // SDL_ttf may already have been started elsewhere; it is initialised here only when its count
    // is zero.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      error = std::string("TrueType start failed: ") + TTF_GetError();
      return nullptr;
    }
    ttfReady_ = true;
  }
  TTF_Font* font = nullptr;
  if (const Mapped* bytes = map(face.file)) {
    // The 1 makes SDL_ttf close the stream with the font. That does not free the mapped bytes,
    // which must stay in place while the face is open.
    font = TTF_OpenFontIndexRW(SDL_RWFromConstMem(bytes->data, static_cast<int>(bytes->size)), 1, pointSize,
                               face.index);
    if (font) {
      // Counted only after a successful open. Two sizes of one file give 2; closing one leaves 1
      // and the mapping stays, closing the other gives 0 and it goes.
      ++mapped_[face.file].faces;
      from_[reinterpret_cast<RasterFont*>(font)] = face.file;
    } else {
      error = TTF_GetError();
      // Drops a mapping made just for this attempt; one that other open faces read has a count
      // above zero and is kept.
      unmap(face.file);
      return nullptr;
    }
  } else {
    font = TTF_OpenFontIndex(face.file.c_str(), pointSize, face.index);
  }
  if (!font) {
    error = TTF_GetError();
    return nullptr;
  }
  return reinterpret_cast<RasterFont*>(font);
}

void SdlTextRasterizer::close(RasterFont* font) {
  if (!font) return;
  // The face goes before its bytes, since it may still read them while closing.
  TTF_CloseFont(ttf(font));
  auto it = from_.find(font);
  // A face opened by path has no entry here and holds no mapping.
  if (it == from_.end()) return;
  // A copy, because erasing the entry destroys the string it refers to.
  const std::string file = it->second;
  from_.erase(it);
  auto m = mapped_.find(file);
  if (m != mapped_.end()) --m->second.faces;
  unmap(file);
}

const SdlTextRasterizer::Mapped* SdlTextRasterizer::map(const std::string& file) {
  auto it = mapped_.find(file);
  if (it != mapped_.end()) return &it->second;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* data = MAP_FAILED;
  // SDL reads memory of at most INT_MAX bytes; a larger (or empty, or odd) file is read as a file.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < INT32_MAX)
    data = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  // The mapping outlives the descriptor closed above.
  if (data == MAP_FAILED) return nullptr;
  Mapped m;
  m.data = data;
  m.size = static_cast<size_t>(st.st_size);
  // Map nodes do not move, so this pointer holds until the file's entry is erased, even as other
  // files are added.
  return &mapped_.emplace(file, m).first->second;
}

// Lets the file's bytes go once no face reads them.
void SdlTextRasterizer::unmap(const std::string& file) {
  auto it = mapped_.find(file);
  if (it == mapped_.end() || it->second.faces > 0) return;
  ::munmap(const_cast<void*>(it->second.data), it->second.size);
  mapped_.erase(it);
}

int SdlTextRasterizer::height(RasterFont* font) { return TTF_FontHeight(ttf(font)); }

int SdlTextRasterizer::lineSkip(RasterFont* font) { return TTF_FontLineSkip(ttf(font)); }

int SdlTextRasterizer::lineWidth(RasterFont* font, const std::string& utf8) {
  int width = 0, height = 0;
  // Text that cannot be measured counts as zero wide.
  return TTF_SizeUTF8(ttf(font), utf8.c_str(), &width, &height) == 0 ? width : 0;
}

int SdlTextRasterizer::advance(RasterFont* font, uint32_t codepoint) {
  int advance = 0;
  if (TTF_GlyphMetrics32(ttf(font), codepoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0) return 0;
  return advance;
}

int SdlTextRasterizer::kerning(RasterFont* font, uint32_t previous, uint32_t codepoint) {
  return TTF_GetFontKerningSizeGlyphs32(ttf(font), previous, codepoint);
}

bool SdlTextRasterizer::drawLine(RasterFont* font, const std::string& utf8, std::vector<uint8_t>& alpha,
                                 int& width, int& height) {
  // Blended drawing in white leaves the glyphs' smoothed coverage in the alpha channel, the only
  // one kept.
  SDL_Surface* surf = TTF_RenderUTF8_Blended(ttf(font), utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) {
    log("FontLibrary: cannot draw text: %s", TTF_GetError());
    return false;
  }
  // RGBA32 fixes the byte order in memory on any endianness, so alpha is the fourth byte of each
  // pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surf);
  if (!rgba) return false;
  SDL_LockSurface(rgba);
  width = rgba->w;
  height = rgba->h;
  alpha.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Source rows are pitch bytes apart, which may include padding; the output is packed at one
    // byte a pixel. Pixel 2 of a row takes its alpha from byte 2 * 4 + 3 = 11.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    uint8_t* dst = alpha.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) dst[x] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace ke
