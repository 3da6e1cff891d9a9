/*
 * Passes picture reads straight to the current engine context's codec, so their results and
 * failures are the codec's own. Writing does more here: it checks the pixels and the extension,
 * has the codec encode beside the destination, then renames. Pixel lookup and PNG header parsing
 * need no codec. No state is kept between calls.
 */
#include "engine/backend/Image.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"

namespace ke {
namespace {

// A dot before the last slash belongs to a folder: "a.b/pic" gives "", "a/shot.PNG" gives ".png".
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
  // Four bytes a pixel: with width 10, (3, 2) starts at byte 92. Only width and height are
  // checked, so rgba must really hold that many rows.
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool pngSize(const uint8_t* data, size_t size, int& width, int& height) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, then the IHDR chunk: length 13, type, width, height.
  if (!data || size < 24 || std::memcmp(data, kSignature, 8) != 0) return false;
  // PNG stores its integers high byte first.
  auto be32 = [data](size_t at) {
    return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) |
           uint32_t{data[at + 3]};
  };
  if (be32(8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  // Width and height follow signature (8), length (4) and type (4), hence the 24-byte minimum. The
  // outputs stay untouched on failure.
  const uint32_t w = be32(16), h = be32(20);
  // The format allows up to 2^31 - 1 a side.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool readImageFile(const std::string& absolutePath, Image& out) {
  return context().pictures().read(absolutePath, out);
}

bool readImageSize(const std::string& absolutePath, int& width, int& height) {
  return context().pictures().readSize(absolutePath, width, height);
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
  std::string temporary = absolutePath + ".part";
  // The name now ends in ".part", so the quality argument alone tells the codec the format.
  if (!context().pictures().write(temporary, image, png ? 0 : 90)) {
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
