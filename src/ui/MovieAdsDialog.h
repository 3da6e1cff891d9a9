#pragma once
// The movie-ad reward dialog the offer button opens. Filled in by the panels' own work; for now a
// hidden node that shows and hides.
#include "engine/scene/Node.h"

class GameScene;

class MovieAdsDialog : public ke::Node {
 public:
  static MovieAdsDialog* create(GameScene* gameScene);
  bool setup(GameScene* gameScene);

  void show();
  void hide();
  using ke::Node::update;
  void update();

  GameScene* gameScene = nullptr;
};
