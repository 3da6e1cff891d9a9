/*
 * Takes the visible size once, in init, so the context's runner must be reachable by then.
 */
#include "engine/scene/Layer.h"

#include "engine/app/SceneRunner.h"

namespace ke {

Layer* Layer::create() { return createNode<Layer>(); }

bool Layer::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(ke::context().runner().visibleSize());
  return true;
}

}  // namespace ke
