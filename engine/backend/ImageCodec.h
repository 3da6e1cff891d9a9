#pragma once
// Picture files to pixels and back, behind which a backend decodes and encodes (the SDL one in
// engine/backend/sdl2). The engine context holds one; a shell or a test that reads pictures puts
// the real one there. The null twin (engine/backend/null) reads and writes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backend/Image.h"
#include "engine/base/EngineContext.h"

namespace ke {

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // Any picture format the backend reads, as RGBA rows top first. False (and a log line) when the
  // file is missing or not a picture.
  virtual bool read(const std::string& absolutePath, Image& out) = 0;
  // Just the size, without keeping the pixels; false, quietly, when it cannot be read.
  virtual bool readSize(const std::string& absolutePath, int& width, int& height) = 0;
  // A picture held in memory, decoded whole: false (quietly) when any part of it cannot be
  // decoded. It touches nothing but its arguments, so a worker thread may call it.
  virtual bool decode(const uint8_t* data, size_t size, Image& out) = 0;
  // Encodes to exactly that path (the caller picks a temporary one and renames it). `jpegQuality`
  // 0 writes PNG, 1..100 JPEG. False (and a log line) when it cannot be written.
  virtual bool write(const std::string& absolutePath, const Image& image, int jpegQuality) = 0;
};

}  // namespace ke
