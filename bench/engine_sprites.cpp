// One frame of 10 000 sprites drawn through the engine (visit + draw, software renderer) against
// a plain SDL loop issuing the same draw calls for the same quads. Both run interleaved in one
// process; the medians are compared. Prints engine_vs_raw_sdl: <ratio>.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/app/SceneRunner.h"
#include "engine/backend/sdl2/SdlBackend.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/context/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kW = 640, kH = 960, kTile = 24;
constexpr int kRounds = 30;

struct Quad {
  SDL_FRect dst;
  uint8_t r, g, b, a;
};

double ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  ke::Engine engineContext;              // every service, made here and gone at the end of main
  ke::installSdlBackend(engineContext);  // pictures and text through SDL
  SDL_Init(0);
  auto& runner = ke::context().runner();
  runner.setViewSize({kW, kH});
  runner.setDesignResolution({kW, kH}, ke::FitPolicy::FixedWidth);
  auto owned = ke::SdlRenderer::createOffscreen(kW, kH);
  if (!owned) return 1;
  ke::SdlRenderer* sdl = owned.get();
  runner.setRenderer(std::move(owned));

  std::vector<uint8_t> px(kTile * kTile * 4, 255);
  for (int i = 3; i < kTile * kTile * 4; i += 4) px[i] = (i / 4) % 7 == 0 ? 128 : 255;
  ke::RefPtr<ke::Texture> tile = sdl->createTexture(kTile, kTile, px.data());

  // The same quads for both: random places and tints, some half transparent.
  srand48(7);
  std::vector<Quad> quads;
  ke::Scene* scene = ke::Scene::create();
  for (int i = 0; i < kSprites; ++i) {
    float x = static_cast<float>(lrand48() % kW), y = static_cast<float>(lrand48() % kH);
    Quad q{{x - kTile / 2.0f, kH - y - kTile / 2.0f, kTile, kTile},
           static_cast<uint8_t>(lrand48() % 256),
           static_cast<uint8_t>(lrand48() % 256),
           static_cast<uint8_t>(lrand48() % 256),
           static_cast<uint8_t>(i % 4 == 0 ? 128 : 255)};
    quads.push_back(q);
    auto* s = ke::Sprite::createWithTexture(tile.get());
    s->setPosition(x, y);
    s->setColor({q.r, q.g, q.b});
    s->setOpacity(q.a);
    scene->addChild(s);
  }
  runner.runFirstScene(scene);
  runner.frame(0);  // settle (sorting, transforms)

  SDL_Renderer* raw = sdl->sdlRenderer();
  // A raw texture made the way the renderer makes its own, with the same pixels.
  SDL_Texture* rawTex = nullptr;
  {
    rawTex = SDL_CreateTexture(raw, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTile, kTile);
    std::vector<uint32_t> argb(kTile * kTile);
    for (int i = 0; i < kTile * kTile; ++i) {
      argb[i] = (uint32_t(px[i * 4 + 3]) << 24) | (uint32_t(px[i * 4]) << 16) |
                (uint32_t(px[i * 4 + 1]) << 8) | px[i * 4 + 2];
    }
    SDL_UpdateTexture(rawTex, nullptr, argb.data(), kTile * 4);
    SDL_SetTextureBlendMode(rawTex, SDL_BLENDMODE_BLEND);
  }
  const SDL_Rect src{0, 0, kTile, kTile};

  std::vector<double> engine, plain;
  for (int round = 0; round < kRounds; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    runner.frame(1.0f / 60.0f);
    auto t1 = std::chrono::steady_clock::now();
    SDL_SetRenderTarget(raw, nullptr);
    SDL_RenderSetClipRect(raw, nullptr);
    SDL_SetRenderDrawBlendMode(raw, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(raw, 0, 0, 0, 255);
    SDL_RenderClear(raw);
    for (const Quad& q : quads) {
      SDL_SetTextureColorMod(rawTex, q.r, q.g, q.b);
      SDL_SetTextureAlphaMod(rawTex, q.a);
      SDL_SetTextureScaleMode(rawTex, SDL_ScaleModeLinear);
      SDL_RenderCopyF(raw, rawTex, &src, &q.dst);
    }
    SDL_RenderFlush(raw);
    auto t2 = std::chrono::steady_clock::now();
    engine.push_back(ms(t1 - t0));
    plain.push_back(ms(t2 - t1));
  }
  SDL_DestroyTexture(rawTex);
  double e = median(engine), p = median(plain);
  std::printf("sprites: %d, rounds: %d\n", kSprites, kRounds);
  std::printf("engine_frame_ms: %.3f\n", e);
  std::printf("raw_sdl_frame_ms: %.3f\n", p);
  std::printf("engine_vs_raw_sdl: %.3f\n", e / p);
  runner.reset();
  SDL_Quit();
  return 0;
}
