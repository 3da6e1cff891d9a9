/*
 * Moves pictures between files or memory and tightly packed RGBA bytes through SDL_image. Reading
 * and decoding both end in takeSurface, which converts whatever pixel format was loaded; writing
 * wraps the caller's pixels in a surface for the encoder. Failures in read and write are logged,
 * while readSize and decode just return false.
 */
#include "engine/backend/sdl2/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "engine/base/Log.h"

namespace ke {

namespace {

// Copies a decoded surface into RGBA rows; frees it. False when it cannot be converted.
bool takeSurface(SDL_Surface* loaded, Image& out) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Copied row by row because a surface's pitch may exceed width * 4, while the output has no
    // padding: at width 3, row 2 starts at byte 24.
    std::memcpy(&out.rgba[static_cast<size_t>(y) * rgba->w * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

bool SdlImageCodec::read(const std::string& absolutePath, Image& out) {
  SDL_Surface* loaded = IMG_Load(absolutePath.c_str());
  if (!loaded) {
    log("Image: cannot read %s: %s", absolutePath.c_str(), IMG_GetError());
    return false;
  }
  if (!takeSurface(loaded, out)) {
    log("Image: cannot convert %s: %s", absolutePath.c_str(), SDL_GetError());
    return false;
  }
  return true;
}

bool SdlImageCodec::readSize(const std::string& absolutePath, int& width, int& height) {
  SDL_Surface* loaded = IMG_Load(absolutePath.c_str());
  if (!loaded) return false;
  width = loaded->w;
  height = loaded->h;
  SDL_FreeSurface(loaded);
  return true;
}

bool SdlImageCodec::decode(const uint8_t* data, size_t size, Image& out) {
  // SDL_RWFromConstMem takes an int, so a larger size is refused before the cast.
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return false;
  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!source) return false;
  // The 1 makes SDL_image close the stream, even when loading fails.
  SDL_Surface* loaded = IMG_Load_RW(source, 1);
  return loaded && takeSurface(loaded, out);
}

bool SdlImageCodec::write(const std::string& absolutePath, const Image& image, int jpegQuality) {
  // The surface borrows image.rgba without copying, so freeing it leaves the caller's pixels
  // alone.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                         32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("Image: cannot wrap pixels for %s: %s", absolutePath.c_str(), SDL_GetError());
    return false;
  }
  // A quality of 0 or less selects PNG, whatever the path's extension.
  int rc = jpegQuality <= 0 ? IMG_SavePNG(surface, absolutePath.c_str())
                            : IMG_SaveJPG(surface, absolutePath.c_str(), jpegQuality);
  SDL_FreeSurface(surface);
  if (rc != 0) {
    log("Image: cannot write %s: %s", absolutePath.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace ke
