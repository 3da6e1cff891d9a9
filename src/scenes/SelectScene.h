#pragma once
// The tower selection. Filled in by the scenes' own work; for now an empty layer.
#include "engine/scene/Layer.h"

namespace ke {
class Scene;
}

class SelectScene : public ke::Layer {
 public:
  static ke::Scene* scene();
  static SelectScene* create();
};
