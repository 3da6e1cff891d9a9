#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "EngineFixture.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/backend/web/QuadGeometry.h"

namespace {

using ke::Affine;
using ke::QuadDraw;
using ke::QuadGeometry;

class QuadGeometryTest : public EngineTest {};

struct Placement {
  const char* what;
  float x, y, w, h;
  float scale;
  bool flipX, flipY;
};

// The output pixels an opaque white quad lights on a black output, as [x0, x1) x [y0, y1).
struct Lit {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool solid = true;  // every pixel of that box is lit
};

Lit litBy(const std::vector<uint8_t>& rgba, int w, int h) {
  Lit lit{w, h, 0, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rgba[(static_cast<size_t>(y) * w + x) * 4] > 128) {
        lit.x0 = std::min(lit.x0, x);
        lit.y0 = std::min(lit.y0, y);
        lit.x1 = std::max(lit.x1, x + 1);
        lit.y1 = std::max(lit.y1, y + 1);
      }
  for (int y = lit.y0; y < lit.y1; ++y)
    for (int x = lit.x0; x < lit.x1; ++x)
      if (rgba[(static_cast<size_t>(y) * w + x) * 4] <= 128) lit.solid = false;
  return lit;
}

// The browser draws an axis-aligned quad on exactly the pixels the headless shell's software
// renderer fills for it: fractional positions and sizes, a scaled view, edges off the output,
// mirrored pictures.
TEST_F(QuadGeometryTest, AxisAlignedQuadsLandOnThePixelsTheSoftwareRendererFills) {
  const Placement cases[] = {
      {"whole pixels", 10, 12, 20, 8, 1, false, false},
      {"fractional position", 10.6f, 3.3f, 12, 9, 1, false, false},
      {"fractional size", 4, 4, 12.7f, 9.5f, 1, false, false},
      {"partly left of the output", -2.5f, 20, 10, 10, 1, false, false},
      {"scaled view, band edge at a half pixel", 11.3f, 6.7f, 10.4f, 9.1f, 1.5f, false, false},
      {"scaled view, edge a hair short of a pixel", 0, 0, 21.333332f, 10, 1.5f, false, false},
      {"mirrored left to right", 7.5f, 9.25f, 16, 12, 1, true, false},
      {"mirrored top to bottom", 7.5f, 9.25f, 16, 12, 1, false, true},
  };
  std::vector<uint8_t> white(16 * 16 * 4, 255);
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.what);
    auto sdl = ke::SdlRenderer::createOffscreen(64, 64);
    ASSERT_NE(sdl, nullptr);
    ke::RefPtr<ke::Texture> picture = sdl->createTexture(16, 16, white.data());
    for (ke::Texture* texture : {static_cast<ke::Texture*>(nullptr), picture.get()}) {
      if (!texture && (c.flipX || c.flipY)) continue;  // a solid quad has nothing to mirror
      QuadDraw q;
      q.texture = texture;
      q.size = ke::Size(c.w, c.h);
      q.transform = Affine::translation(c.x, c.y);
      q.flipX = c.flipX;
      q.flipY = c.flipY;
      sdl->setDesignMapping({0, 0}, c.scale);
      sdl->beginFrame({0, 0, 0, 255});
      sdl->drawQuad(q);
      sdl->endFrame();
      std::vector<uint8_t> rgba;
      int w = 0, h = 0;
      ASSERT_TRUE(sdl->readOutput(rgba, w, h));
      const Lit lit = litBy(rgba, w, h);

      const Affine toPixels{c.scale, 0, 0, -c.scale, 0, 64};
      QuadGeometry g;
      ASSERT_TRUE(ke::quadGeometry(q, toPixels, c.scale != 1.0f, g));
      EXPECT_TRUE(g.onPixelGrid);
      EXPECT_TRUE(lit.solid);
      EXPECT_EQ(std::max(g.x0, 0), lit.x0);
      EXPECT_EQ(std::max(g.y0, 0), lit.y0);
      EXPECT_EQ(std::min(g.x1, 64), lit.x1);
      EXPECT_EQ(std::min(g.y1, 64), lit.y1);
    }
  }
}

