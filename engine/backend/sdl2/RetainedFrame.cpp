/*
 * Turns a frame's list of draws into the least redrawing that gives the same picture. begin()
 * empties the list, record() stores each visible draw with its clipped bounds and hash, and end()
 * matches the list against the previous frame's, merges the differing rectangles and replays the
 * draws that touch them. drawNow() leaves that path: the list is drawn at once and later draws go
 * straight to the renderer. After each end() the finished list becomes the one the next frame is
 * compared with.
 */
#include "engine/backend/sdl2/RetainedFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace ke {

namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool sameFRect(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool sameColor(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && sameColor(a.color, b.color) &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

class Hasher {
 public:
  // Takes the raw bytes of the value, so padding inside a struct would count too; hash() therefore
  // passes single fields. The order of the calls changes the result.
  template <class T>
  void add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 0x100000001B3ull;
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xCBF29CE484222325ull;
};

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Width and height stop at 0 when the two do not meet. Rectangles that only share an edge do not
// overlap: {0,0,10,10} and {10,0,5,5} give x0 = x1 = 10, so width 0.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The smallest rectangle around both, which can include pixels of neither. Both must be non-empty,
// as an empty one would still pull the edges to its position.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) { return !empty(intersection(a, b)); }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Rounds outward, then adds the margin: edges 10.2 and 20.5 with margin 1 give 9 and 22, so a
// width of 13.
SDL_Rect fromEdges(float x0, float y0, float x1, float y1, int margin) {
  const int ix0 = static_cast<int>(std::floor(x0)) - margin, iy0 = static_cast<int>(std::floor(y0)) - margin;
  const int ix1 = static_cast<int>(std::ceil(x1)) + margin, iy1 = static_cast<int>(std::ceil(y1)) + margin;
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

}  // namespace

// Exact comparison, floats included, since a match means the old pixels may stay. The texture is
// compared by id and version and not by pointer, because an address can come back for another
// texture.
bool SdlDraw::sameAs(const SdlDraw& o) const {
  if (kind != o.kind || textureId != o.textureId || textureVersion != o.textureVersion ||
      !sameColor(color, o.color) || scale != o.scale || blend != o.blend || clipOn != o.clipOn)
    return false;
  // A clip that is off has no effect, so its leftover rectangle must not make two draws differ.
  if (clipOn && !sameRect(clip, o.clip)) return false;
  switch (kind) {
    case Kind::Fill:
      return sameFRect(dst, o.dst);
    case Kind::Copy:
      return sameRect(src, o.src) && sameFRect(dst, o.dst);
    case Kind::CopyEx:
      return sameRect(src, o.src) && sameFRect(dst, o.dst) && angle == o.angle && flip == o.flip;
    case Kind::Geometry:
      for (int i = 0; i < 4; ++i)
        if (!sameVertex(vertices[i], o.vertices[i])) return false;
      return true;
  }
  return false;
}

// Only narrows the search in changedRects(), where sameAs() has the last word. Fields left out,
// such as the source size or green and blue, cost at most an extra comparison; a field added here
// must be one that sameAs() compares for that kind, or equal draws may stop finding each other.
uint64_t SdlDraw::hash() const {
  Hasher h;
  h.add(kind);
  h.add(textureId);
  h.add(textureVersion);
  h.add(dst.x);
  h.add(dst.y);
  h.add(dst.w);
  h.add(dst.h);
  h.add(src.x);
  h.add(src.y);
  h.add(color.r);
  h.add(color.a);
  if (kind == Kind::Geometry) {
    h.add(vertices[0].position.x);
    h.add(vertices[0].position.y);
    h.add(vertices[2].position.x);
    h.add(vertices[2].position.y);
  }
  return h.value();
}

SDL_Rect SdlDraw::bounds() const {
  SDL_Rect b{};
  switch (kind) {
    case Kind::Fill:
    case Kind::Copy:
      b = fromEdges(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, 1);
      break;
    case Kind::CopyEx: {
      // Turned about its middle: within the circle through its corners (SDL's turned picture may
      // round a pixel or two larger).
      const float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
      // Half the diagonal: a 30 by 40 picture has a radius of 25 at any angle, so the angle is not
      // needed here.
      const float r = 0.5f * std::sqrt(dst.w * dst.w + dst.h * dst.h);
      b = fromEdges(cx - r, cy - r, cx + r, cy + r, 3);
      break;
    }
    case Kind::Geometry: {
      float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
      for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
      }
      b = fromEdges(x0, y0, x1, y1, 1);
      break;
    }
  }
  return clipOn ? intersection(b, clip) : b;
}

// Decides whether settle() may cut the draw at a rectangle's edge. Sizes are compared after
// truncation: a width of 64.7 from a 64 pixel source counts as unscaled, 65.0 does not.
bool SdlDraw::clipSafe() const {
  if (kind == Kind::Fill) return true;
  // SDL's software renderer copies at whole pixels, the size cut to whole pixels too.
  return kind == Kind::Copy && static_cast<int>(dst.w) == src.w && static_cast<int>(dst.h) == src.h;
}

void SdlDraw::run(SDL_Renderer* renderer) const {
  if (kind == Kind::Fill) {
    SDL_SetRenderDrawBlendMode(renderer, blend);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer, &dst);
    return;
  }
  if (texture) {
    // These settings stay on the texture between draws, so each draw sets all of them again and
    // does not inherit those of an earlier draw of the same texture.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_SetTextureScaleMode(texture, scale);
    SDL_SetTextureBlendMode(texture, blend);
  }
  switch (kind) {
    case Kind::Copy:
      SDL_RenderCopyF(renderer, texture, &src, &dst);
      break;
    case Kind::CopyEx:
      SDL_RenderCopyExF(renderer, texture, &src, &dst, angle, nullptr, flip);
      break;
    case Kind::Geometry: {
      // Two triangles sharing the diagonal from vertex 0 to vertex 2, so the vertices must run
      // around the quad in order.
      static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer, texture, vertices, 4, kIndices, 6);
      break;
    }
    case Kind::Fill:
      break;
  }
}

