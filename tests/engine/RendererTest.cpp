#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "EngineFixture.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/base/Files.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Sprite.h"

namespace {

using ke::Vec2;

class RendererTest : public EngineTest {};

TEST_F(RendererTest, MissingPictureLogsItsPathOnceAndGivesAnEmptySprite) {
  auto& lines = captureLog();
  auto* a = ke::Sprite::create("Game/nowhere.png");
  auto* b = ke::Sprite::create("Game/nowhere.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->contentSize(), ke::Size(0, 0));
  EXPECT_EQ(b->texture(), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Game/nowhere.png"), std::string::npos);
  EXPECT_EQ(ke::context().missingResources().count(), 1u);
  // Drawing it is harmless.
  startScene()->addChild(a);
  frames(1);
  EXPECT_TRUE(nullRenderer().records().empty());
}

TEST_F(RendererTest, UnreadablePictureCountsAsMissingToo) {
  std::string bad = scratch() + "/broken.png";
  ke::context().files().writeFile(bad, std::string("not a picture at all"));
  captureLog();
  auto* s = ke::Sprite::create(bad);
  EXPECT_EQ(s->contentSize(), ke::Size(0, 0));
  EXPECT_EQ(ke::context().missingResources().count(), 1u);
}

TEST_F(RendererTest, PictureSizesComeFromTheFilesAndPicturesChangeAtRunTime) {
  std::string wide = writePicture("wide.png", 120, 30);
  std::string tall = writePicture("tall.png", 10, 70);
  // Looked up as a resource under a root's search path, or by absolute path.
  auto roots = ke::context().files().resourceRoots();
  auto subs = ke::context().files().searchPaths();
  std::filesystem::create_directories(scratch() + "/hd");
  std::filesystem::rename(wide, scratch() + "/hd/wide.png");
  ke::context().files().setResourceRoots({scratch()});
  ke::context().files().setSearchPaths({"hd"});
  auto* s = ke::Sprite::create("wide.png");
  ke::context().files().setResourceRoots(roots);
  ke::context().files().setSearchPaths(subs);
  EXPECT_EQ(s->contentSize(), ke::Size(120, 30));
  EXPECT_TRUE(s->setPicture(tall));
  EXPECT_EQ(s->contentSize(), ke::Size(10, 70));
  EXPECT_FALSE(s->setPicture("missing/again.png"));
  EXPECT_EQ(s->contentSize(), ke::Size(0, 0));
}

// Setting the picture a sprite shows already changes nothing, but it takes the picture again
// whenever anything else changed it: the cache (cleared, or another texture put under the path),
// another texture set directly, a sub-rectangle or a content size set by hand.
TEST_F(RendererTest, SettingTheSamePictureAgainStillFollowsEveryChange) {
  const std::string wide = writePicture("wide.png", 120, 30);
  const std::string tall = writePicture("tall.png", 10, 70);
  auto* s = ke::Sprite::create(wide);
  ke::Texture* first = s->texture();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(s->setPicture(wide));
  EXPECT_EQ(s->texture(), first);

  ke::context().textures().clear();
  EXPECT_TRUE(s->setPicture(wide));
  EXPECT_NE(s->texture(), first);  // read again, as the cache holds it now
  EXPECT_EQ(s->texture(), ke::context().textures().find(wide));

  ke::Texture* tallTexture = ke::context().textures().load(tall);
  ke::context().textures().put(wide, tallTexture);
  EXPECT_TRUE(s->setPicture(wide));
  EXPECT_EQ(s->texture(), tallTexture);
  EXPECT_EQ(s->contentSize(), ke::Size(10, 70));
  ke::context().textures().remove(wide);

  EXPECT_TRUE(s->setPicture(wide));
  ke::Texture* again = s->texture();
  s->setTexture(tallTexture);
  EXPECT_TRUE(s->setPicture(wide));
  EXPECT_EQ(s->texture(), again);
  s->setTextureRect(ke::Rect(0, 0, 20, 10));
  EXPECT_TRUE(s->setPicture(wide));
  EXPECT_EQ(s->textureRect(), ke::Rect(0, 0, 120, 30));
  s->setContentSize(ke::Size(5, 5));
  EXPECT_TRUE(s->setPicture(wide));
  EXPECT_EQ(s->contentSize(), ke::Size(120, 30));
}

TEST_F(RendererTest, NullRendererRecordsQuadsInDesignSpaceWithClips) {
  std::string pic = writePicture("q.png", 20, 10);
  ke::Scene* scene = startScene();
  auto* s = ke::Sprite::create(pic);
  s->setPosition(100, 200);
  s->setScale(2);
  s->setFilter(ke::TextureFilter::Nearest);
  scene->addChild(s);
  frames(1);
  ASSERT_EQ(nullRenderer().records().size(), 1u);
  const auto& r = nullRenderer().records()[0];
  EXPECT_EQ(r.corners[0], Vec2(80, 190));
  EXPECT_EQ(r.corners[2], Vec2(120, 210));
  EXPECT_EQ(r.filter, ke::TextureFilter::Nearest);
  EXPECT_FALSE(r.clipped);

  ke::Renderer& rend = runner().renderer();
  rend.pushClip(ke::Rect(0, 0, 100, 100));
  rend.pushClip(ke::Rect(50, 50, 100, 100));
  EXPECT_EQ(rend.currentClip(), ke::Rect(50, 50, 50, 50));  // nested clips intersect
  rend.pushClip(ke::Rect(500, 500, 10, 10));
  EXPECT_TRUE(rend.currentClip().size.empty());
  rend.popClip();
  rend.popClip();
  EXPECT_EQ(rend.currentClip(), ke::Rect(0, 0, 100, 100));
  rend.popClip();
  EXPECT_FALSE(rend.hasClip());
}

// The software renderer on an off-screen surface, with pixels to look at.
class SoftwareTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto r = ke::SdlRenderer::createOffscreen(200, 100);
    ASSERT_TRUE(r);
    runner().setViewSize({200, 100});
    runner().setDesignResolution({200, 100}, ke::FitPolicy::FixedWidth);
    runner().setRenderer(std::move(r));
    runner().setClearColor({0, 0, 0, 255});
  }
  // RGBA at a design point (y up).
  uint32_t at(float x, float y) {
    ke::Image img;
    EXPECT_TRUE(runner().captureFrame(img.rgba, img.width, img.height));
    Vec2 px = runner().designToView({x, y});
    return img.pixel(static_cast<int>(px.x), static_cast<int>(px.y));
  }
  ke::RefPtr<ke::Texture> halves() {
    // Left half red, right half blue; top row green (to see flips).
    std::vector<uint8_t> px(40 * 20 * 4);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        uint8_t* p = &px[(y * 40 + x) * 4];
        p[0] = x < 20 ? 255 : 0;
        p[1] = y < 4 ? 255 : 0;
        p[2] = x < 20 ? 0 : 255;
        p[3] = 255;
        if (y < 4) p[0] = p[2] = 0;
      }
    }
    return ke::currentRenderer().createTexture(40, 20, px.data());
  }
};

