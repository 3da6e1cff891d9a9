#include "engine/backend/sdl2/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/backend/Image.h"
#include "engine/backend/sdl2/RetainedFrame.h"
#include "engine/base/Log.h"
#include "engine/base/MissingResources.h"

namespace ke {

class SdlTexture : public Texture {
 public:
  SdlTexture(SdlRenderer* owner, SDL_Texture* texture, int w, int h, bool target)
      : Texture(w, h, target), owner_(owner), texture_(texture), id_(++lastId_) {}
  // A picture file of that size, read when it is first drawn: a picture made but never shown
  // (the floors far off the screen, a run that draws nothing) costs no decoding and no pixels.
  SdlTexture(SdlRenderer* owner, std::string file, int w, int h)
      : Texture(w, h, false), owner_(owner), texture_(nullptr), file_(std::move(file)), id_(++lastId_) {}
  ~SdlTexture() override {
    if (owner_) owner_->forget(this);
    if (texture_) SDL_DestroyTexture(texture_);
  }
  bool updatePixels(const void* rgba) override;
  // The SDL texture, the picture file read first when it has not been yet; null when it cannot be.
  SDL_Texture* sdl() {
    if (!texture_ && !file_.empty()) readFile();
    return texture_;
  }
  // The SDL texture as it is, without reading anything.
  SDL_Texture* made() const { return texture_; }
  // Every pixel fully opaque: drawn upright at full opacity it needs no blending.
  bool opaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  // Never the same for two textures; the version moves on whenever the pixels change.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  void changed() { ++version_; }
  // The renderer is going away and takes its textures with it.
  void orphan() {
    owner_ = nullptr;
    texture_ = nullptr;
    file_.clear();
  }

 private:
  void readFile();

