/*
 * Draws node trees into an off-screen texture and gives the result back as pixels, as a picture
 * file or as a quad in the scene. A pass runs begin, drawNode, end; drawing_ marks the open pass,
 * and reading, saving and drawing the canvas itself give nothing while it is set. The texture is
 * tied to the renderer that made it, remembered in owner_, so ensureTarget makes a new one when
 * the current renderer is another.
 */
#include "engine/widgets/RenderCanvas.h"

#include <algorithm>
#include <cctype>

#include "engine/app/SceneRunner.h"
#include "engine/backend/Renderer.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace ke {

RenderCanvas* RenderCanvas::create(int width, int height) {
  auto* rt = new (std::nothrow) RenderCanvas();
  if (!rt || !rt->init()) {
    delete rt;
    return nullptr;
  }
  if (width < 1 || height < 1 || width > 8192 || height > 8192) {
    log("RenderCanvas: size %dx%d is out of range; clamped", width, height);
  }
  rt->width_ = std::clamp(width, 1, 8192);
  rt->height_ = std::clamp(height, 1, 8192);
  rt->setContentSize(Size(static_cast<float>(rt->width_), static_cast<float>(rt->height_)));
  // The result is not checked: a canvas without a texture is still returned, and begin() tries
  // again.
  rt->ensureTarget();
  rt->autorelease();
  return rt;
}

bool RenderCanvas::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool RenderCanvas::ensureTarget() {
  Renderer& renderer = currentRenderer();
  // After a change of renderer the old texture is replaced, and its contents are not carried over.
  if (target_ && owner_ == &renderer) return true;
  target_ = renderer.createTarget(width_, height_);
  owner_ = &renderer;
  if (!target_) log("RenderCanvas: the renderer cannot make a %dx%d target", width_, height_);
  return target_ != nullptr;
}

bool RenderCanvas::begin(Color4B clear) { return begin(clear, ke::context().runner().visibleOrigin()); }

bool RenderCanvas::begin(Color4B clear, Vec2 designOrigin) {
  // A pass left open is closed first, so beginTarget is not called again before endTarget.
  if (drawing_) end();
  if (!ensureTarget()) return false;
  drawing_ = currentRenderer().beginTarget(target_.get(), clear, designOrigin, 1.0f);
  if (!drawing_) log("RenderCanvas: cannot draw into the texture");
  return drawing_;
}

void RenderCanvas::drawNode(Node* node) {
  if (!drawing_ || !node) return;
  node->visitInPlace(currentRenderer());
}

void RenderCanvas::end() {
  if (!drawing_) return;
  currentRenderer().endTarget();
  drawing_ = false;
}

bool RenderCanvas::readPixels(Image& out) {
  // Emptied before the checks, so a failed read leaves an empty image and not the caller's old
  // pixels.
  out = Image();
  if (!target_ || drawing_) return false;
  std::vector<uint8_t> rgba;
  if (!currentRenderer().readTexture(target_.get(), rgba)) return false;
  // Four bytes per pixel: a 2x3 texture must give 24 bytes.
  if (rgba.size() != static_cast<size_t>(target_->width()) * target_->height() * 4) return false;
  out.width = target_->width();
  out.height = target_->height();
  out.rgba = std::move(rgba);
  return true;
}

namespace {
std::string lowerExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  // The dot stays in the result, so "Shot.PNG" gives ".png".
  std::string ext = name.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool plainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  // ".." is refused anywhere in the name, so "a..png" fails too.
  if (name.find('\0') != std::string::npos || name.find("..") != std::string::npos) return false;
  return true;
}
}  // namespace

bool RenderCanvas::saveToFile(const std::string& fileName, const SaveCallback& done) {
  std::string path;
  bool ok = false;
  std::string ext = lowerExtension(fileName);
  if (!plainFileName(fileName)) {
    log("RenderCanvas: \"%s\" is not a plain file name; nothing saved", fileName.c_str());
  } else if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") {
    log("RenderCanvas: %s: pictures can only be saved as PNG or JPG", fileName.c_str());
  } else {
    path = ke::context().files().writableDir() + "/" + fileName;
    Image image;
    if (!readPixels(image)) {
      log("RenderCanvas: no pixels to save for %s", fileName.c_str());
    } else {
      ok = writeImageFile(path, image);
      if (!ok) log("RenderCanvas: cannot write %s", path.c_str());
    }
  }
  // The callback is posted after a refusal as well; path is then empty, while a failed read or
  // write still reports the full path.
  if (done) {
    // The posted call runs later, so it holds its own reference to the canvas.
    RefPtr<RenderCanvas> keep(this);
    ke::context().mainThread().post([keep, done, path, ok]() { done(keep.get(), path, ok); });
  }
  return ok;
}

void RenderCanvas::draw(Renderer& renderer, const Affine& world, const DrawTint& tint) {
  // During a pass the texture is being drawn into, so it cannot also be the source of a quad.
  if (!target_ || drawing_ || owner_ != &renderer) return;
  QuadDraw quad;
  quad.texture = target_.get();
  quad.size = contentSize();
  quad.transform = world;
  quad.color = Color4B(tint.color, tint.opacity);
  renderer.drawQuad(quad);
}

}  // namespace ke
