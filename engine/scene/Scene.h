#pragma once
// The root of what is on screen. One scene runs at a time (SceneRunner); it receives the
// lifecycle notifications (enter, enter-transition-finished, exit-transition-started, exit) and
// passes them down its tree.
#include "engine/scene/Node.h"

namespace ke {

class SceneRunner;

class Scene : public Node {
 public:
  Scene() { addRole(Role::Scene); }
  static Scene* create();  // autoreleased
  bool init() override;    // content size = visible size

  // The runner that runs this scene (set when a runner takes it on, cleared when it lets it go),
  // else null. The nodes of the scene reach the runner through it.
  SceneRunner* runner() const { return runner_; }
  void setRunner(SceneRunner* runner) { runner_ = runner; }

 private:
  SceneRunner* runner_ = nullptr;
};

}  // namespace ke
