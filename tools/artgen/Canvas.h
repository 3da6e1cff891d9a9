#pragma once
// A small RGBA raster with anti-aliased flat shapes. Shapes are signed distance functions
// (negative inside), so every edge gets the same soft one-pixel ramp and outlines are just a
// second, wider fill underneath. Image coordinates: origin top-left, y down.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr Rgba rgb(int r, int g, int b, int a = 255) {
  return Rgba{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}
Rgba mix(Rgba a, Rgba b, float t);
Rgba shade(Rgba c, float f);  // f < 1 darkens, f > 1 lightens towards white
Rgba withAlpha(Rgba c, int a);
Rgba hsv(float hDeg, float s, float v, int a = 255);

struct Vec {
  float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
Vec rotate(Vec p, Vec centre, float radians);

// Signed distance of a point to a shape; the shape also knows its bounding box.
struct Shape {
  std::function<float(float, float)> dist;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape roundRect(float x, float y, float w, float h, float r);
Shape rect(float x, float y, float w, float h);
Shape capsule(Vec a, Vec b, float r);  // a thick line with round ends
Shape polygon(const std::vector<Vec>& pts);
Shape ring(float cx, float cy, float r, float thickness);
Shape grow(const Shape& s, float by);  // outline helper: the shape widened by `by`
Shape subtract(const Shape& a, const Shape& b);
Shape unite(const Shape& a, const Shape& b);

using ColorFn = std::function<Rgba(float, float)>;

class Canvas {
 public:
  Canvas(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  const std::vector<uint8_t>& pixels() const { return px_; }  // RGBA, straight alpha
  std::vector<uint8_t>& pixels() { return px_; }

  void clear(Rgba c);
  void blend(int x, int y, Rgba c, float coverage);
  void fill(const Shape& s, Rgba c);
  void fill(const Shape& s, const ColorFn& c);
  // Fill with a dark outline of `ow` pixels around it.
  void shape(const Shape& s, Rgba fillColor, Rgba outline, float ow = 2.f);
  void stroke(const Shape& s, Rgba c, float width);
  void verticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom);
  // Draws `src` scaled into the rectangle (bilinear), multiplied by `tint`.
  void draw(const Canvas& src, float x, float y, float w, float h, float opacity = 1.f);
  void drawRotated(const Canvas& src, float cx, float cy, float scale, float radians, float opacity = 1.f);
  Rgba at(int x, int y) const;

  bool savePng(const std::string& path) const;

 private:
  int w_, h_;
  std::vector<uint8_t> px_;
};

}  // namespace artgen
