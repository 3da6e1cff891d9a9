/*
 * Drives the game frame by frame: frame() hands out queued input, steps actions and updates, moves
 * a running fade on and draws. A scene change passes through beginTransition(), which either swaps
 * at once or leaves a fade for frame() to end with finishTransition(); both ways then look for a
 * waiting request. incoming_ marks a fade and changing_ marks the callbacks of a swap, and while
 * either is set new requests wait in pending_. Changes to the view, design size or renderer end in
 * updateVisibleArea(), which keeps scale, visible size and renderer mapping in step.
 */
#include "engine/app/SceneRunner.h"

#include <cmath>

#include "engine/backend/Image.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/null/NullRenderer.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Scene.h"

namespace ke {
namespace {
// Summed frame times can land just short of the fade length; without this slack the fade would
// last one frame more.
constexpr double kEndTolerance = 1e-6;
}

SceneRunner::SceneRunner() {
  renderer_ = std::make_unique<NullRenderer>(640, 960);
  setCurrentRenderer(renderer_.get());
  // Needs renderer_ to be set already, because it passes the mapping on to it.
  updateVisibleArea();
}

SceneRunner::~SceneRunner() {
  // Scenes, actions and updates go while every service they use is still there.
  reset();
}

// --- output ---

void SceneRunner::setRenderer(std::unique_ptr<Renderer> renderer) {
  // Pictures belong to the renderer that made them.
  ke::context().textures().clear();
  if (!renderer) {
    renderer =
        std::make_unique<NullRenderer>(static_cast<int>(viewSize_.width), static_cast<int>(viewSize_.height));
  }
  // The old renderer is destroyed here, which is why the textures were cleared above.
  renderer_ = std::move(renderer);
  setCurrentRenderer(renderer_.get());
  updateVisibleArea();
}

Renderer& SceneRunner::renderer() { return *renderer_; }

void SceneRunner::setViewSize(Size pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) {
    log("SceneRunner: view size %.0fx%.0f ignored", pixels.width, pixels.height);
    return;
  }
  viewSize_ = pixels;
  if (auto* null = dynamic_cast<NullRenderer*>(renderer_.get())) {
    null->setOutputSize(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
  }
  updateVisibleArea();
}

// --- design resolution ---

void SceneRunner::setDesignResolution(Size design, FitPolicy policy) {
  if (design.width <= 0 || design.height <= 0) {
    log("SceneRunner: design resolution %.0fx%.0f ignored", design.width, design.height);
    return;
  }
  design_ = design;
  policy_ = policy;
  updateVisibleArea();
}

// One axis sets the scale and the other shows what fits. With FixedHeight, a design height of 960
// and a 1440 x 1920 view, the scale is 2 and 720 x 960 is visible. The setters refuse sizes of
// zero or less, so the divisions hold.
void SceneRunner::updateVisibleArea() {
  if (policy_ == FitPolicy::FixedWidth) {
    scale_ = viewSize_.width / design_.width;
    visible_ = Size(design_.width, viewSize_.height / scale_);
  } else {
    scale_ = viewSize_.height / design_.height;
    visible_ = Size(viewSize_.width / scale_, design_.height);
  }
  origin_ = Vec2();
  renderer_->setDesignMapping(origin_, scale_);
}

Vec2 SceneRunner::viewToDesign(Vec2 px) const {
  // Flips y: in a view 1920 high at scale 2, pixel (100, 20) becomes design point (50, 950).
  return {px.x / scale_ + origin_.x, (viewSize_.height - px.y) / scale_ + origin_.y};
}

Vec2 SceneRunner::designToView(Vec2 p) const {
  return {(p.x - origin_.x) * scale_, viewSize_.height - (p.y - origin_.y) * scale_};
}

// --- scenes ---

void SceneRunner::runFirstScene(Scene* scene) {
  if (!scene) {
    log("SceneRunner: no first scene");
    return;
  }
  if (running_) {
    log("SceneRunner: a scene already runs; replacing it");
    replaceScene(scene, 0);
    return;
  }
  running_ = scene;
  // Set before onEnter(), so the scene already has its runner in that callback.
  scene->setRunner(this);
  scene->onEnter();
  scene->onEnterTransitionFinished();
}

void SceneRunner::replaceScene(Scene* scene, float seconds, Color3B fadeColor) {
  if (!scene) {
    log("SceneRunner: replaceScene with no scene ignored");
    return;
  }
  if (!running_) {
    runFirstScene(scene);
    return;
  }
  if (scene == running_.get() || scene == incoming_.get()) {
    log("SceneRunner: the scene is already on screen");
    return;
  }
  if (inTransition() || changing_) {
    // There is one waiting slot, so a later request replaces an earlier one together with its time
    // and colour.
    pending_ = scene;
    pendingSeconds_ = seconds;
    pendingColor_ = fadeColor;
    return;
  }
  beginTransition(scene, seconds, fadeColor);
}

void SceneRunner::beginTransition(Scene* scene, float seconds, Color3B color) {
  router_.cancelActive();
  // The parameter is a raw pointer; this reference keeps the new scene alive through the callbacks
  // that run before a member holds it.
  RefPtr<Scene> keep(scene);
  if (seconds <= 0) {
    // A replace asked for by the callbacks below waits until this one is done.
    changing_ = true;
    RefPtr<Scene> old = running_;
    old->onExitTransitionStarted();
    old->onExit();
    old->cleanup();
    old->setRunner(nullptr);
    running_ = scene;
    scene->setRunner(this);
    scene->onEnter();
    old = nullptr;
    actions_.collect();
    scene->onEnterTransitionFinished();
    changing_ = false;
    startPending();
    return;
  }
  // Set before the callbacks below: it makes inTransition() true, so a replace they ask for waits
  // without changing_.
  incoming_ = scene;
  fadeLength_ = seconds;
  fadeElapsed_ = 0;
  fadeColor_ = color;
  running_->onExitTransitionStarted();
  scene->setRunner(this);
  scene->onEnter();
}

void SceneRunner::finishTransition() {
  changing_ = true;
  RefPtr<Scene> old = running_;
  old->onExit();
  old->cleanup();
  old->setRunner(nullptr);
  running_ = incoming_;
  // From here inTransition() is false, so changing_ alone holds back a replace asked for in
  // onEnterTransitionFinished().
  incoming_ = nullptr;
  old = nullptr;  // destroyed here unless the game keeps it
  actions_.collect();
  running_->onEnterTransitionFinished();
  changing_ = false;
  startPending();
}

void SceneRunner::startPending() {
  if (!pending_ || inTransition()) return;
  RefPtr<Scene> next = pending_;
  // Emptied before the change begins, because its callbacks may store a new request here.
  pending_ = nullptr;
  // A request can name the scene that has since become the running one, for example when the old
  // scene's onExit() asks again for its successor. It is dropped.
  if (next != running_) beginTransition(next, pendingSeconds_, pendingColor_);
}

// --- frames ---

void SceneRunner::setAnimationInterval(double seconds) {
  if (seconds > 0) interval_ = seconds;
}

void SceneRunner::frame(float dt) {
  if (!animating_) return;
  // Comparisons with NaN are false, so the negated test catches it where dt < 0 would not.
  if (!(dt >= 0)) dt = 0;  // NaN or negative from a confused clock
  ++frames_;
  time_ += dt;
  ke::context().mainThread().drain();
  deliverInput();
  actions_.step(dt);
  scheduler_.step(dt);
  if (inTransition()) {
    // A fade begun earlier in this same frame, say by a touch, already counts this frame's dt.
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeLength_ - kEndTolerance) finishTransition();
  }
  if (drawEveryFrame_) drawFrame();
  // Comes last, so objects autoreleased during the frame last through its drawing.
  ke::context().releasePool().drain();
}

