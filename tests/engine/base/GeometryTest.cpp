/*
 * Checks the engine's 2D transforms, rectangles and colour products against results worked out by
 * hand, with a small tolerance where rotation brings in rounding and exact equality elsewhere.
 */
#include <gtest/gtest.h>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace {

using ke::Affine;
using ke::Rect;
using ke::Vec2;

void expectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST(GeometryTest, RotationIsClockwiseOnScreen) {
  // y up: turning (1, 0) a quarter clockwise points down.
  expectNear(Affine::rotation(90).apply({1, 0}), {0, -1});
  expectNear(Affine::rotation(-90).apply({1, 0}), {0, 1});
}

TEST(GeometryTest, InverseUndoesACombinedTransform) {
  // Unequal scales combined with a turn and a shift make an inverse that mishandles any one part,
  // or their order, miss the point.
  Affine m = Affine::translation(30, -7) * Affine::rotation(33) * Affine::scaling(2, 0.5f);
  Vec2 p{12.5f, -3};
  expectNear(m.inverse().apply(m.apply(p)), p);
  expectNear((m * m.inverse()).apply(p), p);
}

TEST(GeometryTest, SingularTransformInvertsToIdentityInsteadOfInfinities) {
  // A zero scale flattens the plane to one point, so the determinant is 0 and no real inverse
  // exists.
  Affine zero = Affine::scaling(0, 0);
  Affine inv = zero.inverse();
  EXPECT_EQ(inv, Affine::identity());
}

TEST(GeometryTest, RectIntersectionUnionAndContainment) {
  Rect a(0, 0, 10, 10), b(5, 5, 10, 10), far(20, 20, 1, 1);
  EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
  EXPECT_EQ(a.intersection(far), Rect());
  EXPECT_EQ(a.unionWith(far), Rect(0, 0, 21, 21));
  EXPECT_TRUE(a.containsPoint({10, 10}));  // edges count
  EXPECT_FALSE(a.containsPoint({10.01f, 5}));
}

TEST(GeometryTest, TransformedRectIsItsBoundingBox) {
  // The square's half-diagonal is √2, so turned by 45 degrees it spans 2√2, about 2.828.
  Rect r = Affine::rotation(45).applyRect(Rect(-1, -1, 2, 2));
  EXPECT_NEAR(r.size.width, 2.828427f, 1e-4f);
  EXPECT_NEAR(r.midX(), 0, 1e-5f);
}

TEST(GeometryTest, ColourProductKeepsWhiteNeutralAndRounds) {
  EXPECT_EQ(ke::multiplyChannel(255, 77), 77);
  EXPECT_EQ(ke::multiplyChannel(0, 200), 0);
  // 128 * 128 / 255 is about 64.25, which gives 64.
  EXPECT_EQ(ke::multiplyChannel(128, 128), 64);
  EXPECT_EQ(ke::multiply({255, 128, 0}, {128, 255, 255}), ke::Color3B(128, 128, 0));
}

}  // namespace