  SdlRenderer* owner_;
  SDL_Texture* texture_;
  std::string file_;  // the picture still to read; "" once read (or given up)
  bool opaque_ = false;
  uint64_t id_;
  uint64_t version_ = 0;
  static inline uint64_t lastId_ = 0;
};

namespace {

// RGBA bytes -> ARGB8888 words, the software renderer's native format.
std::vector<uint32_t> toArgb(const void* rgba, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0);
  if (!rgba) return out;
  const uint8_t* p = static_cast<const uint8_t*>(rgba);
  for (size_t i = 0; i < out.size(); ++i, p += 4) {
    out[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  return out;
}

SDL_Texture* sdlOf(Texture* t) { return t ? static_cast<SdlTexture*>(t)->sdl() : nullptr; }

// ARGB8888 rows (`pitch` bytes apart) with every alpha at 255.
bool allOpaque(const void* pixels, int w, int h, int pitch) {
  for (int y = 0; y < h; ++y) {
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + size_t(y) * pitch);
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}

// An upright copy of an opaque picture at full opacity covers what is below it: copying without
// blending gives the same pixels for less work (the software rasteriser skips the blend). Turned,
// mirrored or skewed copies keep blending, since SDL draws them through a picture with clear corners.
SDL_BlendMode blendFor(Texture* t, uint8_t alpha) {
  const bool cover = t && !t->isTarget() && static_cast<SdlTexture*>(t)->opaque() && alpha == 255;
  return cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}
}  // namespace

bool SdlTexture::updatePixels(const void* rgba) {
  if (!texture_ && !file_.empty() && owner_) {
    // The new pixels replace the whole picture: the file need not be read.
    file_.clear();
    texture_ = SDL_CreateTexture(owner_->sdlRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                 width(), height());
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  if (!texture_ || isTarget()) return false;
  std::vector<uint32_t> argb = toArgb(rgba, width(), height());
  opaque_ = rgba && allOpaque(argb.data(), width(), height(), width() * 4);
  changed();
  return SDL_UpdateTexture(texture_, nullptr, argb.data(), width() * 4) == 0;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
  if (!textureSizeOk(width, height)) return nullptr;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // The software renderer needs no video subsystem; SDL_image needs nothing either.
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    log("SdlRenderer: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    log("SdlRenderer: cannot create the software renderer: %s", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->renderer_ = renderer;
  r->surface_ = surface;
  r->width_ = width;
  r->height_ = height;
  r->wholePixelEdges_ = true;
  return r;
}

namespace {

// The name of the OpenGL implementation behind an OpenGL renderer ("" for other renderers).
// SDL leaves the renderer's context current, so the driver's own glGetString answers.
std::string openGlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return std::string();
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// Mesa's CPU rasterisers. Through them every quad is a run of the 3-D pipeline on the processor,
// several times dearer than SDL's own 2-D blitter for the same picture.
bool rasterisesOnTheProcessor(const std::string& glName) {
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (glName.find(soft) != std::string::npos) return true;
  return false;
}

#ifdef SDL_VIDEO_DRIVER_X11
// True when the window's X server offers OpenGL no way to the graphics hardware: neither direct
// rendering extension (DRI2, DRI3) nor NVIDIA's own GLX. Mesa then has only its software
// rasteriser, so an accelerated renderer would load the OpenGL driver (its compiler, tens of
// megabytes, and a good part of the start) only to be replaced. False wherever that is unsure.
bool displayDrawsOnlyInSoftware(SDL_Window* window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display)
    return false;
  // SDL has loaded Xlib itself; ask the loaded one, never a new copy.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return false;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
  bool softwareOnly = query != nullptr;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (query && query(wm.info.x11.display, extension, &opcode, &event, &error)) softwareOnly = false;
  }
  dlclose(xlib);
  return softwareOnly;
}
#else
bool displayDrawsOnlyInSoftware(SDL_Window*) { return false; }
#endif

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
  if (!window) return nullptr;
  Uint32 flags =
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  // SDL's software renderer asked for by name still puts its window picture through OpenGL when
  // SDL may: the OpenGL driver (with its compiler, tens of megabytes) would be loaded to show what
  // the processor drew. Unless that is asked for as well, the picture goes to the window directly.
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (named && SDL_strcasecmp(named, "software") == 0 && !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A display whose OpenGL can only be Mesa's software rasteriser goes straight to SDL's software
  // renderer, as the test below would decide after loading the driver.
  if (!named && displayDrawsOnlyInSoftware(window)) {
    log("SdlRenderer: the display offers OpenGL no direct rendering; using SDL's software renderer");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    flags = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  // An "accelerated" renderer whose OpenGL draws on the processor (a machine without a graphics
  // driver, a virtual display) is replaced by SDL's software renderer, which draws the same
  // pictures (the headless screenshots come from it) for a fraction of the processor time. Its
  // window surface then goes to the display directly, not through OpenGL again. A renderer
  // chosen by name through SDL's own hint is kept.
  if (renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    const std::string glName = openGlRendererName(renderer);
    if (rasterisesOnTheProcessor(glName)) {
      log("SdlRenderer: OpenGL is %s, drawing on the processor; using SDL's software renderer",
          glName.c_str());
      SDL_DestroyRenderer(renderer);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
  }
  if (!renderer) {
    log("SdlRenderer: no accelerated renderer (%s); using the software one", SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer) {
    log("SdlRenderer: cannot create a renderer: %s", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->renderer_ = renderer;
  r->window_ = window;
  r->refreshOutputSize();
  // The software renderer's window surface keeps its pixels from one frame to the next.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    r->keepPixelsBetweenFrames(true);
    r->wholePixelEdges_ = true;
  }
  return r;
}

SdlRenderer::~SdlRenderer() {
  for (SdlTexture* t : live_) {
    SDL_Texture* raw = t->made();
    t->orphan();
    if (raw) SDL_DestroyTexture(raw);
  }
  live_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::refreshOutputSize() {
  if (!renderer_) return;
  int w = width_, h = height_;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
    // A new size is a new window surface, with nothing kept on it.
    if (retained_ && (w != width_ || h != height_)) retained_->invalidate();
    width_ = w;
    height_ = h;
  }
}

int SdlRenderer::outputWidth() const { return width_; }
int SdlRenderer::outputHeight() const { return height_; }

RefPtr<Texture> SdlRenderer::adopt(SDL_Texture* texture, int width, int height, bool target) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  auto* t = new SdlTexture(this, texture, width, height, target);
  live_.insert(t);
  RefPtr<Texture> holder(t);
  t->release();
  return holder;
}

RefPtr<Texture> SdlRenderer::createTexture(int width, int height, const void* rgba) {
  if (!textureSizeOk(width, height)) return nullptr;
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!tex) {
    log("SdlRenderer: cannot create a %dx%d texture: %s", width, height, SDL_GetError());
    return nullptr;
  }
  std::vector<uint32_t> argb = toArgb(rgba, width, height);
  SDL_UpdateTexture(tex, nullptr, argb.data(), width * 4);
  RefPtr<Texture> t = adopt(tex, width, height, false);
  static_cast<SdlTexture*>(t.get())->setOpaque(rgba && allOpaque(argb.data(), width, height, width * 4));
  return t;
}

namespace {

// A picture file as an ARGB texture of `renderer`; null when it cannot be read.
SDL_Texture* textureOfFile(SDL_Renderer* renderer, const std::string& absolutePath, int& w, int& h,
                           bool& opaque) {
  SDL_Surface* loaded = IMG_Load(absolutePath.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, argb);
  w = argb->w;
  h = argb->h;
  opaque = false;
  if (SDL_LockSurface(argb) == 0) {
    opaque = allOpaque(argb->pixels, w, h, argb->pitch);
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
  if (!tex) log("SdlRenderer: cannot make a texture of %s: %s", absolutePath.c_str(), SDL_GetError());
  return tex;
}

// The size a PNG file's header gives; false for other files and unreadable ones.
bool pngFileSize(const std::string& absolutePath, int& w, int& h) {
  std::FILE* f = std::fopen(absolutePath.c_str(), "rb");
  if (!f) return false;
  uint8_t header[33];
  const size_t n = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return pngSize(header, n, w, h) && Renderer::textureSizeOk(w, h);
}

}  // namespace

void SdlTexture::readFile() {
  const std::string file = std::move(file_);
  file_.clear();
  if (!owner_) return;
  int w = 0, h = 0;
  bool opaque = false;
  SDL_Texture* tex = textureOfFile(owner_->sdlRenderer(), file, w, h, opaque);
  if (tex && (w != width() || h != height())) {
    log("SdlRenderer: %s is %dx%d, its header said %dx%d", file.c_str(), w, h, width(), height());
    SDL_DestroyTexture(tex);
    tex = nullptr;
  }
  if (!tex) {
    // Found and sized at the load, unreadable now: drawn as nothing, as a missing picture is
    // (the note logs it, once).
    context().missingResources().note(sourcePath().empty() ? file : sourcePath(), "picture cannot be read");
    return;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  texture_ = tex;
  opaque_ = opaque;
  changed();
}

RefPtr<Texture> SdlRenderer::loadTexture(const std::string& absolutePath) {
  int w = 0, h = 0;
  if (pngFileSize(absolutePath, w, h)) {
    auto* t = new SdlTexture(this, absolutePath, w, h);
    live_.insert(t);
    RefPtr<Texture> holder(t);
    t->release();
    return holder;
  }
  bool opaque = false;
  SDL_Texture* tex = textureOfFile(renderer_, absolutePath, w, h, opaque);
  if (!tex) return nullptr;
  RefPtr<Texture> t = adopt(tex, w, h, false);
  static_cast<SdlTexture*>(t.get())->setOpaque(opaque);
  return t;
}

RefPtr<Texture> SdlRenderer::createTarget(int width, int height) {
  if (!textureSizeOk(width, height)) return nullptr;
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!tex) {
    log("SdlRenderer: cannot create a %dx%d target: %s", width, height, SDL_GetError());
    return nullptr;
  }
  RefPtr<Texture> t = adopt(tex, width, height, true);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, tex);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, previous);
  return t;
}

void SdlRenderer::beginFrame(Color4B clear) {
  resetQuadCount();
  inFrame_ = true;
  if (window_) refreshOutputSize();
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  if (retained_) {
    // Cleared where the frame draws, at the end.
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    retained_->begin({clear.r, clear.g, clear.b, clear.a}, view);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
  inFrame_ = false;
  if (retained_) retained_->end(renderer_);
  if (window_) {
    SDL_RenderPresent(renderer_);
    if (!presented_) {
      presented_ = true;
      ke::log("renderer: first frame presented");
    }
  } else {
    SDL_RenderFlush(renderer_);
  }
}

bool SdlRenderer::readOutput(std::vector<uint8_t>& rgba, int& width, int& height) {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, nullptr);
  width = width_;
  height = height_;
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
  SDL_SetRenderTarget(renderer_, previous);
  if (rc != 0) log("SdlRenderer: cannot read the output: %s", SDL_GetError());
  return rc == 0;
}

bool SdlRenderer::readTexture(Texture* target, std::vector<uint8_t>& rgba) {
  if (!target || !target->isTarget() || !sdlOf(target)) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, sdlOf(target));
  rgba.assign(static_cast<size_t>(target->width()) * target->height() * 4, 0);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), target->width() * 4);
  SDL_SetRenderTarget(renderer_, previous);
  if (rc != 0) log("SdlRenderer: cannot read a target: %s", SDL_GetError());
  return rc == 0;
}

void SdlRenderer::applyClip(bool enabled, int x, int y, int w, int h) {
  clipOn_ = enabled;
  clip_ = {x, y, w, h};
  if (!enabled) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{x, y, w, h};
  SDL_RenderSetClipRect(renderer_, &r);
}

// A quad that lies wholly outside the pixels it may touch (the clip, else the whole target or
// output) would colour none of them: it is not handed to SDL at all. A tower of 170 floors has
// most of them far off the screen. A pixel of margin keeps rounding at the edges out of it.
bool SdlRenderer::outsideDrawableArea(Vec2 topLeft, Vec2 u, Vec2 v) const {
  float x0 = topLeft.x, x1 = topLeft.x, y0 = topLeft.y, y1 = topLeft.y;
  for (Vec2 p : {topLeft + u, topLeft + v, topLeft + u + v}) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  float bx0 = 0, by0 = 0;
  float bx1 = static_cast<float>(inTarget() ? targetWidth_ : width_);
  float by1 = static_cast<float>(inTarget() ? targetHeight_ : height_);
  if (clipOn_) {
    bx0 = static_cast<float>(clip_.x);
    by0 = static_cast<float>(clip_.y);
    bx1 = bx0 + static_cast<float>(clip_.w);
    by1 = by0 + static_cast<float>(clip_.h);
  }
  constexpr float kMargin = 1.0f;
  return x1 < bx0 - kMargin || x0 > bx1 + kMargin || y1 < by0 - kMargin || y0 > by1 + kMargin;
}

bool SdlRenderer::bindTarget(Texture* target, const Color4B* clear) {
  if (target && !sdlOf(target)) return false;
  if (target && retained_) {
    // A draw of this frame that read the target must see it as it was: the frame is drawn now.
    auto* t = static_cast<SdlTexture*>(target);
    if (retained_->samples(t->id())) retained_->drawNow(renderer_);
    t->changed();
  }
  if (SDL_SetRenderTarget(renderer_, target ? sdlOf(target) : nullptr) != 0) {
    log("SdlRenderer: cannot draw into the target: %s", SDL_GetError());
    return false;
  }
  if (target) {
    targetWidth_ = target->width();
    targetHeight_ = target->height();
  }
  if (clear) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear->r, clear->g, clear->b, clear->a);
    SDL_RenderClear(renderer_);
  }
  return true;
}