void SceneRunner::drawFrame() {
  Renderer& r = *renderer_;
  r.beginFrame(clear_);
  if (inTransition()) {
    // The veil thickens, then thins: p = 0.25 shows the old scene under alpha 128, p = 0.5
    // switches scenes behind a full 255, and p = 0.75 shows the new scene under 128 again.
    double p = fadeLength_ > 0 ? fadeElapsed_ / fadeLength_ : 1.0;
    Scene* shown = p < 0.5 ? running_.get() : incoming_.get();
    double cover = p < 0.5 ? p * 2 : (1 - p) * 2;
    if (shown) shown->visit(r, Affine::identity(), DrawTint{});
    QuadDraw veil;
    veil.size = visible_;
    veil.transform = Affine::translation(origin_.x, origin_.y);
    const long alpha = std::lround(cover * 255);
    veil.color = Color4B(fadeColor_, static_cast<uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha));
    if (veil.color.a > 0) r.drawQuad(veil);
  } else if (running_) {
    running_->visit(r, Affine::identity(), DrawTint{});
  }
  r.endFrame();
}

// --- input ---

void SceneRunner::queueTouch(TouchPhase phase, Vec2 viewPixel, int id) {
  QueuedInput in;
  in.phase = phase;
  // Converted with the mapping of this moment; a resize before delivery doesn't move the point.
  in.design = viewToDesign(viewPixel);
  in.id = id;
  input_.push_back(in);
}

