/*
 * Records the quads of a frame and turns them into a command list and a vertex list, which flush()
 * hands to JavaScript in one call. Quads for the output wait in frame_ until endFrame() compares
 * them with the last frame and sends all of them or only the damaged rectangles; quads for a
 * render target go straight into the lists. When a target is about to be redrawn while waiting
 * quads still read it, those quads are sent early and the frame is then drawn whole. Textures are
 * registered in live_ so that the renderer can detach them when it goes first.
 */
#include "engine/backend/web/WebRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/backend/Image.h"
#include "engine/base/Log.h"
#include "engine/base/MissingResources.h"

// WebRenderer.js
extern "C" {
int kestrune_gl_open(const char* selector);
void kestrune_gl_close();
int kestrune_gl_canvas_width();
int kestrune_gl_canvas_height();
int kestrune_gl_create_texture(int width, int height, const void* rgba);
int kestrune_gl_update_texture(int handle, int width, int height, const void* rgba);
int kestrune_gl_create_target(int width, int height);
void kestrune_gl_delete_texture(int handle);
void kestrune_gl_run(const int32_t* commands, int commandCount, const uint32_t* vertices, int quadCount);
int kestrune_gl_read(int target, int width, int height, void* rgba);
}

namespace ke {

namespace {
// The size a PNG file's header gives; false for other files and unreadable ones.
bool pngFileSize(const std::string& absolutePath, int& w, int& h) {
  std::FILE* f = std::fopen(absolutePath.c_str(), "rb");
  if (!f) return false;
  // Long enough for a PNG's 8-byte signature and its 25-byte IHDR chunk, which holds the size. A
  // shorter file passes on only the bytes it has.
  uint8_t header[33];
  const size_t n = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return pngSize(header, n, w, h) && Renderer::textureSizeOk(w, h);
}

// The first word of each command. A target command is 2 words long, a clear 6 and a draw 9, and
// the reader must step by the same lengths.
enum Op : int32_t { kOpTarget = 1, kOpClear = 2, kOpDraw = 3 };
// Draw modes (WebRenderer.js): sampled by the GPU, or stretched as the software renderer does.
enum Mode : int { kGpu = 0, kStretchLinear = 1, kStretchNearest = 2, kMirrorX = 4, kMirrorY = 8 };
}  // namespace

// A texture that may outlive its renderer: owner_ becomes null then, and no WebGL call is made
// from here any more. id_ is never reused and version_ grows with each change of content, so two
// draws can be compared without looking at pixels.
class WebTexture : public Texture {
 public:
  WebTexture(WebRenderer* owner, int handle, int w, int h, bool target)
      : Texture(w, h, target), owner_(owner), handle_(handle), id_(++lastId_) {}
  // A picture file of that size, read when it is first drawn: a picture made but never shown (the
  // floors far off the screen) costs no decoding and no texture.
  WebTexture(WebRenderer* owner, std::string file, int w, int h)
      : Texture(w, h, false), owner_(owner), handle_(0), file_(std::move(file)), id_(++lastId_) {}
  ~WebTexture() override {
    if (owner_) {
      owner_->forget(this);
      if (handle_) kestrune_gl_delete_texture(handle_);
    }
  }
  bool updatePixels(const void* rgba) override {
    if (!owner_ || isTarget()) return false;
    // Counted before the upload, so that even a failed one makes the draws using this texture
    // differ from the last frame's.
    ++version_;
    std::vector<uint8_t> clear;
    if (!rgba) {
      clear.assign(static_cast<size_t>(width()) * height() * 4, 0);
      rgba = clear.data();
    }
    if (!handle_) {
      // The new pixels replace the whole picture: the file need not be read.
      file_.clear();
      handle_ = kestrune_gl_create_texture(width(), height(), rgba);
      return handle_ != 0;
    }
    return kestrune_gl_update_texture(handle_, width(), height(), rgba) != 0;
  }
  // The WebGL texture, the picture file read first when it has not been yet; 0 when there is none.
  int handle() {
    if (!handle_ && !file_.empty()) readFile();
    return owner_ ? handle_ : 0;
  }
  // The texture as it is, reading nothing.
  int made() const { return handle_; }
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  void changed() { ++version_; }
  // handle_ keeps its old number, but with no owner handle() returns 0 and the destructor deletes
  // nothing.
  void orphan() {
    owner_ = nullptr;
    file_.clear();
  }

