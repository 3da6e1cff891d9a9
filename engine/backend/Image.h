#pragma once
// Picture files in and out, as RGBA pixels (rows top first), through the picture codec of the
// current engine context (ImageCodec.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ke {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
  // RGBA of one pixel (x from the left, y from the top); zeros outside.
  uint32_t pixel(int x, int y) const;
};

// The width and height a PNG's header gives, without decoding anything; false when the bytes do
// not start with a PNG signature and header chunk.
bool pngSize(const uint8_t* data, size_t size, int& width, int& height);

// Any format the codec reads (PNG, JPEG, BMP with the SDL one); false (and a log line) when the file is
// missing or not a picture.
bool readImageFile(const std::string& absolutePath, Image& out);
// Just the size, without keeping the pixels.
bool readImageSize(const std::string& absolutePath, int& width, int& height);
// The format follows the extension: ".png" or ".jpg"/".jpeg" (quality 90). Written through a
// temporary file and a rename, so a reader never sees half a picture.
bool writeImageFile(const std::string& absolutePath, const Image& image);

}  // namespace ke
