#pragma once
// Picture files through SDL_image: PNG, JPEG and BMP in, PNG and JPEG out.
#include "engine/backend/ImageCodec.h"

namespace ke {

class SdlImageCodec : public ImageCodec {
 public:
  bool read(const std::string& absolutePath, Image& out) override;
  bool readSize(const std::string& absolutePath, int& width, int& height) override;
  bool decode(const uint8_t* data, size_t size, Image& out) override;
  bool write(const std::string& absolutePath, const Image& image, int jpegQuality) override;
};

}  // namespace ke
