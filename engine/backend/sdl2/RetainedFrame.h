#pragma once
// Frames drawn by SDL's software renderer into a window keep their pixels until they are drawn
// over. RetainedFrame records the draws of a frame, compares them with those of the frame before,
// and draws again only the rectangles where a draw appeared, went away or changed: there every
// draw of the frame that touches the rectangle is made again, in order, clipped to it. Elsewhere
// the pixels left from the frame before are exactly what the new frame would draw. The idle main
// screen moves a few units on one floor; the header, footer, walls and locked floors stay.
//
// SDL copies an unscaled upright picture (and fills a rectangle) the same pixel for pixel however
// it is clipped. Scaled, turned and skewed draws it does not: a rectangle that touches one grows
// to hold all of it, so such a draw is either wholly drawn again or not at all.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace ke {

// One draw as SDL is asked to make it.
struct SdlDraw {
  enum class Kind : uint8_t { Fill, Copy, CopyEx, Geometry };
  Kind kind = Kind::Fill;
  SDL_Texture* texture = nullptr;  // Copy, CopyEx, Geometry (may be null for Geometry)
  uint64_t textureId = 0;          // unique per texture, never reused
  uint64_t textureVersion = 0;     // changes whenever the texture's pixels do
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Vertex vertices[4]{};
  SDL_Color color{255, 255, 255, 255};  // colour and alpha mod, or the fill colour
  SDL_ScaleMode scale = SDL_ScaleModeLinear;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  bool clipOn = false;
  SDL_Rect clip{};

  bool sameAs(const SdlDraw& o) const;
  uint64_t hash() const;
  // Pixels it may touch (a pixel of margin), within its clip; w or h 0 when none.
  SDL_Rect bounds() const;
  // SDL gives the same pixels for it inside any clip.
  bool clipSafe() const;
  // Makes the SDL calls, with the renderer's clip as it stands.
  void run(SDL_Renderer* renderer) const;
};

class RetainedFrame {
 public:
  // A frame starts: `viewport` is where drawing lands (the renderer's viewport in window pixels).
  void begin(SDL_Color clear, const SDL_Rect& viewport);
  // Kept for end(); made at once after drawNow().
  void record(SDL_Renderer* renderer, const SdlDraw& draw);
  // Whether a draw of this frame so far reads the texture.
  bool samples(uint64_t textureId) const;
  // Draws everything recorded so far, and the rest of the frame as it comes: a target that a
  // draw of this frame has read is about to be drawn into, and that draw must see it as it was.
  void drawNow(SDL_Renderer* renderer);
  // Draws what changed since the last frame: everything on the first frame, after invalidate(),
  // when the viewport or the clear colour changed, and once every kFullEvery frames as a matter
  // of course. Leaves the renderer's clip off.
  void end(SDL_Renderer* renderer);
  void invalidate() { valid_ = false; }

  // Pixels drawn again by the last end(), for tests and benchmarks.
  long long redrawnPixels() const { return redrawn_; }
  static constexpr int kFullEvery = 120;

 private:
  struct Kept {
    SdlDraw draw;
    SDL_Rect bounds;
    uint64_t hash;
  };
  // Rectangles where this frame differs from the last; false when all must be drawn.
  bool changedRects(std::vector<SDL_Rect>& out) const;
  void settle(std::vector<SDL_Rect>& rects) const;
  void redraw(SDL_Renderer* renderer, const SDL_Rect& area, bool whole);

  std::vector<Kept> previous_, current_;
  SDL_Color clear_{0, 0, 0, 255}, lastClear_{0, 0, 0, 255};
  SDL_Rect viewport_{}, lastViewport_{};
  bool valid_ = false;
  bool immediate_ = false;
  int sinceFull_ = 0;
  long long redrawn_ = 0;
};

}  // namespace ke
