// What text costs, side by side in one run:
//   label_set_string_vs_raw_ttf: a new string on a Label (layout with every letter's span, pixels
//     composed) against SDL_ttf rendering the same text into a surface and nothing more;
//   label_draw_vs_sprite_draw: a frame of 300 unchanged labels against a frame of 300 sprites showing
//     the same pixels, both on the software renderer.
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/SceneRunner.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/sdl2/SdlBackend.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/context/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"

namespace {

using Clock = std::chrono::steady_clock;
const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";

std::string textFor(int i) {
  return "勇者米共   [Lv." + std::to_string(i) + "]  攻击力 " + std::to_string(i * 37);
}

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main() {
  ke::Engine engine;              // every service, made here and gone at the end of main
  ke::installSdlBackend(engine);  // pictures and text through SDL
  auto& runner = ke::context().runner();
  auto renderer = ke::SdlRenderer::createOffscreen(640, 960);
  if (!renderer) {
    std::fprintf(stderr, "no software renderer\n");
    return 1;
  }
  runner.setViewSize({640, 960});
  runner.setRenderer(std::move(renderer));

  // --- setString against raw SDL_ttf ---
  const int kStrings = 400;
  ke::Label* label = ke::Label::create("", kFont, 23);
  label->retain();
  ke::FontFace face = ke::context().fonts().resolve(kFont);
  TTF_Font* raw = TTF_OpenFontIndex(face.file.c_str(), 23, face.index);
  if (!raw) {
    std::fprintf(stderr, "no font\n");
    return 1;
  }
  // Warm both up once.
  label->setString(textFor(-1));
  SDL_FreeSurface(TTF_RenderUTF8_Blended(raw, textFor(-1).c_str(), {255, 255, 255, 255}));
  double ours = 0, theirs = 0;
  for (int round = 0; round < 3; ++round) {
    auto t0 = Clock::now();
    for (int i = 0; i < kStrings; ++i) {
      label->setString(textFor(i + round * kStrings));
      label->setLetterColor(4, {157, 255, 0});
      (void)label->composePixels();
    }
    auto t1 = Clock::now();
    for (int i = 0; i < kStrings; ++i) {
      SDL_Surface* s =
          TTF_RenderUTF8_Blended(raw, textFor(i + round * kStrings).c_str(), {255, 255, 255, 255});
      SDL_FreeSurface(s);
    }
    auto t2 = Clock::now();
    ours += seconds(t0, t1);
    theirs += seconds(t1, t2);
  }
  std::printf("label_set_string_us: %.1f\n", ours / (3 * kStrings) * 1e6);
  std::printf("raw_ttf_render_us: %.1f\n", theirs / (3 * kStrings) * 1e6);
  std::printf("label_set_string_vs_raw_ttf: %.2f\n", ours / theirs);
  TTF_CloseFont(raw);
  label->release();

  // --- drawing unchanged labels against sprites of the same sizes ---
  const int kNodes = 300;
  ke::Scene* labels = ke::Scene::create();
  ke::Scene* sprites = ke::Scene::create();
  labels->retain();
  sprites->retain();
  for (int i = 0; i < kNodes; ++i) {
    ke::Label* l = ke::Label::create(textFor(i), kFont, 20);
    const int row = i / 3;  // three labels a row
    l->setPosition(40.0f + (i % 3) * 200.0f, 20.0f + row * 9.0f);
    labels->addChild(l);
    // The sprite shows the very pixels the label shows, so both frames blend the same work.
    ke::Size sz = l->contentSize();
    std::vector<uint8_t> px = l->composePixels();
    auto tex = ke::currentRenderer().createTexture(static_cast<int>(sz.width), static_cast<int>(sz.height),
                                                   px.data());
    ke::Sprite* s = ke::Sprite::createWithTexture(tex.get());
    s->setPosition(l->position());
    sprites->addChild(s);
  }
  ke::Renderer& r = runner.renderer();
  auto frame = [&r](ke::Scene* scene) {
    r.beginFrame({0, 0, 0, 255});
    scene->visit(r, ke::Affine::identity(), ke::DrawTint{});
    r.endFrame();
  };
  frame(labels);  // first draw makes the label textures
  frame(sprites);
  double labelTime = 0, spriteTime = 0;
  const int kFrames = 40;
  for (int i = 0; i < kFrames; ++i) {
    auto t0 = Clock::now();
    frame(labels);
    auto t1 = Clock::now();
    frame(sprites);
    auto t2 = Clock::now();
    labelTime += seconds(t0, t1);
    spriteTime += seconds(t1, t2);
  }
  std::printf("label_frame_ms: %.3f\n", labelTime / kFrames * 1e3);
  std::printf("sprite_frame_ms: %.3f\n", spriteTime / kFrames * 1e3);
  std::printf("label_draw_vs_sprite_draw: %.2f\n", labelTime / spriteTime);
  labels->release();
  sprites->release();
  runner.reset();
  return 0;
}