TEST_F(SoftwareTest, TintedRotatedAndFlippedQuadsLandWhereTheyShould) {
  ke::Scene* scene = startScene();
  auto* plain = ke::Sprite::createWithTexture(halves());
  plain->setPosition(30, 50);
  auto* turned = ke::Sprite::createWithTexture(halves());
  turned->setPosition(100, 50);
  turned->setRotation(180);  // red ends up on the right, green at the bottom
  auto* tinted = ke::Sprite::createWithTexture(halves());
  tinted->setPosition(160, 50);
  tinted->setFlippedX(true);
  tinted->setColor({128, 128, 128});
  scene->addChild(plain);
  scene->addChild(turned);
  scene->addChild(tinted);
  frames(1);
  EXPECT_EQ(at(20, 50), 0xff0000ffu);  // plain: left red
  EXPECT_EQ(at(40, 50), 0x0000ffffu);  //        right blue
  EXPECT_EQ(at(30, 58), 0x00ff00ffu);  //        top green
  EXPECT_EQ(at(90, 50), 0x0000ffffu);  // turned: left blue
  EXPECT_EQ(at(110, 50), 0xff0000ffu);
  EXPECT_EQ(at(100, 42), 0x00ff00ffu);  //        green at the bottom
  EXPECT_EQ(at(150, 50), 0x000080ffu);  // flipped and half-tinted: blue on the left
  EXPECT_EQ(at(170, 50), 0x800000ffu);
  EXPECT_EQ(at(100, 90), 0x000000ffu);  // background
}

TEST_F(SoftwareTest, SkewedQuadsGoThroughGeometryAndClipsCut) {
  ke::Scene* scene = startScene();
  auto* skewed = ke::Sprite::createWithTexture(halves());
  skewed->setPosition(50, 50);
  skewed->setSkewX(30);
  scene->addChild(skewed);
  frames(1);
  EXPECT_EQ(at(42, 50) >> 8, 0xff0000u);  // still red left of the middle
  EXPECT_EQ(at(58, 50) >> 8, 0x0000ffu);
  // Skewing moves the top edge sideways: the top-left corner area is now empty.
  EXPECT_EQ(at(31, 58), 0x000000ffu);

  ke::Renderer& r = runner().renderer();
  r.beginFrame({0, 0, 0, 255});
  r.pushClip(ke::Rect(0, 0, 45, 100));
  ke::QuadDraw q;
  q.size = {200, 100};
  q.color = {255, 255, 255, 255};
  r.drawQuad(q);
  r.popClip();
  r.endFrame();
  EXPECT_EQ(at(40, 50), 0xffffffffu);
  EXPECT_EQ(at(50, 50), 0x000000ffu);
}

