// The house and icon ads as a player sees them: drawn by the game from the downloaded pictures,
// over the screen's layer, with the software renderer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AdsFixture.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/HttpClient.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "services/AdvertisementManager.h"

namespace {

using adtest::AdsFixture;

class AdPicturesOnScreen : public AdsFixture {
 protected:
  // A picture of one colour, as a download would bring it.
  std::vector<uint8_t> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    ke::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
      img.rgba[i] = r;
      img.rgba[i + 1] = g;
      img.rgba[i + 2] = b;
      img.rgba[i + 3] = 255;
    }
    const std::string path = (dir_ / "solid.png").string();
    EXPECT_TRUE(ke::writeImageFile(path, img));
    return ke::context().files().readAll(path).value_or(std::vector<uint8_t>{});
  }
  static ke::HttpResponse ok(const std::string& tag, std::vector<uint8_t> body) {
    ke::HttpResponse r;
    r.tag = tag;
    r.succeeded = true;
    r.statusCode = 200;
    r.body = std::move(body);
    return r;
  }
  // The frame's pixel at a design point (one design unit a pixel, origin bottom-left).
  std::array<uint8_t, 3> pixel(float x, float y) {
    const size_t px = static_cast<size_t>(x), py = static_cast<size_t>(height_ - 1 - static_cast<int>(y));
    const uint8_t* p = &frame_[(py * static_cast<size_t>(width_) + px) * 4];
    return {p[0], p[1], p[2]};
  }
  bool drawFrame() {
    ke::context().runner().frame(1.0f / 60.0f);
    return ke::context().runner().captureFrame(frame_, width_, height_);
  }
  std::vector<uint8_t> frame_;
  int width_ = 0, height_ = 0;
};

TEST_F(AdPicturesOnScreen, HouseAdCoversTheCentreWithItsCloseButtonAtTheCorner) {
  auto renderer = ke::SdlRenderer::createOffscreen(640, 960);
  if (!renderer) GTEST_SKIP() << "no software renderer";
  auto& runner = ke::context().runner();
  runner.setViewSize(ke::Size(640, 960));
  runner.setDesignResolution(ke::Size(640, 960), ke::FitPolicy::FixedWidth);
  runner.setRenderer(std::move(renderer));
  ke::Scene* scene = ke::Scene::create();
  ke::Layer* layer = ke::Layer::create();
  scene->addChild(layer);
  runner.runFirstScene(scene);

  AdvertisementManager manager;
  manager.setIconPos(ke::Vec2(100, 600));
  manager.setcanShowIconAds(true);
  manager.setIconAds(0, "http://127.0.0.1:1/icon", "icon.example");
  manager.onHttpRequestIconAdsCompleted(ok("0", solid(50, 50, 20, 200, 40)));
  manager.setHouseAds("http://127.0.0.1:1/house", "house.example", 0);
  manager.onHttpRequestHouseAdsCompleted(ok("HOUSEADS", solid(260, 350, 30, 60, 220)));
  manager.setCanShowHouseAds(true);
  manager.tick(1.0f / 60.0f, layer);
  ASSERT_TRUE(drawFrame());
  if (const char* out = std::getenv("KESTRUNE_AD_SHOTS")) {
    ke::Image shot;
    shot.width = width_;
    shot.height = height_;
    shot.rgba = frame_;
    ke::writeImageFile(std::string(out) + "/house-ad.png", shot);
  }
  // The picture, 520 wide (scaled from 260), at the centre: blue from x 60 to 580.
  EXPECT_EQ(pixel(320, 480), (std::array<uint8_t, 3>{30, 60, 220}));
  EXPECT_EQ(pixel(70, 480), (std::array<uint8_t, 3>{30, 60, 220}));
  EXPECT_NE(pixel(50, 480), (std::array<uint8_t, 3>{30, 60, 220}));
  // The close button stands on the picture's top-right corner (580 + 5, 480 + 350 + 5).
  ke::Menu* menu = manager.getHouseAdsMenu();
  ke::MenuItem* close = menu->itemAt(ke::Vec2(585, 835));
  ASSERT_NE(close, nullptr);
  EXPECT_NE(close, manager.getHouseAdsItem());
  // Tapping the close button (a real touch through the menu) takes the house ad away.
  runner.queueTouchAtDesign(ke::TouchPhase::Began, ke::Vec2(585, 835));
  runner.deliverInput();
  runner.queueTouchAtDesign(ke::TouchPhase::Ended, ke::Vec2(585, 835));
  runner.deliverInput();
  EXPECT_FALSE(menu->isVisible());
  // The icon ad underneath, 100 wide around (100, 600).
  ASSERT_TRUE(drawFrame());
  EXPECT_EQ(pixel(100, 600), (std::array<uint8_t, 3>{20, 200, 40}));
  EXPECT_EQ(pixel(140, 600), (std::array<uint8_t, 3>{20, 200, 40}));
  EXPECT_NE(pixel(160, 600), (std::array<uint8_t, 3>{20, 200, 40}));
}

}  // namespace
