#pragma once
// The sleep-coin window of the main screen: the coins earned while the game was away, in the
// shop's digits with their units, "gain" after them, and the one button that collects them. The
// main screen decides when it opens (and closes everything else) and what collecting does.
#include <functional>

#include "engine/scene/Node.h"

namespace ke {
class AtlasLabel;
class MenuItem;
class Sprite;
}  // namespace ke
class Game;
class TrillionNumber;

class SleepCoinWindow : public ke::Node {
 public:
  // `onCollect` runs when the button is pressed.
  static SleepCoinWindow* create(Game* game, std::function<void(ke::MenuItem*)> onCollect);

  // Writes `coins` into the window and shows it.
  void show(const TrillionNumber& coins);
  bool isShown() const { return isVisible(); }

  // What the window shows, for tests: the digits of the top two units (0 the highest), their unit
  // pictures, the "G" after them and the "gain" after that.
  const ke::AtlasLabel* digits(int k) const { return labels_[k]; }
  const ke::Sprite* unitPicture(int k) const { return unitSprites_[k]; }
  const ke::Sprite* gPicture() const { return gSprite_; }
  const ke::Sprite* gainPicture() const { return gainSprite_; }

 private:
  bool setup(Game* game, std::function<void(ke::MenuItem*)> onCollect);

  Game* game_ = nullptr;
  ke::AtlasLabel* labels_[2] = {};
  ke::Sprite* unitSprites_[2] = {};
  ke::Sprite* gSprite_ = nullptr;
  ke::Sprite* gainSprite_ = nullptr;
};
