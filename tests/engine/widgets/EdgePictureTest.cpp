#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/backend/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/RenderCanvas.h"
#include "engine/widgets/ScrollView.h"

namespace {

using widgets_test::near;
using widgets_test::show;
using widgets_test::WidgetTest;

// Pictures that lie wholly outside the pixels they could touch are not handed to SDL at all. The
// ones that reach in by a single pixel still draw it: at each edge of the output, at the edges of
// a scroll view's clip, and inside a canvas larger than the output, whose own size is the bound.
TEST_F(WidgetTest, PicturesReachingInByOnePixelStillDrawIt) {
  ASSERT_TRUE(useSoftwareRenderer(200, 200));
  const std::string blue = solidPicture("blue.png", 40, 40, {0, 0, 255, 255});
  ke::Scene* scene = startScene();

  struct Case {
    const char* edge;
    float x, y;    // centre of the 40 x 40 picture
    float px, py;  // the one pixel of it that is inside
  };
  const Case cases[] = {
      {"left", -19.5f, 100, 0, 100},
      {"right", 219.5f, 100, 199, 100},
      {"bottom", 100, -19.5f, 100, 0},
      {"top", 100, 219.5f, 100, 199},
  };
  for (const Case& c : cases) {
    ke::Sprite* s = ke::Sprite::create(blue);
    s->setPosition(c.x, c.y);
    scene->addChild(s);
    frames(1);
    ASSERT_TRUE(capture());
    EXPECT_TRUE(near(at(c.px, c.py), 0, 0, 255, 2)) << c.edge << ": " << show(at(c.px, c.py));
    s->removeFromParent();
  }

  // A scroll view clips to its 100 x 100 view at (50, 50); a picture reaching one pixel into it
  // from below still shows there, and one wholly below it shows nowhere.
  auto* view = ke::ScrollView::create(ke::Size(100, 100));
  view->setPosition(50, 50);
  view->setContentSize(ke::Size(100, 100));
  view->setContentOffset({0, 0});
  scene->addChild(view);
  ke::Sprite* inside = ke::Sprite::create(blue);
  inside->setPosition(50, -19.5f);  // view space: top row at y = 0.5
  view->container()->addChild(inside);
  ke::Sprite* below = ke::Sprite::create(blue);
  below->setPosition(30, -30);  // view space: wholly below the view
  view->container()->addChild(below);
  frames(1);
  ASSERT_TRUE(capture());
  EXPECT_TRUE(near(at(100, 50), 0, 0, 255, 2)) << "clip edge: " << show(at(100, 50));
  EXPECT_TRUE(near(at(80, 30), 0, 0, 0, 2)) << "outside the clip: " << show(at(80, 30));
  view->removeFromParent();

  // A canvas of 400 x 400 behind an output of 200 x 200: a picture beyond the output but within
  // the canvas is drawn into the canvas.
  ke::Sprite* far = ke::Sprite::create(blue);
  far->setPosition(300, 300);
  scene->addChild(far);
  ke::RenderCanvas* canvas = ke::RenderCanvas::create(400, 400);
  ASSERT_TRUE(canvas->begin({0, 0, 0, 255}, {0, 0}));
  canvas->drawNode(far);
  canvas->end();
  ke::Image img;
  ASSERT_TRUE(canvas->readPixels(img));
  const uint8_t* p = &img.rgba[(static_cast<size_t>(400 - 300) * 400 + 300) * 4];
  EXPECT_EQ(p[2], 255) << "canvas pixel (300, 300): " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

}  // namespace
