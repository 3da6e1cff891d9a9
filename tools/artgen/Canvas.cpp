/*
 * Turns signed distance functions into anti-aliased pixels and holds the result as 8-bit
 * straight-alpha RGBA, row by row from the top left. The shape builders return a closure plus a
 * bounding box; fill walks that box, turns the distance at a pixel centre into coverage and passes
 * it to blend, which clips to the canvas and composites. Outlines, strokes and gradients are
 * variations on fill, while draw and drawRotated read another canvas through sample and also end
 * in blend. Later calls therefore paint over earlier ones.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <limits>

namespace artgen {

// Out-of-range t is clamped, so callers may pass raw ratios. The subtraction happens in int, so
// falling channels work: 200 to 100 at t = 0.25 gives 175.
Rgba mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba shade(Rgba c, float f) {
  if (f <= 1.f) {
    return {uint8_t(c.r * f), uint8_t(c.g * f), uint8_t(c.b * f), c.a};
  }
  // The part of f above 1 is the share of white: at f = 1.25 a channel of 100 becomes 139, and
  // from 2 upwards the colour is plain white. White borrows c.a so that alpha does not change.
  return mix(c, rgb(255, 255, 255, c.a), f - 1.f);
}

Rgba withAlpha(Rgba c, int a) {
  c.a = uint8_t(std::clamp(a, 0, 255));
  return c;
}

Rgba hsv(float h, float s, float v, int a) {
  // The second fmod brings negative hues into range: -30 becomes 330.
  h = std::fmod(std::fmod(h, 360.f) + 360.f, 360.f);
  // c is the strongest channel's rise, x the second channel's, and m the lift common to all three.
  // Hue 90 at full s and v gives x = 0.5, hence (127, 255, 0).
  float c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.f, 2.f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  if (h < 60)
    r = c, g = x;
  else if (h < 120)
    r = x, g = c;
  else if (h < 180)
    g = c, b = x;
  else if (h < 240)
    g = x, b = c;
  else if (h < 300)
    r = x, b = c;
  else
    r = c, b = x;
  return rgb(int((r + m) * 255), int((g + m) * 255), int((b + m) * 255), a);
}

// With y pointing down, a positive angle turns clockwise on screen: (1, 0) about the origin by a
// quarter turn lands on (0, 1), below it.
Vec rotate(Vec p, Vec c, float a) {
  float s = std::sin(a), co = std::cos(a);
  Vec d = p - c;
  return {c.x + d.x * co - d.y * s, c.y + d.x * s + d.y * co};
}

Shape circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

Shape ellipse(float cx, float cy, float rx, float ry) {
  // The floor of half a pixel keeps the divisions by rx and ry away from zero.
  rx = std::max(rx, 0.5f);
  ry = std::max(ry, 0.5f);
  return {[=](float x, float y) {
            float nx = (x - cx) / rx, ny = (y - cy) / ry;
            float k = std::hypot(nx, ny);
            // First-order distance estimate: good enough for a one-pixel edge ramp.
            float gx = nx / rx, gy = ny / ry;
            float g = std::hypot(gx, gy);
            // Dividing by the gradient length turns the normalised radius k into pixels; with both
            // radii 10, a point 12 away gives 0.2 * 1.2 / 0.12 = 2. At the centre the gradient
            // vanishes, so the smaller radius stands in.
            return g > 1e-6f ? (k - 1.f) * k / g : -std::min(rx, ry);
          },
          cx - rx, cy - ry, cx + rx, cy + ry};
}

Shape roundRect(float x, float y, float w, float h, float r) {
  // Capping r keeps the inner box from going negative: a 20 by 10 rectangle with r = 8 uses r = 5,
  // leaving hx = 5 and hy = 0.
  r = std::min({r, w * 0.5f, h * 0.5f});
  float cx = x + w * 0.5f, cy = y + h * 0.5f, hx = w * 0.5f - r, hy = h * 0.5f - r;
  return {[=](float px, float py) {
            float dx = std::fabs(px - cx) - hx, dy = std::fabs(py - cy) - hy;
            float ox = std::max(dx, 0.f), oy = std::max(dy, 0.f);
            return std::hypot(ox, oy) + std::min(std::max(dx, dy), 0.f) - r;
          },
          x, y, x + w, y + h};
}

Shape rect(float x, float y, float w, float h) { return roundRect(x, y, w, h, 0.f); }

Shape capsule(Vec a, Vec b, float r) {
  return {[=](float x, float y) {
            Vec pa{x - a.x, y - a.y}, ba = b - a;
            float len2 = ba.x * ba.x + ba.y * ba.y;
            // Clamping the projection to the segment makes the round ends; if a equals b, t stays
            // 0 and the shape is a circle.
            float t = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.f, 1.f) : 0.f;
            return std::hypot(pa.x - ba.x * t, pa.y - ba.y * t) - r;
          },
          std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
}

Shape polygon(const std::vector<Vec>& pts) {
  // The box starts inside out so that the first point sets all four sides.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (auto p : pts) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // The closure owns a copy of the points, so the caller's vector may go away before the shape is
  // filled.
  return {[pts](float x, float y) {
            float d = std::numeric_limits<float>::max();
            bool inside = false;
            size_t n = pts.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
              Vec a = pts[j], b = pts[i];
              Vec e = b - a, w{x - a.x, y - a.y};
              float len2 = e.x * e.x + e.y * e.y;
              float t = len2 > 0 ? std::clamp((w.x * e.x + w.y * e.y) / len2, 0.f, 1.f) : 0.f;
              d = std::min(d, std::hypot(w.x - e.x * t, w.y - e.y * t));
              // Even-odd test with a ray to the right. Comparing both ends with the same strict >
              // counts a shared vertex once and skips horizontal edges, so b.y - a.y is never zero
              // here.
              if (((a.y > y) != (b.y > y)) && (x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x))
                inside = !inside;
            }
            return inside ? -d : d;
          },
          x0, y0, x1, y1};
}

Shape ring(float cx, float cy, float r, float t) {
  // The band straddles the radius: r = 10 with t = 4 covers 8 to 12.
  return {[=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - t * 0.5f; }, cx - r - t,
          cy - r - t, cx + r + t, cy + r + t};
}

Shape grow(const Shape& s, float by) {
  auto d = s.dist;
  return {[d, by](float x, float y) { return d(x, y) - by; }, s.x0 - by, s.y0 - by, s.x1 + by, s.y1 + by};
}

Shape subtract(const Shape& a, const Shape& b) {
  auto da = a.dist, db = b.dist;
  // Negating b swaps its inside and outside, and max keeps what lies in both. Cutting cannot
  // enlarge a, so a's box still fits.
  return {[da, db](float x, float y) { return std::max(da(x, y), -db(x, y)); }, a.x0, a.y0, a.x1, a.y1};
}

Shape unite(const Shape& a, const Shape& b) {
  auto da = a.dist, db = b.dist;
  return {[da, db](float x, float y) { return std::min(da(x, y), db(x, y)); }, std::min(a.x0, b.x0),
          std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Sizes below 1 are raised to 1, so at() has a pixel to return. px_ relies on w_ and h_ being
// declared before it; zeros mean fully transparent.
Canvas::Canvas(int w, int h) : w_(std::max(w, 1)), h_(std::max(h, 1)), px_(size_t(w_) * h_ * 4, 0) {}

void Canvas::clear(Rgba c) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r, px_[i + 1] = c.g, px_[i + 2] = c.b, px_[i + 3] = c.a;
  }
}

void Canvas::blend(int x, int y, Rgba c, float cov) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || cov <= 0.f) return;
  uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  float sa = c.a / 255.f * std::min(cov, 1.f);
  float da = p[3] / 255.f;
  float oa = sa + da * (1 - sa);
  // A transparent source on a transparent pixel would otherwise divide by zero below.
  if (oa <= 0.f) return;
  // Dividing by oa returns to straight alpha. Over an empty pixel the channel is just s, so soft
  // edges keep their colour and only alpha carries the coverage.
  auto ch = [&](uint8_t s, uint8_t d) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative; the pictures were made this way
    return uint8_t(std::clamp((s * sa + d * da * (1 - sa)) / oa, 0.f, 255.f) + 0.5f);
  };
  p[0] = ch(c.r, p[0]);
  p[1] = ch(c.g, p[1]);
  p[2] = ch(c.b, p[2]);
  p[3] = uint8_t(std::clamp(oa * 255.f + 0.5f, 0.f, 255.f));
}

void Canvas::fill(const Shape& s, Rgba c) {
  fill(s, [c](float, float) { return c; });
}

void Canvas::fill(const Shape& s, const ColorFn& c) {
  // One extra pixel per side leaves room for the edge ramp; clipping here spares the loop pixels
  // that blend would reject.
  int x0 = std::max(0, int(std::floor(s.x0)) - 1), y0 = std::max(0, int(std::floor(s.y0)) - 1);
  int x1 = std::min(w_ - 1, int(std::ceil(s.x1)) + 1), y1 = std::min(h_ - 1, int(std::ceil(s.y1)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = s.dist(px, py);
      if (d >= 0.5f) continue;
      // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside; exactly on the
      // edge it is 0.5.
      blend(x, y, c(px, py), std::clamp(0.5f - d, 0.f, 1.f));
    }
  }
}

void Canvas::shape(const Shape& s, Rgba fillColor, Rgba outline, float ow) {
  // The widened fill also lies beneath the shape itself, so a translucent fillColor lets the
  // outline colour show through.
  if (ow > 0) fill(grow(s, ow), outline);
  fill(s, fillColor);
}

void Canvas::stroke(const Shape& s, Rgba c, float width) {
  auto d = s.dist;
  float h = width * 0.5f;
  // Taking the absolute distance centres the line on the edge, half the width on either side,
  // unlike the outline of shape(), which lies outside.
  fill(Shape{[d, h](float x, float y) { return std::fabs(d(x, y)) - h; }, s.x0 - h, s.y0 - h, s.x1 + h,
             s.y1 + h},
       c);
}

void Canvas::verticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom) {
  fill(rect(x, y, w, h), [=](float, float py) { return mix(top, bottom, (py - y) / std::max(h, 1.f)); });
}

Rgba Canvas::at(int x, int y) const {
  x = std::clamp(x, 0, w_ - 1);
  y = std::clamp(y, 0, h_ - 1);
  const uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Bilinear sample with premultiplied weights so transparent borders do not darken edges.
static Rgba sample(const Canvas& c, float u, float v) {
  // Pixel centres sit at half coordinates, so u = 2.5 must give index 2 with no share from its
  // neighbour.
  float x = u - 0.5f, y = v - 0.5f;
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - ix, fy = y - iy;
  float acc[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    int sx = ix + (k & 1), sy = iy + (k >> 1);
    float w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
    // Neighbours beyond the border add no weight, which fades the picture's rim. They must be
    // skipped before at(), which would clamp them to an edge pixel.
    if (sx < 0 || sy < 0 || sx >= c.width() || sy >= c.height()) continue;
    Rgba p = c.at(sx, sy);
    float a = p.a / 255.f * w;
    acc[0] += p.r * a, acc[1] += p.g * a, acc[2] += p.b * a, acc[3] += a;
  }
  if (acc[3] <= 1e-6f) return rgb(0, 0, 0, 0);
  return rgb(int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]),
             // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative; the pictures were made this way
             int(std::min(acc[3], 1.f) * 255.f + 0.5f));
}

void Canvas::draw(const Canvas& src, float x, float y, float w, float h, float opacity) {
  if (w <= 0 || h <= 0) return;
  int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
  int x1 = std::min(w_, int(std::ceil(x + w))), y1 = std::min(h_, int(std::ceil(y + h)));
  float sx = src.width() / w, sy = src.height() / h;
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      // Works backwards from the destination pixel centre to a source position, so enlarging
      // leaves no holes.
      float u = (px + 0.5f - x) * sx, v = (py + 0.5f - y) * sy;
      if (u < 0 || v < 0 || u > src.width() || v > src.height()) continue;
      Rgba c = sample(src, u, v);
      blend(px, py, c, opacity);
    }
  }
}

void Canvas::drawRotated(const Canvas& src, float cx, float cy, float scale, float a, float opacity) {
  float hw = src.width() * scale * 0.5f, hh = src.height() * scale * 0.5f;
  // Half the diagonal encloses the picture at any angle.
  float r = std::hypot(hw, hh);
  // The negated angle undoes the rotation, leading from a destination pixel back to its source;
  // the picture itself turns the same way as in rotate().
  float s = std::sin(-a), co = std::cos(-a);
  for (int py = std::max(0, int(cy - r)); py < std::min(h_, int(cy + r) + 1); ++py) {
    for (int px = std::max(0, int(cx - r)); px < std::min(w_, int(cx + r) + 1); ++px) {
      float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
      float rx = dx * co - dy * s, ry = dx * s + dy * co;
      float u = rx / scale + src.width() * 0.5f, v = ry / scale + src.height() * 0.5f;
      if (u < 0 || v < 0 || u > src.width() || v > src.height()) continue;
      blend(px, py, sample(src, u, v), opacity);
    }
  }
}

bool Canvas::savePng(const std::string& path) const {
  // The surface borrows px_ rather than copying it, so the canvas must outlive it, and freeing the
  // surface leaves the pixels alone. RGBA32 means r, g, b, a in byte order on any platform,
  // matching px_.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px_.data()), w_, h_, 32, w_ * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return rc == 0;
}

}  // namespace artgen
