#pragma once
// What the scene graph draws through. Every node is a textured, tinted quad with a full 2-D
// affine transform in design space; the renderer maps design space onto its output (the window,
// an off-screen surface, or a target texture). Two implementations: null/ (records the calls,
// no pixels) and sdl2/ (SDL_Renderer: the window, or the software renderer for screenshots).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/Texture.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace ke {

// One quad: the rectangle (0, 0)-(size) of a node's own space, carried into design space by
// `transform`. The texture's top row lands at the top of the quad (y = size.height).
struct QuadDraw {
  Texture* texture = nullptr;  // null: a solid rectangle in `color`
  Rect source;                 // texels of `texture` (x, y from the top-left); empty = whole texture
  Size size;
  Affine transform;  // node space -> design space
  Color4B color;     // tint (multiplied) and opacity (alpha)
  TextureFilter filter = TextureFilter::Linear;
  bool flipX = false, flipY = false;
};

class Renderer {
 public:
  // Larger textures are refused (with a log line) rather than allocated; empty ones quietly.
  static constexpr int kMaxTextureSide = 16384;
  static bool textureSizeOk(int width, int height);

  virtual ~Renderer() = default;

  // --- textures ---
  // width x height RGBA pixels (rows top first); null pixels make a transparent texture.
  virtual RefPtr<Texture> createTexture(int width, int height, const void* rgba) = 0;
  // Reads a picture file (PNG, JPEG, BMP) by absolute path; null when it cannot be read.
  // Resource lookup and the missing-resource log are the TextureCache's job.
  virtual RefPtr<Texture> loadTexture(const std::string& absolutePath) = 0;
  // An off-screen texture that can be drawn into (render-to-texture), cleared to transparent.
  virtual RefPtr<Texture> createTarget(int width, int height) = 0;

  // --- the output ---
  // Pixel size of the output (window or surface).
  virtual int outputWidth() const = 0;
  virtual int outputHeight() const = 0;
  // How design space lands on the output: pixel = (design - origin) * scale, y flipped.
  void setDesignMapping(Vec2 designOrigin, float scale);
  Vec2 designOrigin() const { return mapping_.origin; }
  float designScale() const { return mapping_.scale; }

  virtual void beginFrame(Color4B clear) = 0;
  virtual void endFrame() = 0;  // presents, when there is anything to present to
  // The output's pixels as RGBA, rows top first. False when the backend has none (null).
  virtual bool readOutput(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

  // --- drawing ---
  virtual void drawQuad(const QuadDraw& quad) = 0;

  // Clips later drawing to a design-space rectangle (axis-aligned, in the current target's
  // mapping). Nested clips intersect; pop restores the previous one.
  void pushClip(const Rect& designRect);
  void popClip();
  bool hasClip() const { return !clips_.empty(); }
  Rect currentClip() const { return clips_.empty() ? Rect() : clips_.back(); }

  // Redirects drawing into `target` until endTarget(). Inside, design point p lands on target
  // pixel ((p - origin) * scale) with y flipped, so a target of the visible size at scale 1
  // holds what the screen shows. Clips are saved and start empty inside. Targets nest.
  bool beginTarget(Texture* target, Color4B clear, Vec2 designOrigin = {0, 0}, float scale = 1.0f);
  void endTarget();
  bool inTarget() const { return !targets_.empty(); }
  // A target texture's pixels as RGBA, rows top first.
  virtual bool readTexture(Texture* target, std::vector<uint8_t>& rgba) = 0;

  // Counters of the current frame, for tests and the benchmarks.
  uint64_t quadsThisFrame() const { return quadCount_; }

 protected:
  struct Mapping {
    Vec2 origin;
    float scale = 1.0f;
    int pixelHeight = 0;  // of the current output or target, for the y flip
  };
  // The design -> output pixel transform of the current target (y down).
  Affine designToPixels() const;
  const Mapping& mapping() const { return targets_.empty() ? mapping_ : targets_.back().mapping; }
  // Called whenever the effective clip changes; `clip` is in pixels of the current output.
  virtual void applyClip(bool enabled, int x, int y, int w, int h) = 0;
  // Makes `target` (null: the output) the place drawing goes; clears it when `clear` is given.
  virtual bool bindTarget(Texture* target, const Color4B* clear) = 0;
  // The effective clip has no area: nothing may be drawn.
  bool clipIsEmpty() const { return !clips_.empty() && clips_.back().size.empty(); }
  void countQuad() { ++quadCount_; }
  void resetQuadCount() { quadCount_ = 0; }
  void reapplyClip();

 private:
  struct TargetState {
    RefPtr<Texture> texture;
    Mapping mapping;
    std::vector<Rect> savedClips;
  };
  Mapping mapping_;
  std::vector<Rect> clips_;  // effective (already intersected) clips, design space
  std::vector<TargetState> targets_;
  uint64_t quadCount_ = 0;
};

// The renderer in use. The scene runner sets it; until then a null renderer stands in, so code
// that makes sprites before a shell picked a backend still works.
Renderer& currentRenderer();
void setCurrentRenderer(Renderer* renderer);  // not owned; null restores the stand-in

}  // namespace ke
