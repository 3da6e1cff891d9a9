// The engine demo rendered by the software renderer, checked at chosen pixels; and the headless
// shell's command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DemoScene.h"
#include "EngineFixture.h"
#include "engine/backend/sdl2/SdlRenderer.h"

namespace {

using ke::Vec2;

struct Rgb {
  int r, g, b;
};

class DemoTest : public EngineTest {
 protected:
  // Renders the demo into an Image through the same code the headless shell uses.
  ke::Image render() {
    runner().setViewSize({640, 960});
    runner().setRenderer(ke::SdlRenderer::createOffscreen(640, 960));
    runner().runFirstScene(demo::createDemoScene(scratch()));
    runner().frame(0);
    ke::Image img;
    EXPECT_TRUE(runner().captureFrame(img.rgba, img.width, img.height));
    return img;
  }
  static Rgb at(const ke::Image& img, Vec2 design) {
    uint32_t p = img.pixel(static_cast<int>(design.x), static_cast<int>(960 - design.y));
    return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
  }
  static bool near(Rgb got, ke::Color3B want, int tol = 12) {
    return std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
           std::abs(got.b - want.b) <= tol;
  }
};

TEST_F(DemoTest, RenderedPictureHoldsTheExpectedColours) {
  ke::Image img = render();
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 960);
  auto expectColour = [&](Vec2 p, ke::Color3B want, const char* what) {
    Rgb got = at(img, p);
    EXPECT_TRUE(near(got, want)) << what << " at (" << p.x << ", " << p.y << "): got " << got.r << ","
                                 << got.g << "," << got.b;
  };
  expectColour({20, 940}, demo::kBackground, "background");
  expectColour(demo::kRedSprite, {255, 64, 64}, "red tile");
  expectColour(demo::kGreenSprite, {64, 255, 64}, "green tile");
  expectColour(demo::kBlueSprite, {80, 120, 255}, "blue tile");
  // The green tile is turned 45 degrees: its bounding-box corner shows the background.
  expectColour(demo::kGreenSprite + Vec2(44, 44), demo::kBackground, "outside the turned tile");
  // Half-full bar: filled on the left, the grey track on the right.
  expectColour(demo::kBar + Vec2(-100, 0), demo::kBarFill, "bar fill");
  expectColour(demo::kBar + Vec2(100, 0), demo::kBarTrack, "bar track");
  // Scroll view: the squares are cut at the view's right edge (600) though the row runs on.
  // Container x at world 620 is 620 - 40 + 300 = 880: square 7 (850-950) without the clip.
  expectColour({620, 160}, demo::kBackground, "clipped away");
  expectColour({590, 160}, demo::squareColor(7), "last visible square");
  expectColour({120, 160}, demo::squareColor(3), "square 3 (container x 380)");

  // The label: the coloured words hold their colours somewhere in their part of the line.
  auto anyPixel = [&](float x0, float x1, auto pred) {
    for (float y = demo::kLabel.y - 18; y <= demo::kLabel.y + 18; y += 1) {
      for (float x = x0; x <= x1; x += 1) {
        if (pred(at(img, {x, y}))) return true;
      }
    }
    return false;
  };
  auto yellowish = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 80; };
  auto greenish = [](Rgb c) { return c.g > 180 && c.r < 140 && c.b < 140; };
  auto whitish = [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; };
  EXPECT_TRUE(anyPixel(60, 160, yellowish)) << "勇者 in yellow";
  EXPECT_FALSE(anyPixel(60, 160, greenish));
  EXPECT_TRUE(anyPixel(420, 540, greenish)) << "金币 in green";
  EXPECT_TRUE(anyPixel(200, 400, whitish)) << "the rest in white";
  EXPECT_FALSE(anyPixel(200, 400, yellowish));
  // The digit strip shows its pale yellow along the atlas line, and nothing of it past the ends.
  auto digitPixels = [&](float x0, float x1) {
    int n = 0;
    for (float x = x0; x < x1; ++x) n += near(at(img, {x, demo::kAtlas.y + 20}), {255, 240, 120}, 30) ? 1 : 0;
    return n;
  };
  EXPECT_GT(digitPixels(demo::kAtlas.x - 180, demo::kAtlas.x + 180), 20);
  EXPECT_EQ(digitPixels(0, demo::kAtlas.x - 185), 0);
}

#ifdef KESTRUNE_HEADLESS
int runHeadless(const std::string& args) {
  std::string cmd = std::string("'") + KESTRUNE_HEADLESS + "' " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DemoTest, HeadlessShellExitStatuses) {
  const std::string out = scratch() + "/out";
  EXPECT_EQ(runHeadless("demo --out '" + out + "'"), 0);
  ke::Image img;
  ASSERT_TRUE(ke::readImageFile(out + "/demo.png", img));
  EXPECT_EQ(img.width, 640);
  EXPECT_TRUE(near(at(img, demo::kBar + Vec2(-100, 0)), demo::kBarFill));

  // A missing picture: shown as nothing normally, a failure with --strict-resources.
  EXPECT_EQ(runHeadless("demo --out '" + out + "' --picture Game/absent.png"), 0);
  EXPECT_EQ(runHeadless("demo --out '" + out + "' --picture Game/absent.png --strict-resources"), 3);

  EXPECT_EQ(runHeadless("play --demo --out '" + out + "' --frames 12 --shots 0,12"), 0);
  EXPECT_TRUE(std::filesystem::exists(out + "/frame_00000.png"));
  EXPECT_TRUE(std::filesystem::exists(out + "/frame_00012.png"));

  // A scripted tap reaches the scene: the red tile turns white, and a second tap turns it back.
  EXPECT_EQ(
      runHeadless("play --demo --out '" + out + "' --frames 6 --shots 2,6 --taps '1:140,640;4:140,640'"), 0);
  ASSERT_TRUE(ke::readImageFile(out + "/frame_00002.png", img));
  EXPECT_TRUE(near(at(img, demo::kRedSprite), ke::Color3B::white()));
  ASSERT_TRUE(ke::readImageFile(out + "/frame_00006.png", img));
  EXPECT_TRUE(near(at(img, demo::kRedSprite), {255, 64, 64}));
  EXPECT_EQ(runHeadless("play --demo --out '" + out + "' --taps 1:140"), 2);

  // "play --tower N", as ./run passes it on without a display, plays that tower on its own.
  EXPECT_EQ(runHeadless("play --tower 1 --out '" + out + "' --frames 2"), 0);
  EXPECT_TRUE(std::filesystem::exists(out + "/tower1_00002.png"));

  EXPECT_EQ(runHeadless("--help"), 0);
  EXPECT_EQ(runHeadless("no-such-mode"), 2);
  EXPECT_EQ(runHeadless("play --frames many"), 2);
  EXPECT_EQ(runHeadless("demo --size 10"), 2);
}
#endif

}  // namespace
