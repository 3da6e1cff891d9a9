#pragma once
// Picture files through stb_image and stb_image_write (header-only, from the system): PNG, JPEG
// and BMP in, PNG and JPEG out. It needs no window and no browser, so the web build decodes with
// it synchronously and the native tests check it as it is.
#include "engine/backend/ImageCodec.h"

namespace ke {

class StbImageCodec : public ImageCodec {
 public:
  bool read(const std::string& absolutePath, Image& out) override;
  bool readSize(const std::string& absolutePath, int& width, int& height) override;
  bool decode(const uint8_t* data, size_t size, Image& out) override;
  bool write(const std::string& absolutePath, const Image& image, int jpegQuality) override;
};

}  // namespace ke
