#pragma once
// A node the size of the visible area, placed by its bottom-left corner (it ignores its anchor
// for positioning), the usual root of a screen.
#include "engine/scene/Node.h"

namespace ke {

class Layer : public Node {
 public:
  static Layer* create();  // autoreleased
  // Content size = visible size, anchor (0.5, 0.5), ignores the anchor for its position.
  bool init() override;
};

}  // namespace ke
