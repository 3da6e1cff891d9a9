#include "scenes/SelectScene.h"

#include "engine/scene/Scene.h"

ke::Scene* SelectScene::scene() {
  ke::Scene* scene = ke::Scene::create();
  if (!scene) return nullptr;
  if (SelectScene* layer = create()) scene->addChild(layer);
  return scene;
}

SelectScene* SelectScene::create() { return ke::createNode<SelectScene>(); }
