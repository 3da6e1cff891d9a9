#pragma once
// The root of what is on screen. One scene runs at a time (SceneRunner); it receives the
// lifecycle notifications (enter, enter-transition-finished, exit-transition-started, exit) and
// passes them down its tree.
#include "engine/scene/Node.h"

namespace ke {

class Scene : public Node {
 public:
  static Scene* create();  // autoreleased
  bool init() override;    // content size = visible size
};

}  // namespace ke
