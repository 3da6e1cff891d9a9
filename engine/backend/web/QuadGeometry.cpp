#include "engine/backend/web/QuadGeometry.h"

#include <algorithm>
#include <cmath>

namespace ke {

namespace {

// Each edge to the pixel it lies in (an edge a rounding error short of a pixel's edge counts as
// on it), so that bands meeting in the view meet on the screen; a sliver this would empty stays.
void cutToPixelEdges(float& x, float& y, float& w, float& h) {
  constexpr float kSlack = 1.0f / 256;
  auto edge = [](float e) { return std::floor(e + kSlack); };
  const float x0 = edge(x), y0 = edge(y);
  const float cw = edge(x + w) - x0, ch = edge(y + h) - y0;
  if (cw < 1 || ch < 1) return;
  x = x0;
  y = y0;
  w = cw;
  h = ch;
}

}  // namespace

bool quadGeometry(const QuadDraw& q, const Affine& designToPixels, bool scaledView, QuadGeometry& out) {
  if (q.color.a == 0 || q.size.width <= 0 || q.size.height <= 0) return false;
  Affine m = designToPixels * q.transform;
  const float w = q.size.width, h = q.size.height;
  if (q.flipX) m = m * Affine{-1, 0, 0, 1, w, 0};
  if (q.flipY) m = m * Affine{1, 0, 0, -1, 0, h};

  const Vec2 topLeft = m.apply({0, h});
  const Vec2 u = m.applyVector({w, 0});   // along the picture's rows
  const Vec2 v = m.applyVector({0, -h});  // down the picture's columns
  constexpr float kFar = 1e6f;
  for (float c : {topLeft.x, topLeft.y, u.x, u.y, v.x, v.y}) {
    if (!(std::fabs(c) < kFar)) return false;
  }
  if (u.length() < 1e-6f || v.length() < 1e-6f) return false;

  // Source texels, whole ones, as the software renderer takes them.
  float tw = 1, th = 1, s0 = 0, t0 = 0, s1 = 1, t1 = 1;
  int srcX = 0, srcY = 0, srcW = 1, srcH = 1;
  if (q.texture) {
    tw = static_cast<float>(q.texture->width());
    th = static_cast<float>(q.texture->height());
    int sx = 0, sy = 0;
    srcW = q.texture->width();
    srcH = q.texture->height();
    if (!q.source.size.empty()) {
      sx = srcX = static_cast<int>(std::lround(q.source.origin.x));
      sy = srcY = static_cast<int>(std::lround(q.source.origin.y));
      srcW = static_cast<int>(std::lround(q.source.size.width));
      srcH = static_cast<int>(std::lround(q.source.size.height));
    }
    s0 = static_cast<float>(sx) / tw;
    t0 = static_cast<float>(sy) / th;
    s1 = static_cast<float>(sx + srcW) / tw;
    t1 = static_cast<float>(sy + srcH) / th;
  }
  const Vec2 p[4] = {topLeft, topLeft + u, topLeft + u + v, topLeft + v};
  const float us[4] = {s0, s1, s1, s0}, vs[4] = {t0, t0, t1, t1};

  out = QuadGeometry();
  // Upright, or mirrored along one axis: the software renderer copies these to a rectangle of
  // whole pixels. Turned half round (mirrored both ways) it turns the picture like any other angle.
  const bool axisAligned = std::fabs(u.y) < 1e-4f && std::fabs(v.x) < 1e-4f && (u.x > 0 || v.y > 0);
  if (axisAligned) {
    float x = std::min(p[0].x, p[1].x), y = std::min(p[0].y, p[3].y);
    float rw = std::fabs(u.x), rh = std::fabs(v.y);
    if (scaledView) cutToPixelEdges(x, y, rw, rh);
    // Position and size truncated each on its own, as the software renderer stores them.
    const auto ix = static_cast<float>(static_cast<int>(x)), iy = static_cast<float>(static_cast<int>(y));
    const auto iw = static_cast<float>(static_cast<int>(rw)), ih = static_cast<float>(static_cast<int>(rh));
    if (iw < 1 || ih < 1) return false;
    const bool right = u.x > 0, down = v.y > 0;
    for (int i = 0; i < 4; ++i) {
      // Corner i of the picture lands on the rectangle's side its exact position lies on.
      const bool atRight = (i == 1 || i == 2) == right;
      const bool atBottom = (i == 2 || i == 3) == down;
      out.corners[i] = {atRight ? ix + iw : ix, atBottom ? iy + ih : iy, us[i], vs[i]};
    }
    out.onPixelGrid = true;
    out.srcX = srcX;
    out.srcY = srcY;
    out.srcW = srcW;
    out.srcH = srcH;
    out.mirrorX = !right;
    out.mirrorY = !down;
    out.texelExact = q.texture && static_cast<int>(iw) == srcW && static_cast<int>(ih) == srcH;
    out.x0 = static_cast<int>(ix);
    out.y0 = static_cast<int>(iy);
    out.x1 = out.x0 + static_cast<int>(iw);
    out.y1 = out.y0 + static_cast<int>(ih);
    return true;
  }
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (int i = 0; i < 4; ++i) {
    out.corners[i] = {p[i].x, p[i].y, us[i], vs[i]};
    minX = std::min(minX, p[i].x);
    maxX = std::max(maxX, p[i].x);
    minY = std::min(minY, p[i].y);
    maxY = std::max(maxY, p[i].y);
  }
  // A pixel of margin: a pixel is drawn when its centre is inside, never beyond the corners.
  out.x0 = static_cast<int>(std::floor(minX)) - 1;
  out.y0 = static_cast<int>(std::floor(minY)) - 1;
  out.x1 = static_cast<int>(std::ceil(maxX)) + 1;
  out.y1 = static_cast<int>(std::ceil(maxY)) + 1;
  return true;
}

namespace {

// One axis of the cut: the pixels [p0, p0 + n) showing texels [t0, t0 + m), seen through
// [v0, v1). Pixels and texels as the software renderer counts them: inclusive ends in doubles,
// rounded to the nearest whole at the end.
bool cutAxis(int v0, int v1, int& p0, int& n, int& t0, int& m) {
  const double scaling = static_cast<double>(n) / m;
  double d0 = p0 - v0, d1 = d0 + n - 1;
  double s0 = t0, s1 = t0 + m - 1;
  const int width = v1 - v0;
  if (d0 < 0) {
    s0 -= d0 / scaling;
    d0 = 0;
  }
  if (d1 >= width) {
    s1 -= (d1 - width + 1) / scaling;
    d1 = width - 1;
  }
  d0 += v0;
  d1 += v0;
  const int ns0 = static_cast<int>(std::floor(s0 + 0.5));
  const int nm = static_cast<int>(std::floor(s1 + 1 + 0.5)) - ns0;
  const int np0 = static_cast<int>(std::floor(d0 + 0.5));
  const int nn = static_cast<int>(std::floor(d1 - d0 + 1.5));
  if (nm <= 0 || nn <= 0) return false;
  p0 = np0;
  n = nn;
  t0 = ns0;
  m = nm;
  return true;
}

}  // namespace

bool cutStretch(int outputWidth, int outputHeight, int clipX0, int clipY0, int clipX1, int clipY1,
                QuadGeometry& g) {
  if (!g.onPixelGrid || g.mirrorX || g.mirrorY) return true;
  // Past the output's edges: stretched whole into a picture of its own, then cut.
  if (g.x0 < 0 || g.y0 < 0 || g.x1 > outputWidth || g.y1 > outputHeight) return true;
  if (g.x0 >= clipX0 && g.y0 >= clipY0 && g.x1 <= clipX1 && g.y1 <= clipY1) return true;
  int x = g.x0, w = g.x1 - g.x0, y = g.y0, h = g.y1 - g.y0;
  if (!cutAxis(clipX0, clipX1, x, w, g.srcX, g.srcW) || !cutAxis(clipY0, clipY1, y, h, g.srcY, g.srcH))
    return false;
  g.x0 = x;
  g.x1 = x + w;
  g.y0 = y;
  g.y1 = y + h;
  g.texelExact = false;
  return true;
}

}  // namespace ke
