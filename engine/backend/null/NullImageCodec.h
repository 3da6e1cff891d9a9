#pragma once
// The picture codec of an engine with no backend: nothing can be read or written, and each
// attempt says so in the log. A test or shell that needs pictures puts the SDL codec in its place.
#include "engine/backend/ImageCodec.h"

namespace ke {

class NullImageCodec : public ImageCodec {
 public:
  bool read(const std::string& absolutePath, Image& out) override;
  bool readSize(const std::string& absolutePath, int& width, int& height) override;
  bool decode(const uint8_t* data, size_t size, Image& out) override;
  bool write(const std::string& absolutePath, const Image& image, int jpegQuality) override;
};

}  // namespace ke