// At a view scale other than 1 the edges of pictures and fills fall between pixels. Cells that
// tile the view (scrolled by a fraction of a pixel), over a red picture reaching past it, must
// cover every pixel: no row or column between two cells, nor at the view's edges, is left to the
// red one (the footer's picture used to show a row under the black band that ends on the bottom
// edge). At scale 1 the cells have whole sizes, as the layout's bands do, and only the scroll is
// a fraction.
TEST_F(SoftwareTest, PicturesAndFillsThatMeetLeaveNoPixelBetweenThem) {
  std::vector<uint8_t> white(4 * 4 * 4, 255);
  ke::RefPtr<ke::Texture> picture = ke::currentRenderer().createTexture(4, 4, white.data());
  std::vector<uint8_t> red(4 * 4 * 4, 255);
  for (size_t i = 0; i < red.size(); i += 4) red[i + 1] = red[i + 2] = 0;
  ke::RefPtr<ke::Texture> under = ke::currentRenderer().createTexture(4, 4, red.data());
  struct Case {
    float scale;
    int cells;     // across and down
    float scroll;  // the cells' offset along both axes, in design units
  } cases[] = {{0.625f, 7, 0},    {0.7f, 6, 0.37f}, {1.0f / 3, 9, 0}, {0.9f, 11, -0.3f},
               {1.25f, 6, 0.45f}, {1.0f, 4, 0.37f}, {1.0f, 5, -0.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.cells << " cells, scrolled by "
                                    << c.scroll);
    const float width = 200 / c.scale, height = 100 / c.scale;
    runner().setDesignResolution({width, height}, ke::FitPolicy::FixedWidth);
    ke::Renderer& r = runner().renderer();
    r.beginFrame({0, 0, 0, 255});
    ke::QuadDraw q;
    q.color = {255, 255, 255, 255};
    q.texture = under.get();
    q.size = {width + 40, height + 80};
    q.transform = ke::Affine::translation(-20, -60);
    r.drawQuad(q);
    // One cell more before the first and after the last, so that the scrolled cells still cover
    // the view.
    const float w = width / c.cells, h = height / c.cells;
    for (int row = -1; row <= c.cells; ++row) {
      for (int col = -1; col <= c.cells; ++col) {
        // Fills, pictures, and pictures mirrored either way.
        const int kind = (row + col + 2) % 4;
        q.texture = kind == 0 ? nullptr : picture.get();
        q.flipX = kind == 2;
        q.flipY = kind == 3;
        q.size = {w, h};
        q.transform = ke::Affine::translation(col * w + c.scroll, row * h + c.scroll);
        r.drawQuad(q);
      }
    }
    r.endFrame();
    ke::Image img;
    ASSERT_TRUE(runner().captureFrame(img.rgba, img.width, img.height));
    int uncovered = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        if (img.pixel(x, y) == 0xffffffffu) continue;
        if (uncovered++ == 0) firstX = x, firstY = y;
      }
    }
    EXPECT_EQ(uncovered, 0) << "first at " << firstX << "," << firstY;
  }
}

TEST_F(SoftwareTest, NodesPushedToInfinityOrNaNAreSkipped) {
  ke::Scene* scene = startScene();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vec2 position;
    float scale, rotation;
  };
  const Case cases[] = {{{nan, 50}, 1, 0}, {{50, 50}, inf, 0}, {{50, 50}, 1e30f, 30}, {{50, 50}, 1, nan}};
  for (const auto& c : cases) {
    auto* s = ke::Sprite::createWithTexture(halves());
    s->setPosition(c.position);
    s->setScale(c.scale);
    s->setRotation(c.rotation);
    scene->addChild(s);
  }
  frames(1);
  EXPECT_EQ(at(50, 50), 0x000000ffu);
  EXPECT_EQ(at(150, 20), 0x000000ffu);
}

TEST_F(SoftwareTest, AbsurdTextureSizesAreRefusedNotAllocated) {
  auto& lines = captureLog();
  ke::Renderer& r = runner().renderer();
  EXPECT_FALSE(r.createTexture(100000, 100000, nullptr));
  EXPECT_FALSE(r.createTarget(1, 1 << 20));
  EXPECT_FALSE(r.createTexture(0, 10, nullptr));
  EXPECT_EQ(lines.size(), 2u);  // the empty one is not worth a line
  EXPECT_TRUE(r.createTexture(ke::Renderer::kMaxTextureSide, 1, nullptr));
}

