#pragma once
// Off-screen drawing: begin with a clear colour, draw node trees into the texture as they stand in
// the scene, end, then read the pixels or save them as a PNG or JPEG file in the writable folder.
// Design point p lands on texture pixel (p - origin) with y flipped, so a texture of the visible
// size begun at the visible origin holds what the screen shows. As a node it draws its texture.
#include <functional>
#include <string>

#include "engine/backend/Image.h"
#include "engine/backend/Texture.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace ke {

class RenderCanvas : public Node {
 public:
  // Called on the main thread at the start of the frame after the save; `path` is the full path.
  using SaveCallback = std::function<void(RenderCanvas* texture, const std::string& path, bool ok)>;

  // Autoreleased. Sizes are whole pixels, clamped to 1..8192; null only when allocation fails. A
  // renderer that cannot make targets leaves it without a texture: begin() then fails.
  static RenderCanvas* create(int width, int height);
  bool init() override;  // anchor (0.5, 0.5)

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  Texture* texture() const { return target_.get(); }

  // Starts drawing into the texture, cleared to `clear`. The origin defaults to the visible
  // origin of the scene runner.
  bool begin(Color4B clear);
  bool begin(Color4B clear, Vec2 designOrigin);
  // Draws a node and everything below it, with its ancestors' transforms and cascades applied.
  void drawNode(Node* node);
  void end();
  bool isDrawing() const { return drawing_; }

  // The texture's pixels, rows top first. False when the renderer has none (the null renderer).
  bool readPixels(Image& out);
  // Saves into the writable folder under a plain file name ending in ".png", ".jpg" or ".jpeg"
  // (any case). A name with a folder part, "..", or another extension is refused with a log
  // line. Returns whether the file was written; the callback hears the same answer either way.
  bool saveToFile(const std::string& fileName, const SaveCallback& done = nullptr);

  void draw(Renderer& renderer, const Affine& world, const DrawTint& tint) override;

 private:
  bool ensureTarget();

  int width_ = 0, height_ = 0;
  RefPtr<Texture> target_;
  const Renderer* owner_ = nullptr;
  bool drawing_ = false;
};

}  // namespace ke
