#pragma once
// The status panel: statistics of the current tower and of the whole game. Filled in by the
// panels' own work; for now an empty, hidden node.
#include "engine/scene/Node.h"

class StatusNode : public ke::Node {
 public:
  static StatusNode* create();
  bool init() override;

  void show();
  void hide();
  using ke::Node::update;
  void update();
};
