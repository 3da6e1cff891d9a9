#pragma once
// The sleep-coin window of the main screen: the coins earned while the game was away, in the
// shop's digits with their units, "gain" after them, and the one button that collects them. The
// main screen decides when it opens (and closes everything else) and what collecting does.
// The window shows the reward down to the lowest digit the Chinese edition's two myriad units
// show: the English edition's groups of three digits take up to four units for the same digits.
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

  // Units the window has: two myriad units in Chinese, up to four short-scale groups in English.
  int unitCount() const { return count_; }
  // What the window shows, for tests: the digits of the top units (0 the highest, k below
  // unitCount()), their unit pictures, the "G" after them and the "gain" after that.
  const ke::AtlasLabel* digits(int k) const { return labels_[k]; }
  const ke::Sprite* unitPicture(int k) const { return unitSprites_[k]; }
  const ke::Sprite* gPicture() const { return gSprite_; }
  const ke::Sprite* gainPicture() const { return gainSprite_; }

 private:
  bool setup(Game* game, std::function<void(ke::MenuItem*)> onCollect);

  static constexpr int kMaxUnits = 4;
  Game* game_ = nullptr;
  int count_ = 2;
  ke::AtlasLabel* labels_[kMaxUnits] = {};
  ke::Sprite* unitSprites_[kMaxUnits] = {};
  ke::Sprite* gSprite_ = nullptr;
  ke::Sprite* gainSprite_ = nullptr;
};
