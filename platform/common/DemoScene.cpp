#include "DemoScene.h"

#include <filesystem>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/SceneRunner.h"
#include "engine/backend/Image.h"
#include "engine/backend/Renderer.h"
#include "engine/base/Log.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/ScrollView.h"

namespace demo {
namespace {

using ke::Color3B;
using ke::Vec2;

// A white tile with a darker border and a notch in one corner, so rotation shows.
ke::RefPtr<ke::Texture> makeTile(int size) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      bool border = x < 6 || y < 6 || x >= size - 6 || y >= size - 6;
      bool notch = x < size / 4 && y < size / 4;
      uint8_t v = notch ? 60 : border ? 170 : 255;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
  return ke::currentRenderer().createTexture(size, size, px.data());
}

ke::RefPtr<ke::Texture> solid(int w, int h, Color3B c) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = 255;
  }
  return ke::currentRenderer().createTexture(w, h, px.data());
}

// Seven-segment digits 0-9 in a strip of 10 cells of 24 x 36.
std::string writeDigitStrip(const std::string& dir) {
  constexpr int W = 24, H = 36, N = 10;
  //                         a  b  c  d  e  f  g
  static const bool seg[N][7] = {{1, 1, 1, 1, 1, 1, 0}, {0, 1, 1, 0, 0, 0, 0}, {1, 1, 0, 1, 1, 0, 1},
                                 {1, 1, 1, 1, 0, 0, 1}, {0, 1, 1, 0, 0, 1, 1}, {1, 0, 1, 1, 0, 1, 1},
                                 {1, 0, 1, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1},
                                 {1, 1, 1, 1, 0, 1, 1}};
  ke::Image img;
  img.width = W * N;
  img.height = H;
  img.rgba.assign(static_cast<size_t>(img.width) * H * 4, 0);
  auto fill = [&](int cell, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + cell * W + x) * 4];
        p[0] = 255;
        p[1] = 240;
        p[2] = 120;
        p[3] = 255;
      }
    }
  };
  for (int d = 0; d < N; ++d) {
    const bool* s = seg[d];
    if (s[0]) fill(d, 5, 2, 19, 6);     // a: top
    if (s[1]) fill(d, 17, 4, 21, 18);   // b: upper right
    if (s[2]) fill(d, 17, 18, 21, 32);  // c: lower right
    if (s[3]) fill(d, 5, 30, 19, 34);   // d: bottom
    if (s[4]) fill(d, 3, 18, 7, 32);    // e: lower left
    if (s[5]) fill(d, 3, 4, 7, 18);     // f: upper left
    if (s[6]) fill(d, 5, 16, 19, 20);   // g: middle
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string path = (std::filesystem::path(dir) / "demo_digits.png").string();
  if (!ke::writeImageFile(path, img)) return "";
  return path;
}

}  // namespace

Color3B squareColor(int i) {
  static const Color3B colors[] = {{230, 60, 60},   {60, 200, 90},  {70, 110, 240}, {240, 200, 40},
                                   {200, 80, 220},  {40, 210, 210}, {250, 130, 60}, {150, 240, 80},
                                   {250, 250, 250}, {120, 90, 60}};
  return colors[((i % 10) + 10) % 10];
}

