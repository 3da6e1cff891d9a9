#pragma once
// The inventory list: one row per owned treasure item. Filled in by the panels' own work; for now
// an empty list.
#include "engine/scene/Layer.h"

namespace ke {
class ScrollView;
}

class InventoryContent : public ke::Layer {
 public:
  static InventoryContent* create(ke::ScrollView* scrollView);
  bool setup(ke::ScrollView* scrollView);

  void updateLayout();
  using ke::Node::update;
  void update();

  ke::ScrollView* scrollView = nullptr;
};
