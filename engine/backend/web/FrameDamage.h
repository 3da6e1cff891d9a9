#pragma once
// Which parts of the output a frame must draw again when the output keeps its pixels from the
// frame before. The draws of both frames are compared in order: the longest run that is the same
// at the start and at the end stays as it was, and every draw between them - of the old frame and
// of the new - marks its pixels as damaged. A pixel outside every damaged draw is covered by the
// same draws, in the same order, in both frames, so it already holds what the new frame would
// draw. The idle main screen changes a few units on one floor: a few small rectangles.
#include <cstddef>
#include <functional>
#include <vector>

namespace ke {

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
  bool operator==(const PixelRect&) const = default;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool intersects(const PixelRect& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  PixelRect intersection(const PixelRect& o) const;
  PixelRect unionWith(const PixelRect& o) const;
};

struct FrameDamage {
  bool full = false;             // draw the whole output
  std::vector<PixelRect> rects;  // else these (none: nothing changed), within the output
};

class DamageTracker {
 public:
  // More rectangles than this are joined into their bounding box.
  static constexpr size_t kMaxRects = 16;
  // How far ahead a changed draw is looked for among the next ones (draws that came or went).
  static constexpr size_t kLookAhead = 8;

  // `same(i, j)`: draw i of the last frame equals draw j of this one. `lastBounds` and `bounds` are
  // the pixels each draw may touch. The whole output when the damage covers most of it (a frame
  // with nothing before it to compare is the caller's to draw whole).
  static FrameDamage compare(const std::vector<PixelRect>& lastBounds, const std::vector<PixelRect>& bounds,
                             const std::function<bool(size_t, size_t)>& same, int outputWidth,
                             int outputHeight);
  // Joins overlapping rectangles (and those whose union costs little more than both) until at most
  // kMaxRects remain.
  static void merge(std::vector<PixelRect>& rects);
};

}  // namespace ke
