/*
 * Creates a scene node that covers the visible size, with a centred anchor that its position
 * ignores.
 */
#include "engine/scene/Scene.h"

#include "engine/app/SceneRunner.h"

namespace ke {

Scene* Scene::create() { return createNode<Scene>(); }

bool Scene::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(ke::context().runner().visibleSize());
  return true;
}

}  // namespace ke
