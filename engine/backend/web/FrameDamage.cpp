#include "engine/backend/web/FrameDamage.h"

#include <algorithm>

namespace ke {

PixelRect PixelRect::intersection(const PixelRect& o) const {
  PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return r.empty() ? PixelRect() : r;
}

PixelRect PixelRect::unionWith(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DamageTracker::merge(std::vector<PixelRect>& rects) {
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
              rects.end());
  // Two rectangles are joined when they overlap or when their union wastes little.
  bool joined = true;
  while (joined) {
    joined = false;
    for (size_t i = 0; i < rects.size() && !joined; ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const PixelRect u = rects[i].unionWith(rects[j]);
        if (rects[i].intersects(rects[j]) || u.area() <= (rects[i].area() + rects[j].area()) * 5 / 4) {
          rects[i] = u;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
      }
    }
  }
  if (rects.size() > kMaxRects) {
    PixelRect all;
    for (const auto& r : rects) all = all.unionWith(r);
    rects.assign(1, all);
  }
}

FrameDamage DamageTracker::compare(const std::vector<PixelRect>& lastBounds,
                                   const std::vector<PixelRect>& bounds,
                                   const std::function<bool(size_t, size_t)>& same, int outputWidth,
                                   int outputHeight) {
  FrameDamage damage;
  const size_t n = lastBounds.size(), m = bounds.size();
  size_t head = 0;
  while (head < n && head < m && same(head, head)) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
  const PixelRect output{0, 0, outputWidth, outputHeight};
  // The draws between the first and the last change are matched in order: a draw the same as before
  // paints the same pixels over the same draws below it, so only the ones that changed, came or went
  // damage (the field under a moving unit and the label above it is not drawn again). A draw that
  // matches none nearby counts as changed on both sides.
  const auto damageOld = [&](size_t i) { damage.rects.push_back(lastBounds[i].intersection(output)); };
  const auto damageNew = [&](size_t j) { damage.rects.push_back(bounds[j].intersection(output)); };
  size_t i = head, j = head;
  const size_t endOld = n - tail, endNew = m - tail;
  while (i < endOld && j < endNew) {
    if (same(i, j)) {
      ++i;
      ++j;
      continue;
    }
    size_t gone = 0, came = 0;
    for (size_t d = 1; d <= kLookAhead && !gone && !came; ++d) {
      if (i + d < endOld && same(i + d, j))
        gone = d;
      else if (j + d < endNew && same(i, j + d))
        came = d;
    }
    if (gone) {
      for (; gone > 0; --gone) damageOld(i++);
    } else if (came) {
      for (; came > 0; --came) damageNew(j++);
    } else {
      damageOld(i++);
      damageNew(j++);
    }
  }
  for (; i < endOld; ++i) damageOld(i);
  for (; j < endNew; ++j) damageNew(j);
  merge(damage.rects);
  long long area = 0;
  for (const auto& r : damage.rects) area += r.area();
  // Most of the output damaged: one clear and one pass cost less than many scissored ones.
  if (area * 10 > output.area() * 6) {
    damage.full = true;
    damage.rects.clear();
  }
  return damage;
}

}  // namespace ke
