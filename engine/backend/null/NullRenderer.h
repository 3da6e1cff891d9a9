#pragma once
// A renderer with no pixels: picture sizes are read from the real files, and every draw call is
// recorded (in design space) so tests can check what was drawn, in which order, clipped how.
#include <string>
#include <vector>

#include "engine/backend/Renderer.h"

namespace ke {

class NullRenderer : public Renderer {
 public:
  struct DrawRecord {
    std::string texture;  // source path, "#pixels" for pixel textures, "" for solid quads
    const Texture* textureObject = nullptr;
    Vec2 corners[4];  // design space: bottom-left, bottom-right, top-right, top-left
    Size size;
    Rect source;
    Color4B color;
    TextureFilter filter = TextureFilter::Linear;
    bool clipped = false;
    Rect clip;  // design space, when clipped
    bool intoTarget = false;
  };

  explicit NullRenderer(int outputWidth = 640, int outputHeight = 960);

  RefPtr<Texture> createTexture(int width, int height, const void* rgba) override;
  RefPtr<Texture> loadTexture(const std::string& absolutePath) override;
  RefPtr<Texture> createTarget(int width, int height) override;
  int outputWidth() const override { return width_; }
  int outputHeight() const override { return height_; }
  void setOutputSize(int width, int height);
  void beginFrame(Color4B clear) override;
  void endFrame() override;
  bool readOutput(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void drawQuad(const QuadDraw& quad) override;
  bool readTexture(Texture* target, std::vector<uint8_t>& rgba) override;

  // Draws since the last beginFrame (or clearRecords).
  const std::vector<DrawRecord>& records() const { return records_; }
  void clearRecords() { records_.clear(); }
  uint64_t framesEnded() const { return frames_; }

 protected:
  void applyClip(bool, int, int, int, int) override {}
  bool bindTarget(Texture* target, const Color4B* clear) override;

 private:
  int width_, height_;
  std::vector<DrawRecord> records_;
  uint64_t frames_ = 0;
  bool intoTarget_ = false;
};

}  // namespace ke
