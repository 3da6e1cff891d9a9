#pragma once
// The main screen's header: floor progress, coins, the hero's name, heroes on the field against
// the maximum, the inventory button and the five summon buttons with their locks and timers. The
// main screen decides what the buttons do and when the header is drawn again; the summons'
// cut-ins belong to the screen, which plays them over everything.
#include <functional>
#include <string>

#include "base/TrillionNumber.h"
#include "engine/scene/Node.h"

namespace ke {
class AtlasLabel;
class Menu;
class MenuItem;
class Sprite;
}  // namespace ke
class Game;

class GameSceneHeader : public ke::Node {
 public:
  static constexpr int kSummonCount = 5;

  // `onInventory` runs when the inventory button is pressed, `onSummon` with the summon's index
  // when one of the summon buttons is.
  static GameSceneHeader* create(Game* game, std::function<void(ke::MenuItem*)> onInventory,
                                 const std::function<void(ke::MenuItem*, int)>& onSummon);

  // Shows the game's floors, coins, summons and hero maximum, with `heroesOnField` heroes.
  void refresh(int heroesOnField);
  // The header's buttons (inventory and summons) take taps or not.
  void setMenuEnabled(bool on);
  bool isMenuEnabled() const;

  // What the header shows, for tests, benchmarks and the headless players. Each is also found by
  // its name in the scene dump ("inventoryButton", "summonButtons[i]", "topFloorLabel" ...).
  const ke::MenuItem* inventoryButton() const { return inventoryButton_; }
  const ke::MenuItem* summonButton(int i) const { return summonButtons_[i]; }
  const ke::Sprite* summonLock(int i) const { return summonLockSprites_[i]; }
  const ke::Sprite* summonRunning(int i) const { return summonActiveSprites_[i]; }
  const ke::AtlasLabel* summonTime(int i) const { return summonTimeLabels_[i]; }
  const ke::AtlasLabel* topFloorDigits() const { return topFloorLabel_; }
  const ke::AtlasLabel* totalFloorDigits() const { return totalFloorLabel_; }
  // The coins' top two units (0 the highest), their unit pictures and the "G" after them.
  const ke::AtlasLabel* coinDigits(int k) const { return coinLabels_[k]; }
  const ke::Sprite* coinUnit(int k) const { return coinDigitSprites_[k]; }
  const ke::Sprite* coinG() const { return coinGSprite_; }
  const ke::AtlasLabel* heroCount() const { return heroCountLabel_; }
  const ke::AtlasLabel* maxHero() const { return maxHeroLabel_; }
  const ke::Sprite* heroSlash() const { return heroSlashSprite_; }

 private:
  bool setup(Game* game, std::function<void(ke::MenuItem*)> onInventory,
             const std::function<void(ke::MenuItem*, int)>& onSummon);
  void setupCoinDisplay(ke::Vec2 headerPos);
  void setupHeroPlate(ke::Vec2 headerPos);
  void setupSummonButtons(ke::Vec2 headerPos, const std::function<void(ke::MenuItem*, int)>& onSummon);
  void updateSummonButton(int summon);

  Game* game_ = nullptr;
  ke::Menu* menu_ = nullptr;
  ke::MenuItem* inventoryButton_ = nullptr;
  ke::MenuItem* summonButtons_[kSummonCount] = {};
  ke::Sprite* summonLockSprites_[kSummonCount] = {};
  ke::Sprite* summonActiveSprites_[kSummonCount] = {};
  ke::AtlasLabel* summonTimeLabels_[kSummonCount] = {};
  ke::AtlasLabel* totalFloorLabel_ = nullptr;
  ke::AtlasLabel* topFloorLabel_ = nullptr;
  ke::AtlasLabel* coinLabels_[2] = {};
  ke::Sprite* coinDigitSprites_[2] = {};
  ke::Sprite* coinGSprite_ = nullptr;
  // The coins the digits show: they are laid out again only when the coins change.
  bool coinsShown_ = false;
  TrillionNumber shownCoins_;
  ke::AtlasLabel* heroCountLabel_ = nullptr;
  ke::AtlasLabel* maxHeroLabel_ = nullptr;
  ke::Sprite* heroSlashSprite_ = nullptr;
  // What the other labels show (-1: nothing yet): each is formatted and laid out again only when
  // its number changes, not every frame.
  int shownTopFloor_ = -1;
  int shownMaxHero_ = -1;
  int shownHeroes_ = -1;
  int shownSummonSeconds_[kSummonCount] = {-1, -1, -1, -1, -1};  // the whole seconds a timer shows
};
