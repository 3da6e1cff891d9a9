#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/scene/Sprite.h"

namespace {

using widgets_test::near;
using widgets_test::show;
using widgets_test::WidgetTest;

// Opaque pictures are copied without blending where that gives the same pixels. Where it would
// not - faded, turned or mirrored, or a picture with any clear pixel - what is below still shows.
TEST_F(WidgetTest, OpaquePicturesCoverOrBlendExactlyAsBlendedOnesDo) {
  ASSERT_TRUE(useSoftwareRenderer(200, 200));
  std::string red = solidPicture("red.png", 200, 200, {255, 0, 0, 255});
  std::string blue = solidPicture("blue.png", 40, 40, {0, 0, 255, 255});
  // Blue with one clear corner pixel: not opaque, so it keeps blending everywhere.
  std::string holed = writePicture("holed.png", 40, 40, [](int x, int y) {
    return x == 0 && y == 0 ? widgets_test::Rgba{0, 0, 0, 0} : widgets_test::Rgba{0, 0, 255, 255};
  });
  ke::Scene* scene = startScene();
  ke::Sprite* bg = ke::Sprite::create(red);
  bg->setPosition(100, 100);
  scene->addChild(bg, 0);

  struct Case {
    const char* what;
    std::string picture;
    uint8_t opacity;
    float rotation;
    bool flip;
    int r, g, b;     // at the middle of the picture
    bool cornerRed;  // just outside a 40 x 40 box turned 45 degrees, inside its bounds
  };
  const Case cases[] = {
      {"opaque, upright", blue, 255, 0, false, 0, 0, 255, false},
      {"opaque, half faded", blue, 128, 0, false, 127, 0, 128, false},
      {"opaque, turned", blue, 255, 45, false, 0, 0, 255, true},
      {"opaque, mirrored", blue, 255, 0, true, 0, 0, 255, false},
      {"one clear pixel", holed, 255, 0, false, 0, 0, 255, false},
      {"one clear pixel, faded", holed, 64, 0, false, 191, 0, 64, false},
  };
  for (const Case& c : cases) {
    ke::Sprite* s = ke::Sprite::create(c.picture);
    s->setPosition(100, 100);
    s->setOpacity(c.opacity);
    s->setRotation(c.rotation);
    s->setFlippedX(c.flip);
    scene->addChild(s, 1);
    frames(1);
    ASSERT_TRUE(capture());
    EXPECT_TRUE(near(at(100, 100), c.r, c.g, c.b, 6)) << c.what << ": " << show(at(100, 100));
    // Well outside the picture the background is untouched.
    EXPECT_TRUE(near(at(20, 20), 255, 0, 0, 2)) << c.what << ": " << show(at(20, 20));
    if (c.cornerRed) {
      // (100 + 18, 100 + 18) lies in the turned picture's bounds but outside the picture itself.
      EXPECT_TRUE(near(at(118, 118), 255, 0, 0, 8)) << c.what << ": " << show(at(118, 118));
    }
    s->removeFromParent();
  }
}

}  // namespace