TEST_F(QuadGeometryTest, TextureCoordinatesFollowTheSourceRectangleAndTheMirrors) {
  auto sdl = ke::SdlRenderer::createOffscreen(8, 8);
  ke::RefPtr<ke::Texture> sheet = sdl->createTexture(40, 20, nullptr);
  QuadDraw q;
  q.texture = sheet.get();
  q.source = ke::Rect(10, 5, 20, 10);  // texels from the top-left
  q.size = ke::Size(20, 10);
  q.transform = Affine::translation(3, 4);
  const Affine toPixels{1, 0, 0, -1, 0, 100};  // a 100-pixel-high output
  struct Case {
    bool flipX, flipY;
    float leftU, topV;  // texture coordinates at the quad's top-left pixel corner
  } cases[] = {{false, false, 0.25f, 0.25f}, {true, false, 0.75f, 0.25f}, {false, true, 0.25f, 0.75f}};
  for (const Case& c : cases) {
    q.flipX = c.flipX;
    q.flipY = c.flipY;
    QuadGeometry g;
    ASSERT_TRUE(ke::quadGeometry(q, toPixels, false, g));
    // Copied texel for texel: the source is as large as the quad.
    EXPECT_TRUE(g.texelExact);
    // The shader stretches these texels over the grid rectangle, mirrored as drawn.
    EXPECT_EQ(g.srcX, 10);
    EXPECT_EQ(g.srcY, 5);
    EXPECT_EQ(g.srcW, 20);
    EXPECT_EQ(g.srcH, 10);
    EXPECT_EQ(g.mirrorX, c.flipX);
    EXPECT_EQ(g.mirrorY, c.flipY);
    EXPECT_EQ(g.x0, 3);
    EXPECT_EQ(g.y0, 86);  // top edge at design y 14
    for (const ke::QuadCorner& corner : g.corners) {
      if (corner.x == 3 && corner.y == 86) {
        EXPECT_FLOAT_EQ(corner.u, c.leftU);
        EXPECT_FLOAT_EQ(corner.v, c.topV);
      }
    }
  }
  // Scaled up, a texel covers more than a pixel: no longer a plain copy.
  q.flipX = q.flipY = false;
  q.size = ke::Size(40, 20);
  QuadGeometry g;
  ASSERT_TRUE(ke::quadGeometry(q, toPixels, false, g));
  EXPECT_FALSE(g.texelExact);
}

TEST_F(QuadGeometryTest, TurnedAndSkewedQuadsKeepTheirExactCorners) {
  const Affine toPixels{2, 0, 0, -2, 0, 200};
  // Turned, skewed, and turned half round (mirrored both ways), which the software renderer turns.
  for (const Affine& turn : {Affine::rotation(30), Affine{1, 0, 0.5f, 1, 0, 0}, Affine::rotation(180)}) {
    QuadDraw q;
    q.size = ke::Size(10, 6);
    q.transform = Affine::translation(20.3f, 30.7f) * turn;
    QuadGeometry g;
    ASSERT_TRUE(ke::quadGeometry(q, toPixels, true, g));
    EXPECT_FALSE(g.onPixelGrid);
    const Affine m = toPixels * q.transform;
    const ke::Vec2 expected[4] = {m.apply({0, 6}), m.apply({10, 6}), m.apply({10, 0}), m.apply({0, 0})};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(g.corners[i].x, expected[i].x, 1e-3);
      EXPECT_NEAR(g.corners[i].y, expected[i].y, 1e-3);
      EXPECT_LE(g.x0, std::floor(expected[i].x));
      EXPECT_GE(g.x1, std::ceil(expected[i].x));
      EXPECT_LE(g.y0, std::floor(expected[i].y));
      EXPECT_GE(g.y1, std::ceil(expected[i].y));
    }
  }
}

TEST_F(QuadGeometryTest, QuadsThatDrawNothingAreRefused) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    ke::Size size;
    Affine transform;
    uint8_t alpha;
  } cases[] = {
      {"fully transparent", {10, 10}, {}, 0},
      {"no width", {0, 10}, {}, 255},
      {"scaled to nothing", {10, 10}, Affine::scaling(0, 1), 255},
      {"sent to infinity", {10, 10}, Affine::translation(inf, 0), 255},
      {"not a number", {10, 10}, Affine::scaling(nan, 1), 255},
      {"narrower than a pixel", {0.4f, 10}, Affine::translation(3.2f, 0), 255},
  };
  for (const Case& c : cases) {
    QuadDraw q;
    q.size = c.size;
    q.transform = c.transform;
    q.color.a = c.alpha;
    QuadGeometry g;
    EXPECT_FALSE(ke::quadGeometry(q, Affine{1, 0, 0, -1, 0, 50}, false, g)) << c.what;
  }
}

}  // namespace