TEST_F(SoftwareTest, DrawingIntoATargetAndReadingItBack) {
  ke::Renderer& r = runner().renderer();
  ke::RefPtr<ke::Texture> target = r.createTarget(50, 40);
  ASSERT_TRUE(target);
  auto* sprite = ke::Sprite::createWithTexture(halves());
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(5, 5);
  ke::RefPtr<ke::Node> keep(sprite);
  r.beginFrame({0, 0, 0, 255});
  ASSERT_TRUE(r.beginTarget(target.get(), {10, 20, 30, 255}));
  sprite->visitInPlace(r);
  r.endTarget();
  r.endFrame();
  std::vector<uint8_t> px;
  ASSERT_TRUE(r.readTexture(target.get(), px));
  ASSERT_EQ(px.size(), 50u * 40 * 4);
  auto rgba = [&](int x, int y) {
    const uint8_t* p = &px[(y * 50 + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  EXPECT_EQ(rgba(0, 0), 0x0a141effu);         // the clear colour (top-left)
  EXPECT_EQ(rgba(10, 40 - 10), 0xff0000ffu);  // design (10, 10): inside the red half
  EXPECT_EQ(rgba(30, 40 - 10), 0x0000ffffu);
  // The screen itself stayed black.
  EXPECT_EQ(at(10, 10), 0x000000ffu);

  // Pixel textures can be refilled.
  std::vector<uint8_t> white(40 * 20 * 4, 255);
  EXPECT_TRUE(sprite->texture()->updatePixels(white.data()));
}

// A picture file is read where it is first drawn in a frame: its size comes from its header at
// the load, its pixels from the file as it is at that first draw. One never drawn is never read;
// one refilled before its first draw never needs its file; one spoiled before it draws as nothing.
TEST_F(SoftwareTest, PicturesAreReadWhereTheyAreFirstDrawn) {
  const std::string changed = writePicture("changed.png", 20, 10, 0xff0000ff);
  const std::string spoiled = writePicture("spoiled.png", 20, 10, 0x00ff00ff);
  const std::string refilled = writePicture("refilled.png", 20, 10, 0x00ff00ff);
  const std::string unseen = writePicture("unseen.png", 20, 10, 0x00ff00ff);
  auto& lines = captureLog();
  ke::Node* scene = startScene();
  struct Placed {
    const std::string& file;
    float x;
  } placed[] = {{changed, 20}, {spoiled, 60}, {refilled, 100}, {unseen, 1000}};
  for (const Placed& p : placed) {
    auto* s = ke::Sprite::create(p.file);
    ASSERT_EQ(s->contentSize(), ke::Size(20, 10)) << p.file;
    s->setPosition(p.x, 50);
    scene->addChild(s);
  }
  // Drawn outside a frame (as a screen draws its panels once ahead of time, for their texts):
  // nothing there is seen, and no picture is read.
  scene->visitInPlace(runner().renderer());
  writePicture("changed.png", 20, 10, 0x0000ffff);
  // Only the header is left.
  std::filesystem::resize_file(spoiled, 33);
  std::vector<uint8_t> white(20 * 10 * 4, 255);
  ASSERT_TRUE(ke::context().textures().load(refilled)->updatePixels(white.data()));
  std::filesystem::remove(refilled);
  std::filesystem::remove(unseen);  // lies off the screen
  frames(1);
  EXPECT_EQ(at(20, 50), 0x0000ffffu);
  EXPECT_EQ(at(60, 50), 0x000000ffu);
  EXPECT_EQ(at(100, 50), 0xffffffffu);
  EXPECT_EQ(ke::context().missingResources().count(), 1u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("spoiled.png"), std::string::npos);
  frames(2);
  EXPECT_EQ(lines.size(), 1u);  // given up once, not every frame
  EXPECT_EQ(at(20, 50), 0x0000ffffu);
}

TEST_F(SoftwareTest, TexturesOutliveTheirRendererHarmlessly) {
  ke::RefPtr<ke::Texture> t = halves();
  runner().setRenderer(nullptr);  // the SDL renderer goes away
  auto* s = ke::Sprite::createWithTexture(t.get());
  startScene()->addChild(s);
  frames(1);
  EXPECT_FALSE(t->updatePixels(nullptr));
  t = nullptr;  // released after its renderer: no crash
}

}  // namespace

namespace {

TEST_F(RendererTest, AnimationFramesFromFilesSkipAMissingOne) {
  auto& lines = captureLog();
  writePicture("walk_00.png", 10, 12);
  writePicture("walk_02.png", 14, 12);
  auto* anim = ke::FrameAnimation::createWithFormat(scratch() + "/walk_%02d.png", 0, 2, 0.3f);
  ASSERT_EQ(anim->frameCount(), 2u);
  EXPECT_EQ(anim->frames()[1].texture->width(), 14);
  EXPECT_FLOAT_EQ(anim->duration(), 0.6f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("walk_01.png"), std::string::npos);
}

}  // namespace
