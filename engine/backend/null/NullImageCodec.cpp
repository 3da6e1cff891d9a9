/*
 * Refuses every picture request: each method returns false and leaves its output arguments
 * untouched, so callers must test the result first. Only read and write log the refusal; readSize
 * and decode fail silently.
 */
#include "engine/backend/null/NullImageCodec.h"

#include "engine/base/Log.h"

namespace ke {

bool NullImageCodec::read(const std::string& absolutePath, Image& /*out*/) {
  log("Image: no picture codec in this engine; %s not read", absolutePath.c_str());
  return false;
}

bool NullImageCodec::readSize(const std::string& /*absolutePath*/, int& /*width*/, int& /*height*/) {
  return false;
}

bool NullImageCodec::decode(const uint8_t* /*data*/, size_t /*size*/, Image& /*out*/) { return false; }

bool NullImageCodec::write(const std::string& absolutePath, const Image& /*image*/, int /*jpegQuality*/) {
  log("Image: no picture codec in this engine; %s not written", absolutePath.c_str());
  return false;
}

}  // namespace ke
