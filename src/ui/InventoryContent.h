#pragma once
// The inventory list: one row per treasure item the player owns, with its picture, its name and
// level, and the size of its effect. Rows for all 24 items exist from the start; those not owned
// stay hidden. The list only grows: a newly found item adds its row and the rows already on screen
// keep their place.
#include <string>

#include "engine/scene/Node.h"

class CustomLabel;
class Game;

namespace ke {
class Label;
class ScrollView;
class Sprite;
}  // namespace ke

class InventoryContent : public ke::Node {
 public:
  static constexpr int kItemCount = 24;
  static constexpr float kRowHeight = 135.0f;
  static constexpr float kContentWidth = 580.0f;

  static InventoryContent* create(ke::ScrollView* scrollView);
  void setup(ke::ScrollView* scrollView);
  void createInfoNode(ke::Node*& node, ke::Sprite*& icon, CustomLabel*& title, ke::Label*& effect, int index);

  void updateLayout();
  // More items owned than rows laid out.
  bool isNeedUpdateLayout() const;
  void updateInfo();
  void update();

  // The texts a row shows for item `index` at level `level`.
  static std::string titleText(int index, int level);
  static std::string effectText(int index, int level);

  Game* game = nullptr;
  ke::ScrollView* scrollView = nullptr;
  ke::Node* infoNodes[kItemCount] = {};
  CustomLabel* titleLabels[kItemCount] = {};
  ke::Label* effectLabels[kItemCount] = {};
  ke::Sprite* iconSprites[kItemCount] = {};
  int shownCount = 0;

 private:
  // The per-frame update of the engine is not used: the main screen calls update() itself.
  using ke::Node::update;
};