namespace {

// The software renderer's stretch of one axis, as the web renderer's shader computes it: pixel i of
// n over m texels gives the texel and the 7-bit weight of the next one.
std::pair<int, int> linearTap(int i, int n, int m) {
  if (m <= 1) return {0, 0};
  const int fp = (32768 * m) / n - 32768 + i * ((m << 16) / n);
  if (fp < 0) return {0, 0};
  const int k = fp >> 16;
  if (k > m - 2) return {m - 2, 128};
  return {k, (fp >> 9) & 127};
}

// A picture stretched and cut by a clip, or by the output's edge, is drawn from the texels the
// visible part shows: the software renderer's pixels follow from the cut grid and source.
TEST_F(QuadGeometryTest, ACutStretchedPictureTakesTheTexelsTheSoftwareRendererTakes) {
  struct Case {
    const char* what;
    float x, y, w, h;  // design units, one per pixel
    bool clip;         // cut by the clip below, else by the output's left and top edges
  } cases[] = {
      {"clipped on the left and the top", 20, 10, 45, 37, true},
      {"clipped on the right and the bottom", 50, 30, 41, 29, true},
      {"clipped on every side", 8, 4, 90, 80, true},
      {"off the output's left and top", -13, 40, 50, 45, false},
  };
  std::vector<uint8_t> texels(13 * 11 * 4);
  std::srand(11);
  for (size_t i = 0; i < texels.size(); ++i)
    texels[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(std::rand() & 255);
  const ke::Rect clipRect(30, 20, 40, 35);  // design, y up
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sdl = ke::SdlRenderer::createOffscreen(96, 96);
    ke::RefPtr<ke::Texture> picture = sdl->createTexture(13, 11, texels.data());
    QuadDraw q;
    q.texture = picture.get();
    q.size = ke::Size(c.w, c.h);
    q.transform = Affine::translation(c.x, c.y);
    sdl->setDesignMapping({0, 0}, 1);
    sdl->beginFrame({0, 0, 0, 255});
    if (c.clip) sdl->pushClip(clipRect);
    sdl->drawQuad(q);
    if (c.clip) sdl->popClip();
    sdl->endFrame();
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl->readOutput(out, w, h));

    QuadGeometry g;
    ASSERT_TRUE(ke::quadGeometry(q, Affine{1, 0, 0, -1, 0, 96}, false, g));
    // The clip in output pixels (y down), or the whole output.
    const int vx0 = c.clip ? 30 : 0, vx1 = c.clip ? 70 : 96, vy0 = c.clip ? 96 - 55 : 0,
              vy1 = c.clip ? 96 - 20 : 96;
    ASSERT_TRUE(ke::cutStretch(96, 96, vx0, vy0, vx1, vy1, g));
    int differing = 0, compared = 0;
    for (int py = std::max(g.y0, vy0); py < std::min(g.y1, vy1); ++py) {
      for (int px = std::max(g.x0, vx0); px < std::min(g.x1, vx1); ++px) {
        const auto [ix, fc] = linearTap(px - g.x0, g.x1 - g.x0, g.srcW);
        const auto [iy, fr] = linearTap(py - g.y0, g.y1 - g.y0, g.srcH);
        const int x0 = g.srcX + ix, y0 = g.srcY + iy;
        const int x1 = g.srcW > 1 ? x0 + 1 : x0, y1 = g.srcH > 1 ? y0 + 1 : y0;
        for (int ch = 0; ch < 3; ++ch) {
          auto t = [&](int tx, int ty) {
            return static_cast<int>(texels[(static_cast<size_t>(ty) * 13 + tx) * 4 + ch]);
          };
          const int v = (t(x0, y0) * (128 - fr) * (128 - fc) + t(x0, y1) * fr * (128 - fc) +
                         t(x1, y0) * (128 - fr) * fc + t(x1, y1) * fr * fc) >>
                        14;
          ++compared;
          if (out[(static_cast<size_t>(py) * w + px) * 4 + ch] != v) ++differing;
        }
      }
    }
    EXPECT_GT(compared, 300);
    EXPECT_EQ(differing, 0) << "of " << compared;
  }
}

}  // namespace
