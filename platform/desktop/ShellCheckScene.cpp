/*
 * Builds a small scene for trying the desktop shell by hand: taps leave markers, the back key
 * switches the background colour, and two buttons open simulated full-screen ads. The layout is
 * worked out once from the runner's visible area, so the runner must know that area before the
 * scene is created. One touch listener serves the whole screen and tells buttons from background
 * by position. The callbacks hold plain pointers to the scene and its background, so they must not
 * outlive the scene.
 */
#include "ShellCheckScene.h"

#include <memory>

#include "engine/app/SceneRunner.h"
#include "engine/backend/Renderer.h"
#include "engine/base/Log.h"
#include "engine/event/BackKeyListener.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/services/AdsPlugin.h"
#include "engine/widgets/Label.h"
#include "services/CommonFunction.h"

namespace desktop {

namespace {

const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";

// A plain coloured rectangle, drawn as one quad of the node's content size.
class Fill : public ke::Node {
 public:
  static Fill* create(ke::Color4B color, ke::Size size) {
    Fill* f = ke::createNode<Fill>();
    if (!f) return nullptr;
    f->color_ = color;
    f->setContentSize(size);
    return f;
  }
  void setFill(ke::Color4B c) { color_ = c; }
  void draw(ke::Renderer& renderer, const ke::Affine& world, const ke::DrawTint& tint) override {
    ke::QuadDraw q;
    q.size = contentSize();
    q.transform = world;
    q.color = color_;
    // Scales the fill's own alpha by the inherited opacity, so a button with alpha 40 under
    // opacity 128 is drawn with alpha 20.
    q.color.a = static_cast<uint8_t>(color_.a * tint.opacity / 255);
    renderer.drawQuad(q);
  }

 private:
  ke::Color4B color_;
};

ke::Color4B background(int index) {
  const auto& c = kCheckBackground[index % 2];
  return {c[0], c[1], c[2], 255};
}

}  // namespace

ke::Scene* createShellCheckScene() {
  ke::Scene* scene = ke::Scene::create();
  if (!scene) return nullptr;
  auto& runner = ke::context().runner();
  ke::Vec2 origin = runner.visibleOrigin();
  ke::Size size = runner.visibleSize();

  // Larger than the view, so the window can be resized to any aspect without uncovering it.
  Fill* bg = Fill::create(background(0), ke::Size(size.width * 3, size.height * 3));
  bg->setAnchorPoint({0, 0});
  // One view size down and left of the visible corner, which centres the triple-size fill: with
  // origin 0 and width 640 it spans -640 to 1280.
  bg->setPosition(origin - ke::Vec2(size.width, size.height));
  scene->addChild(bg, -10);

  ke::Vec2 centre(origin.x + size.width / 2, origin.y + size.height / 2);
  if (ke::Label* title = ke::Label::create("Kestrune", kFont, 64)) {
    title->setPosition(centre.x, centre.y + 120);
    scene->addChild(title);
  }
  if (ke::Label* hint = ke::Label::create("デスクトップ / desktop shell\ntap anywhere - Esc switches colour",
                                          kFont, 24, ke::TextAlign::Center)) {
    hint->setPosition(centre.x, centre.y);
    scene->addChild(hint);
  }

  auto* touch = ke::TouchListener::create();
  touch->setSwallowTouches(true);
  // Two buttons along the top try the simulated platform's full-screen panels.
  const float buttonsBottom = origin.y + size.height - 90;
  for (int i = 0; i < 2; ++i) {
    Fill* button = Fill::create({255, 255, 255, 40}, ke::Size(size.width / 2 - 20, 70));
    button->setAnchorPoint({0, 0});
    // Each button is 20 narrower than half the view, leaving a margin of 10 on either side: at
    // width 640 they cover 10 to 310 and 330 to 630.
    button->setPosition(origin.x + 10 + i * size.width / 2, buttonsBottom);
    scene->addChild(button);
    if (ke::Label* text = ke::Label::create(i == 0 ? "interstitial" : "reward video", kFont, 26)) {
      text->setPosition(origin.x + size.width / 4 + i * size.width / 2, buttonsBottom + 35);
      scene->addChild(text);
    }
  }
  touch->onBegan = [scene, buttonsBottom, origin, size](const ke::Touch& t) {
    ke::Vec2 at = t.location();
    // Only the height is tested, so the margins beside the buttons count as button too; the middle
    // of the view divides left from right.
    if (at.y >= buttonsBottom && at.y <= buttonsBottom + 70) {
      bool left = at.x < origin.x + size.width / 2;
      // Through the game's own bridge, so the check calls exactly what the game calls.
      CommonFunction* bridge = CommonFunction::getInstance();
      if (left) {
        bridge->showNendInterstitial();
      } else {
        // The video needs time to get ready after start, so an early tap is only logged.
        if (bridge->isAdfurikunVideoPrepared()) {
          bridge->showAdfurikunVedio();
        } else {
          ke::log("desktop: no reward video ready yet");
        }
      }
      return true;
    }
    // Markers are never removed; each tap adds another one above the labels.
    Fill* mark = Fill::create({kCheckMarker[0], kCheckMarker[1], kCheckMarker[2], 255}, ke::Size(60, 60));
    if (mark) {
      mark->setAnchorPoint({0.5f, 0.5f});
      mark->setPosition(at);
      scene->addChild(mark, 5);
    }
    ke::log("desktop: tap at %.0f,%.0f", at.x, at.y);
    return true;
  };
  scene->addTouchListener(touch);

  auto* back = ke::BackKeyListener::create();
  // Held by shared pointer so that the index outlives this function and copies of the callback
  // toggle the same value between 0 and 1.
  auto colourIndex = std::make_shared<int>(0);
  back->onBack = [bg, colourIndex] {
    *colourIndex ^= 1;
    bg->setFill(background(*colourIndex));
    ke::log("desktop: back key");
  };
  scene->addBackKeyListener(back);

  // A simulated banner at the bottom, as the game shows them, to see the placeholder overlay.
  if (ke::AdsPlugin* banner = ke::context().ads().load("AdsAdmob")) {
    banner->configDeveloperInfo({{"AdmobID", "shell-check"}});
    banner->showAds({{"AdmobType", "1"}, {"AdmobSizeEnum", "1"}}, ke::AdsPosition::Bottom);
  }
  return scene;
}

}  // namespace desktop
