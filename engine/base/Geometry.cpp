/*
 * Rectangle overlap and union work on min and max edges, then convert back to origin and size; the
 * transforms use the column layout that Affine::apply expects.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <numbers>

namespace ke {

Rect Rect::intersection(const Rect& o) const {
  float x0 = std::max(minX(), o.minX());
  float y0 = std::max(minY(), o.minY());
  float x1 = std::min(maxX(), o.maxX());
  float y1 = std::min(maxY(), o.maxY());
  // Touching edges count as no overlap here, although intersects() accepts them: spans 0..10 and
  // 10..15 give x0 = x1 = 10.
  if (x1 <= x0 || y1 <= y0) return Rect();
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::unionWith(const Rect& o) const {
  float x0 = std::min(minX(), o.minX());
  float y0 = std::min(minY(), o.minY());
  float x1 = std::max(maxX(), o.maxX());
  float y1 = std::max(maxY(), o.maxY());
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Affine Affine::rotation(float degreesClockwise) {
  // Clockwise on screen with y up is a negative mathematical angle.
  float r = -degreesClockwise * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  // For 90 degrees c is about 0 and s is -1, so (1, 0) maps to about (0, -1), pointing down.
  return {c, s, -s, c, 0, 0};
}

Affine Affine::inverse() const {
  float det = determinant();
  if (det == 0 || !std::isfinite(det)) return identity();
  float id = 1.0f / det;
  Affine r;
  r.a = d * id;
  r.b = -b * id;
  r.c = -c * id;
  r.d = a * id;
  // The inverse translation is the inverted 2x2 part applied to (-tx, -ty).
  r.tx = (c * ty - d * tx) * id;
  r.ty = (b * tx - a * ty) * id;
  return r;
}

Rect Affine::applyRect(const Rect& rect) const {
  Vec2 p[4] = {apply({rect.minX(), rect.minY()}), apply({rect.maxX(), rect.minY()}),
               apply({rect.maxX(), rect.maxY()}), apply({rect.minX(), rect.maxY()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace ke
