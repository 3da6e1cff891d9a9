#pragma once
// Runs the game: one scene at a time, the design resolution and how it fits the view, the frame
// loop, scene changes through a fade, and input from the shell.
//
// One frame (frame(dt)), in order: work posted to the MainThreadQueue (finished HTTP requests),
// queued input, running actions, per-frame updates in the order scheduled, drawing, and the
// release pool. Frame logic never reads a clock: time is only the dt given to frame().
//
// replaceScene(next, d): the old scene gets onExitTransitionStarted() and the new one onEnter()
// at once, so the new scene's actions and updates run from the start of the fade; during the
// first half the old scene is drawn darkening to the fade colour, during the second half the new
// one appears from it. At the end the old scene gets onExit(), is cleaned up and released, and
// the new one gets onEnterTransitionFinished(). Touches are ignored while a fade runs. A replace
// asked for during a fade waits for it to end (the last one asked for wins).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/app/Scheduler.h"
#include "engine/backend/Renderer.h"
#include "engine/base/Color.h"
#include "engine/base/EngineContext.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/event/InputRouter.h"

namespace ke {

class Scene;

enum class FitPolicy {
  FixedWidth,   // phones: the design width fills the view, the visible height follows its aspect
  FixedHeight,  // tablets: the design height fills the view, the visible width follows
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class SceneRunner {
 public:
  // Made by the engine (ke::Engine) with the null renderer; ke::context().runner() reaches it.
  SceneRunner();
  // Drops every scene, action and update first.
  ~SceneRunner();
  SceneRunner(const SceneRunner&) = delete;
  SceneRunner& operator=(const SceneRunner&) = delete;

  // --- output ---
  // The renderer to draw with (owned). Null puts back a null renderer of the view size.
  void setRenderer(std::unique_ptr<Renderer> renderer);
  Renderer& renderer();
  // The view (window or surface) in pixels.
  void setViewSize(Size pixels);
  Size viewSize() const { return viewSize_; }

  // --- design resolution ---
  void setDesignResolution(Size design, FitPolicy policy);
  Size designResolution() const { return design_; }
  FitPolicy fitPolicy() const { return policy_; }
  // The part of design space that is on screen: 640 x 1136 for a 9:16 phone.
  Size visibleSize() const { return visible_; }
  Vec2 visibleOrigin() const { return origin_; }
  // View pixels per design unit.
  float viewScale() const { return scale_; }
  // View pixels (origin top-left, y down) <-> design space (origin bottom-left, y up).
  Vec2 viewToDesign(Vec2 viewPixel) const;
  Vec2 designToView(Vec2 designPoint) const;

  // --- scenes ---
  // The first scene: entered at once, its enter transition counts as finished at once.
  void runFirstScene(Scene* scene);
  // Replaces the running scene through a fade of `seconds` (0: at once).
  void replaceScene(Scene* scene, float seconds, Color3B fadeColor = Color3B::black());
  Scene* runningScene() const { return running_.get(); }
  // The scene a running fade leads to, else null.
  Scene* incomingScene() const { return incoming_.get(); }
  bool inTransition() const { return incoming_ != nullptr; }

  // --- frames ---
  void frame(float dt);
  // While stopped, frame() does nothing at all (the app is in the background).
  void startAnimation() { animating_ = true; }
  void stopAnimation() { animating_ = false; }
  bool isAnimating() const { return animating_; }
  void setAnimationInterval(double seconds);
  double animationInterval() const { return interval_; }
  uint64_t frameCount() const { return frames_; }
  // Sum of the dt given to frame() while animating.
  double totalTime() const { return time_; }
  void setClearColor(Color4B color) { clear_ = color; }
  // Off: frame() steps input, actions, updates and fades but draws nothing; a frame is drawn only
  // when something looks at it (saveScreenshot). The game behaves the same either way. On by
  // default (a window shows every frame).
  void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  bool drawsEveryFrame() const { return drawEveryFrame_; }

  // --- input from the shell (queued, delivered at the start of the next frame) ---
  // At a point of the view, in pixels from its top-left corner.
  void queueTouch(TouchPhase phase, Vec2 viewPixel, int id = 0);
  // At a design-space point (tests).
  void queueTouchAtDesign(TouchPhase phase, Vec2 designPoint, int id = 0);
  void queueBackKey();
  size_t queuedInput() const { return input_.size(); }
  // Delivers queued input now (frame() does this itself). A release queued after its own press
  // waits for the next delivery, so every touch lasts at least one frame; `all` delivers
  // everything at once (going to the background).
  void deliverInput(bool all = false);

  // --- pictures ---
  // The last drawn frame as RGBA (false with the null renderer).
  bool captureFrame(std::vector<uint8_t>& rgba, int& width, int& height);
  // Draws the running scene now (outside a frame) and writes it to a PNG/JPEG file.
  bool saveScreenshot(const std::string& absolutePath);

  // --- parts ---
  ActionManager& actions() { return actions_; }
  Scheduler& scheduler() { return scheduler_; }
  InputRouter& input() { return router_; }

  // The app wants to close (desktop window closed, or the game asked to end).
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Drops every scene, action, update and queued input and restores the defaults (640 x 960,
  // fixed width, null renderer of 640 x 960). For tests and for shutting down.
  void reset();

 private:
  void updateVisibleArea();
  void drawFrame();
  void finishTransition();
  void beginTransition(Scene* scene, float seconds, Color3B color);
  void startPending();

  struct QueuedInput {
    bool back = false;
    TouchPhase phase = TouchPhase::Began;
    Vec2 design;
    int id = 0;
  };

  std::unique_ptr<Renderer> renderer_;
  Size viewSize_{640, 960};
  Size design_{640, 960};
  FitPolicy policy_ = FitPolicy::FixedWidth;
  Size visible_{640, 960};
  Vec2 origin_;
  float scale_ = 1;

  RefPtr<Scene> running_;
  RefPtr<Scene> incoming_;
  RefPtr<Scene> pending_;  // asked for during a fade
  bool changing_ = false;  // inside the scene callbacks of a change
  float pendingSeconds_ = 0;
  Color3B pendingColor_;
  float fadeLength_ = 0;
  double fadeElapsed_ = 0;
  Color3B fadeColor_;

  bool animating_ = true;
  double interval_ = 1.0 / 60.0;
  uint64_t frames_ = 0;
  double time_ = 0;
  Color4B clear_{0, 0, 0, 255};
  bool drawEveryFrame_ = true;
  bool quit_ = false;

  std::deque<QueuedInput> input_;
  Touch touch_;
  bool touchDown_ = false;
  ActionManager actions_;
  Scheduler scheduler_;
  InputRouter router_;
};

}  // namespace ke