void SdlRenderer::drawQuad(const QuadDraw& q) {
  countQuad();
  if (clipIsEmpty() || q.color.a == 0 || q.size.width <= 0 || q.size.height <= 0) return;
  // Outside a frame and a target nothing drawn is ever seen (the next frame starts afresh); a node
  // drawn there only to make its texts' textures ahead of time reads no pictures.
  if (!inFrame_ && !inTarget()) return;

  // Node space (y up) -> output pixels (y down); flips are mirrors of the quad about its middle.
  Affine m = designToPixels() * q.transform;
  const float w = q.size.width, h = q.size.height;
  if (q.flipX) m = m * Affine{-1, 0, 0, 1, w, 0};
  if (q.flipY) m = m * Affine{1, 0, 0, -1, 0, h};

  const Vec2 topLeft = m.apply({0, h});
  const Vec2 u = m.applyVector({w, 0});   // along the picture's rows
  const Vec2 v = m.applyVector({0, -h});  // down the picture's columns
  // A node sent to infinity (or NaN) by bad numbers is not drawn: SDL turns such floats into
  // integers on the way to the pixels.
  constexpr float kFar = 1e6f;
  for (float c : {topLeft.x, topLeft.y, u.x, u.y, v.x, v.y}) {
    if (!(std::fabs(c) < kFar)) return;
  }
  const float lu = u.length(), lv = v.length();
  if (lu < 1e-6f || lv < 1e-6f) return;
  if (outsideDrawableArea(topLeft, u, v)) return;
  // A picture is read here, where it is first drawn, not where it was loaded.
  SDL_Texture* tex = sdlOf(q.texture);
  if (q.texture && !tex) return;

  SDL_Rect src{0, 0, q.texture ? q.texture->width() : 0, q.texture ? q.texture->height() : 0};
  if (q.texture && !q.source.size.empty()) {
    src = SDL_Rect{static_cast<int>(std::lround(q.source.origin.x)),
                   static_cast<int>(std::lround(q.source.origin.y)),
                   static_cast<int>(std::lround(q.source.size.width)),
                   static_cast<int>(std::lround(q.source.size.height))};
  }

  SdlDraw d;
  d.texture = tex;
  if (q.texture) {
    d.textureId = static_cast<SdlTexture*>(q.texture)->id();
    d.textureVersion = static_cast<SdlTexture*>(q.texture)->version();
  }
  d.src = src;
  d.color = {q.color.r, q.color.g, q.color.b, q.color.a};
  d.scale = q.filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  d.clipOn = clipOn_;
  d.clip = {clip_.x, clip_.y, clip_.w, clip_.h};

  // The common case first: upright, unmirrored, only scaled and moved.
  if (std::fabs(u.y) < 1e-4f && std::fabs(v.x) < 1e-4f && u.x > 0 && v.y > 0) {
    d.dst = onPixelEdges({topLeft.x, topLeft.y, u.x, v.y});
    d.kind = tex ? SdlDraw::Kind::Copy : SdlDraw::Kind::Fill;
    d.blend = tex ? blendFor(q.texture, q.color.a) : SDL_BLENDMODE_BLEND;
    submit(d);
    return;
  }

  const bool orthogonal = std::fabs(u.dot(v)) <= 1e-3f * lu * lv;
  if (orthogonal) {
    float angle = std::atan2(u.y, u.x);
    Vec2 e1 = u / lu;
    Vec2 e2(-e1.y, e1.x);  // e1 turned a quarter clockwise on screen
    bool mirrored = v.dot(e2) < 0;
    Vec2 rectTopLeft = mirrored ? topLeft + v : topLeft;
    Vec2 centre = rectTopLeft + e1 * (lu * 0.5f) + e2 * (lv * 0.5f);
    d.dst = {centre.x - lu * 0.5f, centre.y - lv * 0.5f, lu, lv};
    double degrees = angle * 180.0 / std::numbers::pi;
    bool straight = std::fabs(degrees) < 1e-3;
    SDL_RendererFlip flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    // Mirrored left to right comes out as turned half round and mirrored top to bottom: the same
    // picture as a plain left-right mirror image, which SDL draws without turning anything.
    if (mirrored && std::fabs(std::fabs(degrees) - 180) < 1e-3) {
      straight = true;
      flip = SDL_FLIP_HORIZONTAL;
    }
    if (straight) d.dst = onPixelEdges(d.dst);
    if (!tex) {
      if (straight) {
        d.kind = SdlDraw::Kind::Fill;
        d.blend = SDL_BLENDMODE_BLEND;
        submit(d);
        return;
      }
    } else {
      if (straight && flip == SDL_FLIP_NONE) {
        d.kind = SdlDraw::Kind::Copy;
        d.blend = blendFor(q.texture, q.color.a);
      } else {
        d.kind = SdlDraw::Kind::CopyEx;
        d.blend = SDL_BLENDMODE_BLEND;
        d.angle = straight ? 0.0 : degrees;
        d.flip = flip;
      }
      submit(d);
      return;
    }
  }

  // Skewed (or a turned solid rectangle): two triangles.
  SDL_Color c{q.color.r, q.color.g, q.color.b, q.color.a};
  float tw = q.texture ? static_cast<float>(q.texture->width()) : 1.0f;
  float th = q.texture ? static_cast<float>(q.texture->height()) : 1.0f;
  float s0 = src.x / tw, t0 = src.y / th, s1 = (src.x + src.w) / tw, t1 = (src.y + src.h) / th;
  Vec2 p0 = topLeft, p1 = topLeft + u, p2 = topLeft + u + v, p3 = topLeft + v;
  d.kind = SdlDraw::Kind::Geometry;
  d.vertices[0] = {{p0.x, p0.y}, c, {s0, t0}};
  d.vertices[1] = {{p1.x, p1.y}, c, {s1, t0}};
  d.vertices[2] = {{p2.x, p2.y}, c, {s1, t1}};
  d.vertices[3] = {{p3.x, p3.y}, c, {s0, t1}};
  // The vertices carry the colour; the texture itself is drawn unmodulated.
  d.color = {255, 255, 255, 255};
  d.blend = SDL_BLENDMODE_BLEND;
  submit(d);
}

