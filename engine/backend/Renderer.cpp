/*
 * Holds the drawing state that backends share: the design mapping, a stack of clips and a stack of
 * render targets. Each change is worked out here and passed to the backend through applyClip() and
 * bindTarget(). Clips stay in design space and are converted to pixels with the mapping of the
 * innermost target.
 */
#include "engine/backend/Renderer.h"

#include <cmath>

#include "engine/backend/null/NullRenderer.h"
#include "engine/base/Log.h"

namespace ke {

bool Renderer::textureSizeOk(int width, int height) {
  if (width <= 0 || height <= 0) return false;  // nothing to hold
  if (width <= kMaxTextureSide && height <= kMaxTextureSide) return true;
  log("Renderer: a %dx%d texture is refused", width, height);
  return false;
}

void Renderer::setDesignMapping(Vec2 designOrigin, float scale) {
  mapping_.origin = designOrigin;
  mapping_.scale = scale > 0 ? scale : 1.0f;
}

Affine Renderer::designToPixels() const {
  const Mapping& m = mapping();
  // The output height is asked for each time, so a resized window needs no new mapping; a target's
  // height was stored by beginTarget().
  float h = targets_.empty() ? static_cast<float>(outputHeight()) : static_cast<float>(m.pixelHeight);
  // With scale 2, origin (10, 20) and height 960, design point (10, 20) lands on pixel (0, 960),
  // the bottom-left corner.
  return {m.scale, 0, 0, -m.scale, -m.origin.x * m.scale, h + m.origin.y * m.scale};
}

void Renderer::pushClip(const Rect& designRect) {
  Rect effective = clips_.empty() ? designRect : clips_.back().intersection(designRect);
  // Rectangles that do not meet still push an entry, so each pushClip() keeps its matching
  // popClip().
  if (effective.size.width < 0 || effective.size.height < 0) effective = Rect();
  clips_.push_back(effective);
  reapplyClip();
}

void Renderer::popClip() {
  if (clips_.empty()) {
    log("Renderer: popClip without a clip");
    return;
  }
  clips_.pop_back();
  reapplyClip();
}

void Renderer::reapplyClip() {
  if (clips_.empty()) {
    applyClip(false, 0, 0, 0, 0);
    return;
  }
  Rect r = designToPixels().applyRect(clips_.back());
  // Edges are rounded, not the size, so clips that share an edge at 20.6 both put it at 21 and
  // leave no gap.
  int x0 = static_cast<int>(std::lround(r.minX()));
  int y0 = static_cast<int>(std::lround(r.minY()));
  int x1 = static_cast<int>(std::lround(r.maxX()));
  int y1 = static_cast<int>(std::lround(r.maxY()));
  applyClip(true, x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
}

bool Renderer::beginTarget(Texture* target, Color4B clear, Vec2 designOrigin, float scale) {
  if (!target || !target->isTarget()) {
    log("Renderer: beginTarget needs a target texture");
    return false;
  }
  TargetState state;
  state.texture = target;
  state.mapping.origin = designOrigin;
  state.mapping.scale = scale > 0 ? scale : 1.0f;
  state.mapping.pixelHeight = target->height();
  state.savedClips.swap(clips_);
  // Pushed before binding, so mapping() already describes the target inside bindTarget(); a failed
  // bind undoes both the push and the swap.
  targets_.push_back(std::move(state));
  if (!bindTarget(target, &clear)) {
    clips_.swap(targets_.back().savedClips);
    targets_.pop_back();
    return false;
  }
  applyClip(false, 0, 0, 0, 0);
  return true;
}

void Renderer::endTarget() {
  if (targets_.empty()) {
    log("Renderer: endTarget without beginTarget");
    return;
  }
  clips_.swap(targets_.back().savedClips);
  targets_.pop_back();
  // No clear colour is passed, which keeps what the outer target or output already shows.
  bindTarget(targets_.empty() ? nullptr : targets_.back().texture.get(), nullptr);
  reapplyClip();
}

namespace {
Renderer* g_current = nullptr;
}

Renderer& currentRenderer() {
  if (g_current) return *g_current;
  static NullRenderer standIn;
  return standIn;
}

void setCurrentRenderer(Renderer* renderer) { g_current = renderer; }

}  // namespace ke