void SceneRunner::queueTouchAtDesign(TouchPhase phase, Vec2 designPoint, int id) {
  QueuedInput in;
  in.phase = phase;
  in.design = designPoint;
  in.id = id;
  input_.push_back(in);
}

void SceneRunner::queueBackKey() {
  QueuedInput in;
  in.back = true;
  input_.push_back(in);
}

void SceneRunner::deliverInput(bool all) {
  bool pressedNow = false;  // a touch began in this delivery
  while (!input_.empty()) {
    QueuedInput in = input_.front();
    // A press and its release queued between two frames (a quick mouse click) would otherwise
    // meet the game with no frame in between, and whatever it does while a finger is down (a
    // held button's first step, a hold-summon) would never happen: the release waits a frame.
    const bool release = in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled;
    // Stops without removing the release, so everything behind it waits too and the order holds.
    // For press, release, press, the first delivery hands out one press and the next the other
    // two, as pressedNow starts false again.
    if (!all && !in.back && release && pressedNow && touchDown_ && in.id == touch_.id()) break;
    // Removed before the handlers run, so a nested delivery can't hand out the same input twice;
    // in is a copy and stays valid.
    input_.pop_front();
    if (in.back) {
      if (!inTransition()) router_.backKey(running_.get());
      continue;
    }
    // View locations: design units from the top-left corner of the visible area, y down.
    Vec2 view(in.design.x - origin_.x, visible_.height - (in.design.y - origin_.y));
    switch (in.phase) {
      case TouchPhase::Began:
        // When a second finger with another id is refused here, its moves and release fail the id
        // checks below and are dropped too.
        if (touchDown_ || inTransition()) break;  // one finger at a time; none during a fade
        touch_ = Touch(in.id, in.design, view);
        touchDown_ = true;
        pressedNow = true;
        router_.touchBegan(running_.get(), touch_);
        break;
      case TouchPhase::Moved:
        if (!touchDown_ || in.id != touch_.id()) break;
        touch_.moveTo(in.design, view);
        router_.touchMoved(touch_);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        if (!touchDown_ || in.id != touch_.id()) break;
        touch_.moveTo(in.design, view);
        touchDown_ = false;
        if (in.phase == TouchPhase::Ended) {
          router_.touchEnded(touch_);
        } else {
          router_.touchCancelled(touch_);
        }
        break;
    }
  }
}

// --- pictures ---

bool SceneRunner::captureFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  return renderer_->readOutput(rgba, width, height);
}

bool SceneRunner::saveScreenshot(const std::string& absolutePath) {
  // Draws afresh, so there is a picture even with drawEveryFrame_ off. Drawing advances neither
  // the fade nor the frame count.
  drawFrame();
  Image image;
  if (!captureFrame(image.rgba, image.width, image.height)) {
    log("SceneRunner: this renderer has no pixels to save to %s", absolutePath.c_str());
    return false;
  }
  return writeImageFile(absolutePath, image);
}

// --- reset ---

void SceneRunner::reset() {
  router_.cancelActive();
  pending_ = nullptr;
  changing_ = false;
  // During a fade both scenes have been entered, so both must leave; outside one, incoming_ is
  // null and skipped.
  for (RefPtr<Scene>* s : {&incoming_, &running_}) {
    if (*s) {
      (*s)->onExit();
      (*s)->cleanup();
      (*s)->setRunner(nullptr);
    }
  }
  incoming_ = nullptr;
  running_ = nullptr;
  // After the scenes' exit callbacks, so anything those add is dropped as well.
  actions_.clear();
  scheduler_.clear();
  input_.clear();
  touchDown_ = false;
  ke::context().releasePool().drain();
  viewSize_ = Size(640, 960);
  design_ = Size(640, 960);
  policy_ = FitPolicy::FixedWidth;
  // Has to follow the sizes and policy above: it builds the null renderer from viewSize_ and
  // recomputes the visible area from all three.
  setRenderer(nullptr);
  animating_ = true;
  interval_ = 1.0 / 60.0;
  frames_ = 0;
  time_ = 0;
  clear_ = Color4B(0, 0, 0, 255);
  drawEveryFrame_ = true;
  quit_ = false;
}

}  // namespace ke