// SDL's software renderer cuts a rectangle's position and its size to whole pixels each on its
// own, so the far edge may land a pixel short: bands meeting at 33.5 leave a row between them, and
// a band ending on the bottom edge leaves the bottom row to what lies under it. Each edge is cut
// here instead, to the pixel it lies in (where the near edge goes already), so edges that meet in
// the view meet on the screen. An edge a rounding error short of a pixel's edge (a row of cells
// adding up to 319.99997) counts as on it. A sliver that this would leave empty stays as it was.
// At one pixel per design unit the layout's sizes are whole pixels and a scrolled view moves
// neighbours by the same fraction, so SDL's own cut already makes them meet: that view is drawn as
// SDL draws it, and its pictures stay exactly as they were.
SDL_FRect SdlRenderer::onPixelEdges(const SDL_FRect& r) const {
  if (!wholePixelEdges_ || mapping().scale == 1.0f) return r;
  constexpr float kSlack = 1.0f / 256;
  auto edge = [](float e) { return std::floor(e + kSlack); };
  const float x0 = edge(r.x), y0 = edge(r.y);
  const float w = edge(r.x + r.w) - x0, h = edge(r.y + r.h) - y0;
  if (w < 1 || h < 1) return r;
  return {x0, y0, w, h};
}

void SdlRenderer::submit(const SdlDraw& d) {
  if (retained_ && !inTarget()) {
    retained_->record(renderer_, d);
    return;
  }
  d.run(renderer_);
}

void SdlRenderer::keepPixelsBetweenFrames(bool keep) {
  if (keep && !retained_) retained_ = std::make_unique<RetainedFrame>();
  if (!keep) retained_.reset();
}

long long SdlRenderer::pixelsDrawnLastFrame() const {
  return retained_ ? retained_->redrawnPixels() : static_cast<long long>(width_) * height_;
}

}  // namespace ke
