#pragma once
// Drawing through WebGL on the page's canvas. Every quad is two triangles of a textured, tinted
// batch (WebRenderer.js makes the WebGL calls, a few per frame); render targets are framebuffers,
// clips are scissor rectangles, and the picture is read back with readPixels. The corners follow
// the software renderer's rules (QuadGeometry), and the tint is applied as it applies it, so the
// pictures match the headless screenshots as closely as the GPU's blending allows.
//
// The canvas keeps its pixels between frames: each frame draws again only where it differs from
// the one before (DamageTracker), and a frame that changes nothing makes no WebGL call at all.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/backend/web/FrameDamage.h"
#include "engine/backend/web/QuadGeometry.h"

namespace ke {

class WebTexture;

class WebRenderer : public Renderer {
 public:
  // WebGL on the canvas the CSS selector names ("#canvas"); null, after a log line, when the
  // browser offers no WebGL there.
  static std::unique_ptr<WebRenderer> create(const std::string& canvasSelector);
  ~WebRenderer() override;

  RefPtr<Texture> createTexture(int width, int height, const void* rgba) override;
  RefPtr<Texture> loadTexture(const std::string& absolutePath) override;
  RefPtr<Texture> createTarget(int width, int height) override;
  int outputWidth() const override { return width_; }
  int outputHeight() const override { return height_; }
  void beginFrame(Color4B clear) override;
  void endFrame() override;
  bool readOutput(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void drawQuad(const QuadDraw& quad) override;
  bool readTexture(Texture* target, std::vector<uint8_t>& rgba) override;

  // The canvas's pixel size, read again (the shell sizes it to the viewport and pixel ratio).
  void refreshOutputSize();
  // Draw every frame in full (false) or only where it changed (true, the default).
  void keepPixelsBetweenFrames(bool keep);
  // Output pixels the last frame drew again.
  long long pixelsDrawnLastFrame() const { return drawnPixels_; }

  void forget(WebTexture* texture) { live_.erase(texture); }

 protected:
  void applyClip(bool enabled, int x, int y, int w, int h) override;
  bool bindTarget(Texture* target, const Color4B* clear) override;

 private:
  // One quad of the output as it is drawn: everything that decides its pixels.
  struct Draw {
    int texture = 0;  // WebGL texture handle, 0 for a solid quad
    uint64_t textureId = 0, textureVersion = 0;
    bool nearest = false;
    bool clipOn = false;
    PixelRect clip;
    Color4B color;
    QuadCorner corners[4];
    // How its texels are found: the GPU's filter between the corners (turned and skewed quads),
    // or, on the pixel grid, the software renderer's own stretch (kStretch* and the mirrors).
    int mode = 0;
    PixelRect grid;      // the pixels it covers, on the grid
    int source[4] = {};  // texels x, y, width, height
    PixelRect bounds;    // pixels it may touch, within its clip
    bool sameAs(const Draw& o) const;
  };
  WebRenderer() = default;
  Draw makeDraw(const QuadDraw& quad, const QuadGeometry& geometry) const;
  // Command stream for WebRenderer.js.
  void emitTarget(int handle);
  void emitClear(const PixelRect* scissor, Color4B color);
  void emitDraw(const Draw& draw, const PixelRect* scissor);
  void flush();
  // Draws this frame's output quads recorded so far, every one of them, now.
  void drawRecordedNow();
  bool samplesTarget(uint64_t textureId) const;

  int width_ = 0, height_ = 0;
  Color4B clear_{0, 0, 0, 255};
  bool keep_ = true;
  bool lastValid_ = false;  // the canvas holds what last_ drew
  int lastWidth_ = 0, lastHeight_ = 0;
  Color4B lastClear_{0, 0, 0, 255};
  std::vector<Draw> frame_, last_;
  size_t drawnEarly_ = 0;  // frame_[0, drawnEarly_) already drawn (a target they read was drawn into)
  bool frameDrawnEarly_ = false;
  long long drawnPixels_ = 0;

  // The current clip (output or target pixels) and where drawing goes.
  bool clipOn_ = false;
  PixelRect clip_;
  WebTexture* target_ = nullptr;
  int emittedTarget_ = -1;

  std::vector<int32_t> commands_;
  size_t lastDraw_ = SIZE_MAX;  // where the last command starts when it is a draw
  // A corner: x, y, u, v, the RGBA bytes, the grid rectangle, the source rectangle and the mode,
  // all but the colour as float bits.
  static constexpr size_t kCornerWords = 14;
  std::vector<uint32_t> vertices_;
  std::unordered_set<WebTexture*> live_;
};

}  // namespace ke
