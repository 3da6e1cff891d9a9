/*
 * Plays one scripted animation twice, first redrawing whole frames and then keeping pixels between
 * frames, and requires both to give identical pictures. `play()` builds the scene, changes it by
 * frame number alone and stores each frame's pixels with the number of pixels drawn for it. The
 * script must stay deterministic, since the two runs are compared frame by frame. The drawn counts
 * then show that keeping pixels really saves work.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"

namespace {

using widgets_test::Rgba;
using widgets_test::WidgetTest;

constexpr int kSize = 160;
constexpr int kFrames = 90;

class RetainedFrameTest : public WidgetTest {
 protected:
  // Both vectors get one entry per frame, so the same index means the same frame.
  struct Run {
    std::vector<std::vector<uint8_t>> frames;
    std::vector<long long> drawn;  // pixels each frame drew
  };

  // The same scripted scene, frame by frame: pictures that move by fractions of a pixel, turn,
  // grow, fade, mirror, skew, scroll behind a clip, swap places, come and go, a text that changes,
  // and a stretch where nothing moves at all.
  Run play(bool keepPixels) {
    Run run;
    EXPECT_TRUE(useSoftwareRenderer(kSize, kSize));
    // The cast relies on the software renderer having been installed just above. The mode is set
    // before the first frame, so it holds for the whole run.
    auto& renderer = static_cast<ke::SdlRenderer&>(runner().renderer());
    renderer.keepPixelsBetweenFrames(keepPixels);
    const std::string back = solidPicture("back.png", kSize, kSize, {40, 90, 40, 255});
    const std::string red = solidPicture("red.png", 30, 20, {230, 30, 30, 255});
    // Half clear, so a change beneath it has to be blended again from the ground up; drawing the
    // glass twice over kept pixels would darken them.
    const std::string glass = solidPicture("glass.png", 60, 60, {0, 0, 0, 120});
    const std::string ring = writePicture("ring.png", 24, 24, [](int x, int y) {
      const int dx = x - 12, dy = y - 12;
      // A band between radius 6 and 12 around (12, 12). It fills columns 1 to 23 of 24, so
      // mirroring moves it by one column.
      const bool on = dx * dx + dy * dy < 144 && dx * dx + dy * dy > 36;
      return on ? Rgba{250, 220, 40, 255} : Rgba{0, 0, 0, 0};
    });
    ke::Scene* scene = startScene();
    auto* ground = ke::Sprite::create(back);
    ground->setPosition(kSize * 0.5f, kSize * 0.5f);
    scene->addChild(ground, -1);
    auto* walker = ke::Sprite::create(red);
    auto* turner = ke::Sprite::create(ring);
    auto* grower = ke::Sprite::create(ring);
    auto* fader = ke::Sprite::create(red);
    auto* mirror = ke::Sprite::create(ring);
    auto* skewed = ke::Sprite::create(red);
    auto* overlay = ke::Sprite::create(glass);
    auto* under = ke::Sprite::create(red);
    auto* over = ke::Sprite::create(ring);
    turner->setPosition(40, 120);
    grower->setPosition(120, 120);
    fader->setPosition(120, 40);
    mirror->setPosition(30, 30);
    skewed->setPosition(80, 20);
    overlay->setPosition(100, 80);
    under->setPosition(140, 70);
    over->setPosition(145, 75);
    for (ke::Node* n :
         {static_cast<ke::Node*>(walker), static_cast<ke::Node*>(turner), static_cast<ke::Node*>(grower),
          static_cast<ke::Node*>(fader), static_cast<ke::Node*>(mirror), static_cast<ke::Node*>(skewed),
          static_cast<ke::Node*>(overlay), static_cast<ke::Node*>(under), static_cast<ke::Node*>(over)})
      scene->addChild(n, 1);
    // The content is 200 high in a 40-high view, so pictures cross the clip's edges as it scrolls.
    auto* view = ke::ScrollView::create(ke::Size(50, 40));
    view->setPosition(5, 60);
    view->setContentSize(ke::Size(50, 200));
    for (int i = 0; i < 6; ++i) {
      auto* s = ke::Sprite::create(i % 2 ? red : ring);
      s->setPosition(25, 15 + 30 * i);
      view->container()->addChild(s);
    }
    scene->addChild(view, 2);
    ke::Label* text = ke::Label::create("0", "fonts/Hiragino Kaku Gothic ProN W6.otf", 14);
    text->setPosition(80, 145);
    scene->addChild(text, 3);
    // Standing still where the walker passes over them: scaled, turned, skewed.
    const std::string stripes = writePicture("stripes.png", 30, 30, [](int x, int y) {
      return (x / 3 + y / 5) % 2 ? Rgba{20, 20, 200, 255} : Rgba{240, 240, 240, 200};
    });
    // These three lie below the walker and do not change themselves. When it passes, parts of them
    // are redrawn, and a part must sample the stripes just as the whole picture would.
    auto* big = ke::Sprite::create(stripes);
    big->setPosition(60, 95);
    big->setScale(1.37f, 0.83f);
    auto* tilted = ke::Sprite::create(stripes);
    tilted->setPosition(100, 100);
    tilted->setRotation(33);
    auto* leaning = ke::Sprite::create(stripes);
    leaning->setPosition(135, 92);
    leaning->setSkewY(17);
    for (ke::Node* n :
         {static_cast<ke::Node*>(big), static_cast<ke::Node*>(tilted), static_cast<ke::Node*>(leaning)})
      scene->addChild(n, 0);
    ke::Sprite* visitor = nullptr;

    for (int f = 0; f < kFrames; ++f) {
      // Frame 60 keeps what frame 59 set. It is also a multiple of 15, but the text is skipped
      // there and next changes at frame 75.
      const bool still = f >= 60 && f < 75;  // nothing changes in these frames
      if (!still) {
        walker->setPosition(10 + 1.37f * f, 95 + std::sin(f * 0.2f) * 3);
        turner->setRotation(7.0f * f);
        // Grows from 0.7 to 1.28 over 30 frames and then drops back, so the area it leaves has to
        // be repainted as well.
        grower->setScale(0.7f + 0.02f * (f % 30));
        // Reaches 0 at frame 85. After that the cast wraps, -3 becoming 253, and the picture is
        // nearly opaque again.
        fader->setOpacity(static_cast<uint8_t>(255 - 3 * f));
        mirror->setFlippedX((f / 10) % 2 == 1);
        skewed->setSkewX(static_cast<float>(f % 20));
        view->setContentOffset({0, -1.5f * f});
        if (f % 15 == 0) text->setString(std::to_string(f));
      }
      // The two pictures overlap, so this changes pixels although neither moves.
      if (f == 20) under->setLocalZOrder(2);  // now over `over`
      if (f == 30) {
        visitor = ke::Sprite::create(ring);
        visitor->setPosition(70, 70);
        scene->addChild(visitor, 1);
      }
      // Set at frame 30, so the pointer is valid here; its place must show the background again.
      if (f == 45) visitor->removeFromParent();
      frames(1);
      EXPECT_TRUE(capture());
      std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          // y counts upwards here, so row 0 of the copy is the bottom one. Both runs store it
          // alike, which is what the comparison needs.
          const Rgba c = at(static_cast<float>(x), static_cast<float>(y));
          uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
          p[0] = c.r;
          p[1] = c.g;
          p[2] = c.b;
          p[3] = c.a;
        }
      run.frames.push_back(std::move(pixels));
      // The figure covers the latest frame, so it is read before the next one is run.
      run.drawn.push_back(renderer.pixelsDrawnLastFrame());
    }
    runner().reset();
    return run;
  }
};

// Frames drawn again only where they changed are the frames drawn whole, pixel for pixel, and
// frames where nothing changed draw nothing.
TEST_F(RetainedFrameTest, FramesDrawnWhereTheyChangedAreTheFramesDrawnWhole) {
  const Run whole = play(false);
  const Run kept = play(true);
  ASSERT_EQ(whole.frames.size(), kept.frames.size());
  for (size_t f = 0; f < whole.frames.size(); ++f) {
    size_t differing = 0;
    // Counting first gives one message per frame instead of up to 160 * 160 * 4 = 102400.
    for (size_t i = 0; i < whole.frames[f].size(); ++i) differing += whole.frames[f][i] != kept.frames[f][i];
    EXPECT_EQ(differing, 0u) << "frame " << f;
  }
  const long long full = static_cast<long long>(kSize) * kSize;
  EXPECT_EQ(kept.drawn[0], full) << "the first frame is drawn whole";
  // Starts at 61, the first frame whose predecessor was also a still one.
  for (int f = 61; f < 75; ++f) EXPECT_EQ(kept.drawn[static_cast<size_t>(f)], 0) << "still frame " << f;
  long long moving = 0;
  for (int f = 1; f < 60; ++f) moving += kept.drawn[static_cast<size_t>(f)];
  // The bound is 59 whole frames of 25600 pixels, 1510400 in total. It is a sum, so single frames
  // may still be drawn whole.
  EXPECT_LT(moving, full * 59) << "moving frames draw less than the whole view";
}

}  // namespace
