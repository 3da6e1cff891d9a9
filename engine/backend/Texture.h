#pragma once
// A picture held by the renderer. Made by the renderer (from RGBA pixels, from a picture file, or
// as an off-screen target); textures from files are shared through the TextureCache.
#include <string>

#include "engine/base/Ref.h"

namespace ke {

enum class TextureFilter { Linear, Nearest };

class Texture : public Ref {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  bool isTarget() const { return target_; }
  // The file it was read from, "" for textures made from pixels.
  const std::string& sourcePath() const { return sourcePath_; }
  void setSourcePath(std::string path) { sourcePath_ = std::move(path); }

  // Replaces the whole picture with width() x height() RGBA pixels (rows top first).
  virtual bool updatePixels(const void* rgba) = 0;

 protected:
  Texture(int width, int height, bool target) : width_(width), height_(height), target_(target) {}

 private:
  int width_ = 0, height_ = 0;
  bool target_ = false;
  std::string sourcePath_;
};

}  // namespace ke