 private:
  void readFile() {
    // The path is taken out before reading, so a file that fails is tried once and not again at
    // each draw.
    const std::string file = std::move(file_);
    file_.clear();
    if (!owner_) return;
    Image picture;
    // The texture's size was fixed from the header, and the upload below takes that many pixels
    // from the buffer. A picture of another size is therefore emptied and treated as unreadable.
    if (readImageFile(file, picture) && (picture.width != width() || picture.height != height())) {
      log("WebRenderer: %s is %dx%d, its header said %dx%d", file.c_str(), picture.width, picture.height,
          width(), height());
      picture = Image();
    }
    if (picture.empty()) {
      // Found and sized at the load, unreadable now: drawn as nothing, as a missing picture is.
      context().missingResources().note(sourcePath().empty() ? file : sourcePath(), "picture cannot be read");
      return;
    }
    handle_ = kestrune_gl_create_texture(width(), height(), picture.rgba.data());
    if (!handle_) log("WebRenderer: cannot create a %dx%d texture", width(), height());
    changed();
  }

  WebRenderer* owner_;
  int handle_;
  std::string file_;  // the picture still to read; "" once read (or given up)
  uint64_t id_;
  uint64_t version_ = 0;
  static inline uint64_t lastId_ = 0;
};

std::unique_ptr<WebRenderer> WebRenderer::create(const std::string& canvasSelector) {
  if (!kestrune_gl_open(canvasSelector.c_str())) {
    log("WebRenderer: the browser offers no WebGL on %s", canvasSelector.c_str());
    return nullptr;
  }
  std::unique_ptr<WebRenderer> r(new WebRenderer());
  r->refreshOutputSize();
  return r;
}

WebRenderer::~WebRenderer() {
  // Textures may still be held elsewhere, so each one is detached, which also keeps its destructor
  // from reaching back into live_. made() is used because handle() could decode a file just to
  // delete its texture.
  for (WebTexture* t : live_) {
    if (t->made()) kestrune_gl_delete_texture(t->made());
    t->orphan();
  }
  live_.clear();
  kestrune_gl_close();
}

void WebRenderer::refreshOutputSize() {
  const int w = kestrune_gl_canvas_width(), h = kestrune_gl_canvas_height();
  // A resized canvas no longer holds the last frame's pixels, so the next frame must not build on
  // them.
  if (w != width_ || h != height_) lastValid_ = false;
  width_ = w;
  height_ = h;
}

// Switching either way discards the comparison with the last frame, so the next one is drawn
// whole.
void WebRenderer::keepPixelsBetweenFrames(bool keep) {
  keep_ = keep;
  lastValid_ = false;
}

RefPtr<Texture> WebRenderer::createTexture(int width, int height, const void* rgba) {
  if (!textureSizeOk(width, height)) return nullptr;
  std::vector<uint8_t> clear;
  if (!rgba) {
    clear.assign(static_cast<size_t>(width) * height * 4, 0);
    rgba = clear.data();
  }
  const int handle = kestrune_gl_create_texture(width, height, rgba);
  if (!handle) {
    log("WebRenderer: cannot create a %dx%d texture", width, height);
    return nullptr;
  }
  auto* t = new WebTexture(this, handle, width, height, false);
  live_.insert(t);
  // The holder takes a reference of its own and release() gives up the one from `new`, which
  // leaves the holder as the only owner.
  RefPtr<Texture> holder(t);
  t->release();
  return holder;
}

RefPtr<Texture> WebRenderer::loadTexture(const std::string& absolutePath) {
  int w = 0, h = 0;
  // With a PNG only the header is read here, so damaged pixel data shows up at the first draw and
  // not as a null result. Other files, and PNGs whose header is refused, are decoded at once
  // below.
  if (pngFileSize(absolutePath, w, h)) {
    auto* t = new WebTexture(this, absolutePath, w, h);
    live_.insert(t);
    RefPtr<Texture> holder(t);
    t->release();
    return holder;
  }
  Image picture;
  if (!readImageFile(absolutePath, picture)) return nullptr;
  return createTexture(picture.width, picture.height, picture.rgba.data());
}

RefPtr<Texture> WebRenderer::createTarget(int width, int height) {
  if (!textureSizeOk(width, height)) return nullptr;
  const int handle = kestrune_gl_create_target(width, height);
  if (!handle) {
    log("WebRenderer: cannot create a %dx%d target", width, height);
    return nullptr;
  }
  auto* t = new WebTexture(this, handle, width, height, true);
  live_.insert(t);
  RefPtr<Texture> holder(t);
  t->release();
  return holder;
}

// Resets what belongs to one frame. last_ is left alone, since endFrame() still compares against
// it.
void WebRenderer::beginFrame(Color4B clear) {
  resetQuadCount();
  refreshOutputSize();
  clear_ = clear;
  frame_.clear();
  drawnEarly_ = 0;
  frameDrawnEarly_ = false;
  target_ = nullptr;
  clipOn_ = false;
}

// Compares id and version besides the handle, so a texture whose pixels changed counts as
// different even though it keeps its handle. Floats are compared by their bits: a harmless
// difference such as 0 against -0 merely causes a redraw.
bool WebRenderer::Draw::sameAs(const Draw& o) const {
  if (texture != o.texture || textureId != o.textureId || textureVersion != o.textureVersion ||
      nearest != o.nearest || clipOn != o.clipOn || !(color == o.color))
    return false;
  // Compared only when clipping is on, because bindTarget() switches the clip off without
  // resetting its rectangle.
  if (clipOn &&
      (clip.x0 != o.clip.x0 || clip.y0 != o.clip.y0 || clip.x1 != o.clip.x1 || clip.y1 != o.clip.y1))
    return false;
  if (mode != o.mode || !(grid == o.grid) || std::memcmp(source, o.source, sizeof source) != 0) return false;
  return std::memcmp(corners, o.corners, sizeof corners) == 0;
}

WebRenderer::Draw WebRenderer::makeDraw(const QuadDraw& q, const QuadGeometry& g) const {
  Draw d;
  if (q.texture) {
    auto* t = static_cast<WebTexture*>(q.texture);
    // handle() must come before version(): it may read the picture file, which raises the version.
    d.texture = t->handle();
    d.textureId = t->id();
    d.textureVersion = t->version();
  }
  // Copied texel for texel, as the software renderer copies an unscaled picture.
  d.nearest = g.texelExact || q.filter == TextureFilter::Nearest;
  d.clipOn = clipOn_;
  d.clip = clip_;
  d.color = q.color;
  std::copy(std::begin(g.corners), std::end(g.corners), d.corners);
  d.bounds = PixelRect{g.x0, g.y0, g.x1, g.y1};
  if (g.onPixelGrid) {
    // The stretch kind and the mirror flags are combined as bits: a nearest stretch mirrored along
    // x is 2 | 4 = 6. A texel-exact quad takes the linear kind whatever its filter.
    d.mode = (q.filter == TextureFilter::Nearest && !g.texelExact ? kStretchNearest : kStretchLinear) |
             (g.mirrorX ? kMirrorX : 0) | (g.mirrorY ? kMirrorY : 0);
    d.grid = d.bounds;
    d.source[0] = g.srcX;
    d.source[1] = g.srcY;
    d.source[2] = g.srcW;
    d.source[3] = g.srcH;
  }
  // Only the bounds shrink to the clip. The grid keeps the whole rectangle, since the source
  // texels are spread over all of it.
  if (clipOn_) d.bounds = d.bounds.intersection(clip_);
  return d;
}

void WebRenderer::drawQuad(const QuadDraw& q) {
  // Counted before any test, so the total includes quads that are dropped below.
  countQuad();
  if (clipIsEmpty()) return;
  QuadGeometry g;
  if (!quadGeometry(q, designToPixels(), mapping().scale != 1.0f, g)) return;
  // Nothing of it lands where drawing goes: not drawn, and its picture not read.
  PixelRect area =
      target_ ? PixelRect{0, 0, target_->width(), target_->height()} : PixelRect{0, 0, width_, height_};
  // Must run before `area` is narrowed to the clip: it needs the full size of the output or
  // target, which x1 and y1 give while the area still starts at 0, 0.
  if (clipOn_ && !cutStretch(area.x1, area.y1, clip_.x0, clip_.y0, clip_.x1, clip_.y1, g)) return;
  if (clipOn_) area = area.intersection(clip_);
  if (PixelRect{g.x0, g.y0, g.x1, g.y1}.intersection(area).empty()) return;
  // A picture is read here, where it is first drawn, not where it was loaded.
  if (q.texture && !static_cast<WebTexture*>(q.texture)->handle()) return;
  // The bounds are trimmed to the visible area next, so that damage rectangles stay within the
  // output.
  Draw d = makeDraw(q, g);
  d.bounds = d.bounds.intersection(area);
  if (d.bounds.empty()) return;
  if (target_) {
    // Into a target: in order with the target's own clear, sent at endTarget.
    emitDraw(d, d.clipOn ? &d.clip : nullptr);
    return;
  }
  frame_.push_back(d);
}

// Looks only at quads not sent yet; those before drawnEarly_ have already been drawn with the
// target's earlier content.
bool WebRenderer::samplesTarget(uint64_t textureId) const {
  return std::any_of(frame_.begin() + static_cast<std::ptrdiff_t>(drawnEarly_), frame_.end(),
                     [textureId](const Draw& d) { return d.textureId == textureId; });
}

// Sends the waiting quads of the output in the middle of a frame. The clear goes out only the
// first time, so a later call adds to the picture: with 5 quads sent and 7 recorded, it draws just
// the last two.
void WebRenderer::drawRecordedNow() {
  emitTarget(0);
  if (!frameDrawnEarly_) emitClear(nullptr, clear_);
  for (size_t i = drawnEarly_; i < frame_.size(); ++i)
    emitDraw(frame_[i], frame_[i].clipOn ? &frame_[i].clip : nullptr);
  drawnEarly_ = frame_.size();
  frameDrawnEarly_ = true;
  flush();
}

bool WebRenderer::bindTarget(Texture* target, const Color4B* clear) {
  auto* t = static_cast<WebTexture*>(target);
  if (t && !t->handle()) return false;
  if (t) {
    // A quad of this frame that reads the target must see it as it was.
    if (samplesTarget(t->id())) drawRecordedNow();
    // Binding alone counts as a change, so quads showing this target differ from the last frame's
    // even if the same picture is drawn into it again.
    t->changed();
  }
  target_ = t;
  // A clip does not carry over between targets; it has to be applied again after each bind.
  clipOn_ = false;
  if (!t) {
    flush();  // the target's drawing is done before the output's goes on
    return true;
  }
  emitTarget(t->handle());
  if (clear) emitClear(nullptr, *clear);
  return true;
}

void WebRenderer::applyClip(bool enabled, int x, int y, int w, int h) {
  clipOn_ = enabled;
  clip_ = enabled ? PixelRect{x, y, x + w, y + h} : PixelRect();
}

void WebRenderer::emitTarget(int handle) {
  // Repeated requests for the same target add no command. flush() resets the remembered handle to
  // -1, so the first request after it is always written.
  if (emittedTarget_ == handle) return;
  emittedTarget_ = handle;
  commands_.insert(commands_.end(), {kOpTarget, handle});
}

namespace {
// The bits of a float, as the vertex buffer carries it (libc++ 14 has no std::bit_cast).
uint32_t floatBits(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Red goes into the lowest byte and alpha into the highest: opaque red becomes 0xFF0000FF, which
// lies in little-endian memory as r, g, b, a.
int32_t packColor(Color4B c) {
  return static_cast<int32_t>(uint32_t{c.r} | (uint32_t{c.g} << 8) | (uint32_t{c.b} << 16) |
                              (uint32_t{c.a} << 24));
}
}  // namespace

void WebRenderer::emitClear(const PixelRect* scissor, Color4B color) {
  // No scissor is sent as a width and height of -1, which keeps it distinct from an empty
  // rectangle.
  const PixelRect s = scissor ? *scissor : PixelRect{0, 0, -1, -1};
  commands_.insert(commands_.end(), {kOpClear, s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0, packColor(color)});
}

void WebRenderer::emitDraw(const Draw& d, const PixelRect* scissor) {
  const PixelRect s = scissor ? *scissor : PixelRect{0, 0, -1, -1};
  // The index of the quad about to be added. Each corner below is 14 words, so a quad takes 56,
  // and 112 words already present give index 2; kCornerWords must match that list.
  const auto quad = static_cast<int32_t>(vertices_.size() / (4 * kCornerWords));
  // Consecutive quads with the same picture, filter and scissor are one draw call.
  const int32_t call[] = {kOpDraw, d.texture, d.nearest ? 1 : 0, s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0,
                          quad,    1};
  const size_t n = commands_.size();
  // Joins the previous draw only if it is still the last command, its first seven words are equal
  // and its quads end where this one begins. A draw from quad 3 with count 2 takes in quad 5 and
  // gets count 3. A clear or target command in between makes the list longer and so prevents
  // joining.
  if (lastDraw_ != SIZE_MAX && lastDraw_ + 9 == n &&
      std::equal(call, call + 7, commands_.begin() + static_cast<std::ptrdiff_t>(lastDraw_)) &&
      commands_[n - 2] + commands_[n - 1] == quad) {
    ++commands_[n - 1];
  } else {
    lastDraw_ = n;
    commands_.insert(commands_.end(), std::begin(call), std::end(call));
  }
  const uint32_t color = static_cast<uint32_t>(packColor(d.color));
  auto f = [](int v) { return floatBits(static_cast<float>(v)); };
  // Colour, grid, source and mode are repeated at each corner, so quads that differ in them can
  // still share one draw call.
  for (const QuadCorner& c : d.corners) {
    vertices_.insert(vertices_.end(),
                     {floatBits(c.x), floatBits(c.y), floatBits(c.u), floatBits(c.v), color, f(d.grid.x0),
                      f(d.grid.y0), f(d.grid.x1 - d.grid.x0), f(d.grid.y1 - d.grid.y0), f(d.source[0]),
                      f(d.source[1]), f(d.source[2]), f(d.source[3]), f(d.mode)});
  }
}

void WebRenderer::flush() {
  if (commands_.empty()) return;
  kestrune_gl_run(commands_.data(), static_cast<int>(commands_.size()), vertices_.data(),
                  static_cast<int>(vertices_.size() / (4 * kCornerWords)));
  commands_.clear();
  vertices_.clear();
  // The stored position pointed into the list just cleared; left as it was, the next draw might be
  // joined to a command that no longer exists.
  lastDraw_ = SIZE_MAX;
  emittedTarget_ = -1;  // every run starts by naming where it draws
}

void WebRenderer::endFrame() {
  if (target_) {
    log("WebRenderer: a frame ended inside a render target");
    target_ = nullptr;
  }
  // Partial drawing needs the last frame's pixels, untouched and at the same size with the same
  // clear colour. A frame partly sent early has already drawn over them.
  const bool whole = !keep_ || !lastValid_ || frameDrawnEarly_ || width_ != lastWidth_ ||
                     height_ != lastHeight_ || !(clear_ == lastClear_);
  FrameDamage damage;
  if (whole) {
    damage.full = true;
  } else {
    std::vector<PixelRect> before(last_.size()), now(frame_.size());
    for (size_t i = 0; i < last_.size(); ++i) before[i] = last_[i].bounds;
    for (size_t j = 0; j < frame_.size(); ++j) now[j] = frame_[j].bounds;
    damage = DamageTracker::compare(
        before, now, [this](size_t i, size_t j) { return last_[i].sameAs(frame_[j]); }, width_, height_);
  }
  if (damage.full) {
    if (frameDrawnEarly_) {
      // Sends only the quads recorded since the early drawing, without a second clear.
      drawRecordedNow();
    } else {
      emitTarget(0);
      emitClear(nullptr, clear_);
      for (const Draw& d : frame_) emitDraw(d, d.clipOn ? &d.clip : nullptr);
    }
    drawnPixels_ = static_cast<long long>(width_) * height_;
  } else {
    drawnPixels_ = 0;
    // Each rectangle is cleared and then gets every quad touching it, in the original order, so
    // blending gives the same result as a whole redraw. A quad touching two rectangles is sent
    // twice, each time cut to one of them.
    for (const PixelRect& r : damage.rects) {
      emitTarget(0);
      emitClear(&r, clear_);
      for (const Draw& d : frame_) {
        if (!d.bounds.intersects(r)) continue;
        // Both limits apply: a clip from x 0 to 100 and damage from 50 to 150 leave 50 to 100.
        const PixelRect s = d.clipOn ? d.clip.intersection(r) : r;
        if (!s.empty()) emitDraw(d, &s);
      }
      drawnPixels_ += r.area();
    }
  }
  flush();
  // This frame becomes the one to compare with next time; swapping lets both vectors keep their
  // memory.
  last_.swap(frame_);
  frame_.clear();
  // The recorded frame is usable next time only if the output keeps its pixels.
  lastValid_ = keep_;
  lastWidth_ = width_;
  lastHeight_ = height_;
  lastClear_ = clear_;
}

bool WebRenderer::readOutput(std::vector<uint8_t>& rgba, int& width, int& height) {
  // Sends the commands still waiting. Quads recorded in frame_ are not among them before
  // endFrame(), so a read in the middle of a frame does not show them.
  flush();
  width = width_;
  height = height_;
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  if (!kestrune_gl_read(0, width, height, rgba.data())) {
    log("WebRenderer: cannot read the output");
    return false;
  }
  return true;
}

bool WebRenderer::readTexture(Texture* target, std::vector<uint8_t>& rgba) {
  auto* t = static_cast<WebTexture*>(target);
  if (!t || !t->isTarget() || !t->handle()) return false;
  // Drawing into the target may still sit in the command list, and the read must come after it.
  flush();
  rgba.assign(static_cast<size_t>(t->width()) * t->height() * 4, 0);
  if (!kestrune_gl_read(t->handle(), t->width(), t->height(), rgba.data())) {
    log("WebRenderer: cannot read a target");
    return false;
  }
  return true;
}

}  // namespace ke