void RetainedFrame::begin(SDL_Color clear, const SDL_Rect& viewport) {
  clear_ = clear;
  viewport_ = viewport;
  current_.clear();
  immediate_ = false;
}

void RetainedFrame::record(SDL_Renderer* renderer, const SdlDraw& draw) {
  // Draw coordinates count from the viewport's corner, so the view starts at 0, 0 here whatever
  // viewport_.x and viewport_.y are.
  SDL_Rect b = intersection(draw.bounds(), {0, 0, viewport_.w, viewport_.h});
  if (empty(b)) return;  // touches no pixel of the view
  if (immediate_) {
    draw.run(renderer);
    return;
  }
  current_.push_back({draw, b, draw.hash()});
}

bool RetainedFrame::samples(uint64_t textureId) const {
  for (const Kept& k : current_)
    if (k.draw.textureId == textureId) return true;
  return false;
}

// Call it while the renderer still draws to the output, before the texture's pixels change:
// redraw() uses whatever target is set. A second call in the same frame does nothing, as the list
// is already on the screen.
void RetainedFrame::drawNow(SDL_Renderer* renderer) {
  if (immediate_) return;
  redraw(renderer, {0, 0, viewport_.w, viewport_.h}, true);
  immediate_ = true;
}

void RetainedFrame::end(SDL_Renderer* renderer) {
  redrawn_ = 0;
  if (immediate_) {
    // Drawn as it came; the next frame draws everything again.
    redrawn_ = static_cast<long long>(viewport_.w) * viewport_.h;
    valid_ = false;
  } else {
    // The count goes up only on frames that pass the validity test, and a full redraw sets it back
    // to 0. After one, 119 partial frames can follow before the next reaches 120 and draws
    // everything.
    bool whole = !valid_ || ++sinceFull_ >= kFullEvery || !sameRect(viewport_, lastViewport_) ||
                 !sameColor(clear_, lastClear_);
    std::vector<SDL_Rect> rects;
    if (!whole) whole = !changedRects(rects);
    if (!whole) {
      settle(rects);
      // settle() has left the rectangles apart, so their areas add up without counting a pixel
      // twice. In a 320 by 480 view, 76800 pixels is exactly half and still drawn in parts.
      long long area = 0;
      for (const SDL_Rect& r : rects) area += static_cast<long long>(r.w) * r.h;
      // Past half the view one pass over everything is cheaper than many clipped ones.
      whole = area * 2 > static_cast<long long>(viewport_.w) * viewport_.h;
    }
    if (whole) {
      redraw(renderer, {0, 0, viewport_.w, viewport_.h}, true);
      redrawn_ = static_cast<long long>(viewport_.w) * viewport_.h;
      sinceFull_ = 0;
    } else {
      for (const SDL_Rect& r : rects) {
        redraw(renderer, r, false);
        redrawn_ += static_cast<long long>(r.w) * r.h;
      }
    }
    valid_ = true;
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  // The list is kept after immediate and full frames too, since the next frame may need it to
  // compare with.
  previous_.swap(current_);
  current_.clear();
  lastViewport_ = viewport_;
  lastClear_ = clear_;
}

// Pairs each draw with an unused equal one from the previous frame. Whatever finds no partner, on
// either side, adds its bounds: a moved draw gives both its old place and its new one. On false
// the rectangles gathered so far are incomplete and must be ignored.
bool RetainedFrame::changedRects(std::vector<SDL_Rect>& out) const {
  std::unordered_map<uint64_t, std::vector<int>> byHash;
  for (int i = 0; i < static_cast<int>(previous_.size()); ++i) byHash[previous_[i].hash].push_back(i);
  // Each old draw can be matched once, so if two identical draws become one, the spare still
  // counts as gone. That matters for blended draws, where a second copy changes the pixels.
  std::vector<char> used(previous_.size(), 0);
  int last = -1;
  for (const Kept& c : current_) {
    int match = -1;
    auto it = byHash.find(c.hash);
    if (it != byHash.end()) {
      for (int i : it->second) {
        if (!used[static_cast<size_t>(i)] && previous_[static_cast<size_t>(i)].draw.sameAs(c.draw)) {
          match = i;
          break;
        }
      }
    }
    if (match < 0) {
      out.push_back(c.bounds);  // new, moved or changed
      continue;
    }
    used[static_cast<size_t>(match)] = 1;
    // Unchanged draws that swapped places may cover each other the other way round now.
    if (match < last) return false;
    last = match;
  }
  for (size_t i = 0; i < previous_.size(); ++i)
    if (!used[i]) out.push_back(previous_[i].bounds);  // gone, or moved away
  return true;
}

// Repeats until neither step changes anything, because joining or growing a rectangle can make it
// reach another one or a further draw. It ends because each change removes a rectangle or enlarges
// one within the area the recorded bounds span.
void RetainedFrame::settle(std::vector<SDL_Rect>& rects) const {
  for (bool changed = true; changed;) {
    changed = false;
    // Overlapping rectangles become one, so no pixel is drawn twice over.
    for (size_t i = 0; i < rects.size() && !changed; ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        if (overlap(rects[i], rects[j])) {
          // {0,0,10,10} and {5,5,10,10} become {0,0,15,15}. The search then starts over, as the
          // erase shifts the indices and the larger rectangle may meet ones already passed.
          rects[i] = unite(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          changed = true;
          break;
        }
      }
    }
    if (changed) continue;
    // A draw that SDL makes differently when cut is held whole by a rectangle it touches.
    for (SDL_Rect& r : rects) {
      for (const Kept& k : current_) {
        if (!k.draw.clipSafe() && overlap(k.bounds, r) && !contains(r, k.bounds)) {
          r = unite(r, k.bounds);
          changed = true;
        }
      }
    }
  }
}

void RetainedFrame::redraw(SDL_Renderer* renderer, const SDL_Rect& area, bool whole) {
  if (whole) {
    // The clip set for one draw stays for the next, so every draw below sets its own or turns it
    // off.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer);
    for (const Kept& k : current_) {
      SDL_RenderSetClipRect(renderer, k.draw.clipOn ? &k.draw.clip : nullptr);
      k.draw.run(renderer);
    }
    return;
  }
  SDL_RenderSetClipRect(renderer, &area);
  // Unlike SDL_RenderClear, a fill obeys the blend mode. Without blending off, a translucent clear
  // colour would mix with the old pixels instead of replacing them.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, clear_.r, clear_.g, clear_.b, clear_.a);
  SDL_RenderFillRect(renderer, &area);
  for (const Kept& k : current_) {
    if (!overlap(k.bounds, area)) continue;
    // The draw's own clip still holds inside the area; replacing it with the area alone would show
    // parts the draw is meant to hide.
    const SDL_Rect clip = k.draw.clipOn ? intersection(k.draw.clip, area) : area;
    if (empty(clip)) continue;
    SDL_RenderSetClipRect(renderer, &clip);
    k.draw.run(renderer);
  }
}

}  // namespace ke