ke::Scene* createDemoScene(const std::string& scratchDir, const std::string& extraPicture) {
  ke::Scene* scene = ke::Scene::create();
  ke::Layer* layer = ke::Layer::create();
  scene->addChild(layer);
  const ke::Size visible = ke::context().runner().visibleSize();

  auto* bg = ke::Sprite::createWithTexture(solid(4, 4, kBackground));
  bg->setAnchorPoint({0, 0});
  bg->setScale(visible.width / 4, visible.height / 4);
  layer->addChild(bg, -10);

  // Sprites: rotated, tinted, scaled; the green one keeps turning when frames run.
  ke::RefPtr<ke::Texture> tile = makeTile(96);
  struct Placed {
    Vec2 at;
    float rotation, scale;
    Color3B tint;
  };
  const Placed sprites[] = {{kRedSprite, 30, 1.0f, {255, 64, 64}},
                            {kGreenSprite, -45, 1.0f, {64, 255, 64}},
                            {kBlueSprite, 0, 1.25f, {80, 120, 255}}};
  ke::Sprite* turning = nullptr;
  ke::Sprite* first = nullptr;
  for (const auto& s : sprites) {
    auto* sp = ke::Sprite::createWithTexture(tile.get());
    sp->setPosition(s.at);
    sp->setRotation(s.rotation);
    sp->setScale(s.scale);
    sp->setColor(s.tint);
    layer->addChild(sp, 1);
    turning = sp;
    if (!first) first = sp;
  }
  // A tap on the red tile turns it white (and back), to show taps arriving.
  auto* toggle = ke::TouchListener::create();
  toggle->setSwallowTouches(true);
  toggle->onBegan = [first](const ke::Touch& t) { return first->hitTest(t.location()); };
  toggle->onEnded = [first](const ke::Touch&) {
    first->setColor(first->color() == Color3B::white() ? Color3B(255, 64, 64) : Color3B::white());
  };
  first->addTouchListener(toggle);

  // A Chinese line with two coloured words: 勇者 (letters 0-1) and 金币 (letters 11-12).
  auto* label =
      ke::Label::create("勇者打倒了魔王，得到了金币！", "fonts/Hiragino Kaku Gothic ProN W6.otf", 34);
  label->setPosition(kLabel);
  label->setColor(Color3B::white());
  label->setLetterColor(0, {255, 220, 0});
  label->setLetterColor(1, {255, 220, 0});
  label->setLetterColor(11, {90, 230, 90});
  label->setLetterColor(12, {90, 230, 90});
  layer->addChild(label, 5);

  // Digit atlas.
  std::string strip = writeDigitStrip(scratchDir);
  auto* digits = ke::AtlasLabel::create("1234567890", strip, 24, 36, '0');
  digits->setPosition(kAtlas);
  digits->setScale(1.5f);
  layer->addChild(digits, 5);

  // Progress bar at 50 %, filling from the left, over a grey track.
  auto* track = ke::Sprite::createWithTexture(solid(400, 40, kBarTrack));
  track->setPosition(kBar);
  layer->addChild(track, 2);
  auto* bar = ke::ProgressBar::create(ke::Sprite::createWithTexture(solid(400, 40, kBarFill)));
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(50);
  bar->setPosition(kBar);
  layer->addChild(bar, 3);

  // A horizontal scroll view whose row of squares runs past both of its ends.
  auto* frame = ke::Sprite::createWithTexture(solid(4, 4, {10, 12, 24}));
  frame->setAnchorPoint({0, 0});
  frame->setPosition(kScrollView.origin);
  frame->setScale(kScrollView.size.width / 4, kScrollView.size.height / 4);
  layer->addChild(frame, 2);
  auto* container = ke::Node::create();
  container->setContentSize({1200, kScrollView.size.height});
  for (int i = 0; i < 10; ++i) {
    auto* sq = ke::Sprite::createWithTexture(solid(100, 160, squareColor(i)));
    sq->setAnchorPoint({0, 0});
    sq->setPosition(10.0f + 120.0f * static_cast<float>(i), 20);
    container->addChild(sq);
  }
  auto* scroll = ke::ScrollView::create(kScrollView.size, container);
  scroll->setDirection(ke::ScrollDirection::Horizontal);
  scroll->setPosition(kScrollView.origin);
  scroll->setContentOffset({kScrollOffset, 0});
  layer->addChild(scroll, 3);

  if (!extraPicture.empty()) {
    auto* extra = ke::Sprite::create(extraPicture);
    extra->setPosition(visible.width / 2, 920);
    layer->addChild(extra, 6);
  }

  // Motion for the frames of "play" (a frame of dt 0 shows the layout as placed): the blue tile
  // turns, the label bobs.
  turning->runAction(ke::RepeatForever::create(ke::RotateBy::create(4.0f, 360)));
  label->runAction(ke::RepeatForever::create(ke::Sequence::create(
      ke::EaseOut::create(ke::MoveBy::create(0.5f, {0, 12}), 2.0f), ke::MoveBy::create(0.5f, {0, -12}))));
  return scene;
}

}  // namespace demo
