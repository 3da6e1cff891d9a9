#pragma once
// Drawing through SDL_Renderer. Quads whose transform is a rotation and scale go through
// SDL_RenderCopyExF; skewed ones through SDL_RenderGeometry. The same code serves the window
// (accelerated renderer) and headless screenshots (software renderer on an off-screen surface).
#include <memory>
#include <unordered_set>

#include "engine/backend/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_Window;
struct SDL_Texture;

namespace ke {

class SdlTexture;
class RetainedFrame;
struct SdlDraw;

class SdlRenderer : public Renderer {
 public:
  // Software renderer on an off-screen surface of the given pixel size. Null when SDL fails.
  static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
  // The window's renderer (accelerated when available, else software). Null when SDL fails.
  static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
  ~SdlRenderer() override;

  RefPtr<Texture> createTexture(int width, int height, const void* rgba) override;
  RefPtr<Texture> loadTexture(const std::string& absolutePath) override;
  RefPtr<Texture> createTarget(int width, int height) override;
  int outputWidth() const override;
  int outputHeight() const override;
  void beginFrame(Color4B clear) override;
  void endFrame() override;
  bool readOutput(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void drawQuad(const QuadDraw& quad) override;
  bool readTexture(Texture* target, std::vector<uint8_t>& rgba) override;

  SDL_Renderer* sdlRenderer() const { return renderer_; }
  // Window size changed: the output follows the window's drawable size.
  void refreshOutputSize();

  // Each frame draws again only where it differs from the one before (see RetainedFrame): for an
  // output that keeps its pixels, which the software renderer's does. On for a software window.
  void keepPixelsBetweenFrames(bool keep);
  // Pixels the last frame drew (the whole output when every frame is drawn in full).
  long long pixelsDrawnLastFrame() const;

  // Textures made by this renderer are told when it goes away, so a late release is harmless.
  void forget(SdlTexture* texture) { live_.erase(texture); }

 protected:
  void applyClip(bool enabled, int x, int y, int w, int h) override;
  bool bindTarget(Texture* target, const Color4B* clear) override;

 private:
  SdlRenderer() = default;
  RefPtr<Texture> adopt(SDL_Texture* texture, int width, int height, bool target);
  // Drawn now, or kept for the end of the frame when pixels are kept between frames.
  void submit(const SdlDraw& draw);
  // The quad from topLeft along u and v (output pixels) touches none of the pixels it may draw.
  bool outsideDrawableArea(Vec2 topLeft, Vec2 u, Vec2 v) const;
  // An upright rectangle as the software renderer fills it: whole-pixel edges.
  SDL_FRect onPixelEdges(const SDL_FRect& r) const;

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // off-screen output, owned
  SDL_Window* window_ = nullptr;    // not owned
  int width_ = 0, height_ = 0;
  // Pixels drawing may touch: the bound target's (or the output's) size, and the clip when on.
  int targetWidth_ = 0, targetHeight_ = 0;
  bool clipOn_ = false;
  bool presented_ = false;        // a window frame has been presented (logged once, for start-up timing)
  bool wholePixelEdges_ = false;  // the software renderer
  bool inFrame_ = false;          // between beginFrame and endFrame
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } clip_;
  std::unordered_set<SdlTexture*> live_;
  std::unique_ptr<RetainedFrame> retained_;
};

}  // namespace ke
