#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/backend/web/FrameDamage.h"

namespace {

using ke::DamageTracker;
using ke::FrameDamage;
using ke::PixelRect;

// A draw of the fixture: a rectangle of one colour, painted over what is there.
struct Box {
  PixelRect r;
  uint32_t color;
  bool operator==(const Box&) const = default;
};

constexpr int kW = 96, kH = 64;

std::vector<PixelRect> boundsOf(const std::vector<Box>& frame) {
  std::vector<PixelRect> b;
  b.reserve(frame.size());
  for (const Box& box : frame) b.push_back(box.r);
  return b;
}

FrameDamage compare(const std::vector<Box>& last, const std::vector<Box>& now) {
  return DamageTracker::compare(
      boundsOf(last), boundsOf(now), [&](size_t i, size_t j) { return last[i] == now[j]; }, kW, kH);
}

// Paints `frame` into `pixels`, only inside `area` (the clear colour first), as the renderer redraws.
void paint(std::vector<uint32_t>& pixels, const std::vector<Box>& frame, const PixelRect& area) {
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x) pixels[y * kW + x] = 0;
  for (const Box& box : frame) {
    const PixelRect s = box.r.intersection(area);
    for (int y = s.y0; y < s.y1; ++y)
      for (int x = s.x0; x < s.x1; ++x) pixels[y * kW + x] = box.color;
  }
}

// Drawn again only where the tracker says, a sequence of frames ends with exactly the pixels of
// drawing every frame whole: boxes moving, appearing, vanishing, changing colour and order.
TEST(FrameDamageTest, RedrawingOnlyTheDamageGivesTheWholeFramesPixels) {
  std::srand(7);
  auto rnd = [](int n) { return std::rand() % n; };
  std::vector<Box> frame;
  for (int i = 0; i < 12; ++i) {
    int x = rnd(kW - 10), y = rnd(kH - 10);
    frame.push_back({{x, y, x + 4 + rnd(20), y + 4 + rnd(16)}, static_cast<uint32_t>(i + 1)});
  }
  std::vector<uint32_t> kept(kW * kH, 0), whole(kW * kH, 0);
  paint(kept, frame, {0, 0, kW, kH});
  for (int step = 0; step < 400; ++step) {
    std::vector<Box> next = frame;
    switch (rnd(5)) {
      case 0: {  // one moves
        Box& b = next[rnd(static_cast<int>(next.size()))];
        const int dx = rnd(7) - 3, dy = rnd(7) - 3;
        b.r = {b.r.x0 + dx, b.r.y0 + dy, b.r.x1 + dx, b.r.y1 + dy};
        break;
      }
      case 1:  // one appears somewhere in the order
        next.insert(next.begin() + rnd(static_cast<int>(next.size()) + 1),
                    {{rnd(kW), rnd(kH), rnd(kW) + 8, rnd(kH) + 8}, static_cast<uint32_t>(100 + step)});
        break;
      case 2:  // one goes
        if (next.size() > 4) next.erase(next.begin() + rnd(static_cast<int>(next.size())));
        break;
      case 3:  // two change places in the order
        std::swap(next[rnd(static_cast<int>(next.size()))], next[rnd(static_cast<int>(next.size()))]);
        break;
      default:  // nothing changes
        break;
    }
    const FrameDamage damage = compare(frame, next);
    if (damage.full) {
      paint(kept, next, {0, 0, kW, kH});
    } else {
      for (const PixelRect& r : damage.rects) paint(kept, next, r);
    }
    paint(whole, next, {0, 0, kW, kH});
    ASSERT_EQ(kept, whole) << "at step " << step;
    frame = next;
  }
}

TEST(FrameDamageTest, DamageIsWhereTheFramesDifferAndNothingElse) {
  const std::vector<Box> base = {{{0, 0, 96, 64}, 1}, {{10, 10, 20, 20}, 2}, {{50, 30, 60, 40}, 3}};
  {
    const FrameDamage d = compare(base, base);
    EXPECT_FALSE(d.full);
    EXPECT_TRUE(d.rects.empty());
  }
  {  // a unit steps a pixel to the left: its old and new place, joined
    auto moved = base;
    moved[2].r = {49, 30, 59, 40};
    const FrameDamage d = compare(base, moved);
    ASSERT_EQ(d.rects.size(), 1u);
    EXPECT_EQ(d.rects[0].x0, 49);
    EXPECT_EQ(d.rects[0].x1, 60);
    EXPECT_EQ(d.rects[0].y0, 30);
    EXPECT_EQ(d.rects[0].y1, 40);
  }
  {  // one appears between the others: only its own pixels, though every later draw moved up one
    auto more = base;
    more.insert(more.begin() + 2, {{70, 5, 80, 15}, 9});
    const FrameDamage d = compare(base, more);
    ASSERT_EQ(d.rects.size(), 1u);
    EXPECT_EQ(d.rects[0].area(), 100);
  }
  {  // far apart changes stay two small rectangles
    auto two = base;
    two[1].color = 7;
    two[2].color = 8;
    const FrameDamage d = compare(base, two);
    EXPECT_EQ(d.rects.size(), 2u);
  }
  {  // a change near the start and one near the end: the large draw between them is not redrawn
    std::vector<Box> five = base;
    five.insert(five.begin() + 2, {{20, 0, 90, 64}, 4});
    five.push_back({{0, 0, 4, 4}, 6});
    auto ends = five;
    ends[1].r = {11, 10, 21, 20};
    ends[4].color = 9;
    const FrameDamage d = compare(five, ends);
    ASSERT_FALSE(d.full);
    long long area = 0;
    for (const PixelRect& r : d.rects) area += r.area();
    EXPECT_EQ(area, 11 * 10 + 16);
  }
  {  // one goes near the start while one changes near the end: still not the large draw between
    std::vector<Box> five = base;
    five.insert(five.begin() + 2, {{20, 0, 90, 64}, 4});
    five.push_back({{0, 0, 4, 4}, 6});
    auto fewer = five;
    fewer.erase(fewer.begin() + 1);
    fewer.back().color = 9;
    const FrameDamage d = compare(five, fewer);
    ASSERT_FALSE(d.full);
    long long area = 0;
    for (const PixelRect& r : d.rects) area += r.area();
    EXPECT_EQ(area, 10 * 10 + 16);
  }
  {  // the background changes: all of it
    auto back = base;
    back[0].color = 5;
    EXPECT_TRUE(compare(base, back).full);
  }
}

TEST(FrameDamageTest, ManyScatteredChangesAreJoinedIntoFewRectangles) {
  std::vector<PixelRect> rects;
  rects.reserve(40);
  for (int i = 0; i < 40; ++i) rects.push_back({i * 2, (i * 7) % 60, i * 2 + 1, (i * 7) % 60 + 1});
  DamageTracker::merge(rects);
  EXPECT_LE(rects.size(), DamageTracker::kMaxRects);
  for (int i = 0; i < 40; ++i) {
    const PixelRect p{i * 2, (i * 7) % 60, i * 2 + 1, (i * 7) % 60 + 1};
    bool covered = false;
    for (const PixelRect& r : rects) covered = covered || p.intersection(r).area() == 1;
    EXPECT_TRUE(covered) << i;
  }
}

}  // namespace
