/*
 * Draws a small scene into an off-screen canvas and checks the resulting pixels, either read back
 * directly or saved to a picture file and loaded again. Most tests go through `paint()`, which
 * brackets the drawing with begin and end, and then through a save whose outcome arrives later on
 * the main-thread queue. Draining that queue by hand stands in for the next frame, so a test must
 * drain before it looks at the recorded result.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "WidgetFixture.h"
#include "engine/backend/Image.h"
#include "engine/base/Files.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/RenderCanvas.h"

namespace {

using ke::RenderCanvas;
using widgets_test::Rgba;
using widgets_test::WidgetTest;

// Four bytes a pixel, rows from the top: in a 64-wide image (16, 47) starts at byte (47 * 64 + 16)
// * 4 = 12096. Nothing checks the range, so x and y must lie inside the image.
Rgba pixelOf(const ke::Image& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// `calls` tells a callback that has not run yet from one that reported failure, since `ok` is
// false in both cases.
struct SaveResult {
  int calls = 0;
  bool ok = false;
  std::string path;
};

class RenderCanvasTest : public WidgetTest {
 protected:
  // A blue 64 x 64 texture with a red 16 x 16 square whose bottom-left corner is at (8, 8).
  RenderCanvas* paint() {
    ke::Scene* scene = startScene();
    std::string red = solidPicture("red.png", 16, 16, {255, 0, 0, 255});
    auto* sprite = ke::Sprite::create(red);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(8, 8);
    scene->addChild(sprite);
    RenderCanvas* rt = RenderCanvas::create(64, 64);
    // The second argument is the design point that falls on the texture's bottom-left corner. With
    // {0, 0} the square keeps its own coordinates, 8 to 24 both ways.
    EXPECT_TRUE(rt->begin({0, 0, 255, 255}, {0, 0}));
    rt->drawNode(sprite);
    rt->end();
    return rt;
  }

  // The callback writes through a reference, so the result must outlive the drain that runs it.
  RenderCanvas::SaveCallback recorder(SaveResult& r) {
    return [&r](RenderCanvas*, const std::string& path, bool ok) {
      ++r.calls;
      r.ok = ok;
      r.path = path;
    };
  }
};

TEST_F(RenderCanvasTest, SavedPngHoldsTheDrawnColours) {
  ASSERT_TRUE(useSoftwareRenderer(320, 240));
  RenderCanvas* rt = paint();
  SaveResult result;
  EXPECT_TRUE(rt->saveToFile("captureScene1.png", recorder(result)));
  EXPECT_EQ(result.calls, 0);  // told at the start of the next frame
  ke::context().mainThread().drain();
  ASSERT_EQ(result.calls, 1);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.path, ke::context().files().writableDir() + "/captureScene1.png");

  ke::Image img;
  ASSERT_TRUE(ke::readImageFile(result.path, img));
  ASSERT_EQ(img.width, 64);
  ASSERT_EQ(img.height, 64);
  // Design y goes up, picture rows go down: the square's rows are 40-55 from the top.
  Rgba inSquare = pixelOf(img, 16, 47), outside = pixelOf(img, 40, 20), corner = pixelOf(img, 8, 55);
  EXPECT_TRUE(widgets_test::near(inSquare, 255, 0, 0, 2)) << widgets_test::show(inSquare);
  EXPECT_TRUE(widgets_test::near(corner, 255, 0, 0, 2)) << widgets_test::show(corner);
  EXPECT_TRUE(widgets_test::near(outside, 0, 0, 255, 2)) << widgets_test::show(outside);
  // One pixel diagonally out from the square's corner at (8, 55). Together the two pin the square
  // to the exact pixel and would catch a flipped or shifted picture.
  EXPECT_TRUE(widgets_test::near(pixelOf(img, 7, 56), 0, 0, 255, 2));
}

// JPEG is lossy, hence the tolerance of 40 and sample points well away from the square's edge. The
// upper-case extension has to be accepted as well.
TEST_F(RenderCanvasTest, JpegIsWrittenToo) {
  ASSERT_TRUE(useSoftwareRenderer(320, 240));
  RenderCanvas* rt = paint();
  SaveResult result;
  EXPECT_TRUE(rt->saveToFile("shot.JPG", recorder(result)));
  ke::context().mainThread().drain();
  ASSERT_TRUE(result.ok);
  ke::Image img;
  ASSERT_TRUE(ke::readImageFile(result.path, img));
  EXPECT_TRUE(widgets_test::near(pixelOf(img, 16, 47), 255, 0, 0, 40));
  EXPECT_TRUE(widgets_test::near(pixelOf(img, 40, 20), 0, 0, 255, 40));
}

TEST_F(RenderCanvasTest, RefusesNamesThatAreNotPlainPictureFiles) {
  ASSERT_TRUE(useSoftwareRenderer(320, 240));
  RenderCanvas* rt = paint();
  for (const char* name :
       {"captureScene1", "shot.bmp", "../shot.png", "sub/shot.png", "/tmp/shot.png", "", "..png"}) {
    SaveResult result;
    EXPECT_FALSE(rt->saveToFile(name, recorder(result))) << name;
    // Refusals are reported through the queue too. Draining inside the loop runs the callback
    // while this round's `result` still exists.
    ke::context().mainThread().drain();
    EXPECT_EQ(result.calls, 1) << name;
    EXPECT_FALSE(result.ok) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "shot.png"));
}

// The null renderer accepts the drawing but has no pixels to give, so the save is refused at once,
// the callback says the same, and no file is left behind.
TEST_F(RenderCanvasTest, WithoutPixelsTheSaveFailsAndSaysSo) {
  useNullRenderer();
  RenderCanvas* rt = paint();
  SaveResult result;
  EXPECT_FALSE(rt->saveToFile("shot.png", recorder(result)));
  ke::context().mainThread().drain();
  EXPECT_EQ(result.calls, 1);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(std::filesystem::exists(ke::context().files().writableDir() + "/shot.png"));
}

TEST_F(RenderCanvasTest, ScreenSizedTextureHoldsWhatTheScreenShows) {
  ASSERT_TRUE(useSoftwareRenderer(320, 480));
  ke::Scene* scene = startScene();
  std::string green = solidPicture("green.png", 40, 40, {0, 255, 0, 255});
  auto* sprite = ke::Sprite::create(green);
  sprite->setPosition(100, 400);
  scene->addChild(sprite);
  ke::Size visible = runner().visibleSize();
  RenderCanvas* rt = RenderCanvas::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
  // No origin is given, so the visible area's own corner is used, which is why the expected
  // position below subtracts it.
  ASSERT_TRUE(rt->begin({0, 0, 0, 0}));
  rt->drawNode(scene);
  rt->end();
  ke::Image img;
  ASSERT_TRUE(rt->readPixels(img));
  ke::Vec2 origin = runner().visibleOrigin();
  int x = static_cast<int>(100 - origin.x);
  // Turns an upward design y into a row from the top. With an origin of (0, 0) and a texture 960
  // high, y 400 would be row 960 - 1 - 400 = 559.
  int y = img.height - 1 - static_cast<int>(400 - origin.y);
  Rgba c = pixelOf(img, x, y);
  EXPECT_TRUE(widgets_test::near(c, 0, 255, 0, 2)) << widgets_test::show(c);
  EXPECT_EQ(c.a, 255);
  EXPECT_EQ(pixelOf(img, 2, 2).a, 0);  // cleared to transparent where nothing is drawn
}

}  // namespace
