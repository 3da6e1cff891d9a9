#include "engine/backend/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace ke {
namespace {

std::string lowerExtension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

uint32_t Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool readImageFile(const std::string& absolutePath, Image& out) {
  SDL_Surface* loaded = IMG_Load(absolutePath.c_str());
  if (!loaded) {
    log("Image: cannot read %s: %s", absolutePath.c_str(), IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    log("Image: cannot convert %s: %s", absolutePath.c_str(), SDL_GetError());
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&out.rgba[static_cast<size_t>(y) * rgba->w * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool readImageSize(const std::string& absolutePath, int& width, int& height) {
  SDL_Surface* loaded = IMG_Load(absolutePath.c_str());
  if (!loaded) return false;
  width = loaded->w;
  height = loaded->h;
  SDL_FreeSurface(loaded);
  return true;
}

bool writeImageFile(const std::string& absolutePath, const Image& image) {
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    log("Image: nothing to write to %s", absolutePath.c_str());
    return false;
  }
  std::string ext = lowerExtension(absolutePath);
  bool png = ext == ".png";
  bool jpg = ext == ".jpg" || ext == ".jpeg";
  if (!png && !jpg) {
    log("Image: %s: only PNG and JPEG pictures can be written", absolutePath.c_str());
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                         32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("Image: cannot wrap pixels for %s: %s", absolutePath.c_str(), SDL_GetError());
    return false;
  }
  std::string temporary = absolutePath + ".part";
  int rc = png ? IMG_SavePNG(surface, temporary.c_str()) : IMG_SaveJPG(surface, temporary.c_str(), 90);
  SDL_FreeSurface(surface);
  if (rc != 0) {
    log("Image: cannot write %s: %s", absolutePath.c_str(), IMG_GetError());
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), absolutePath.c_str()) != 0) {
    log("Image: cannot move the picture into %s", absolutePath.c_str());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace ke
