#pragma once
// The magic shop's list: thirteen magics (permanent upgrades) and five summons (timed boosts used
// from the header), one row each with name and level, description, the effect now and at the
// next level, an unlock requirement where one applies, and the price. Buying and levelling work
// like the party list: a buy button for level 0 -> 1, a level-up picture that levels once on touch
// and repeatedly while held. Magic 12 resets the game to a fresh start and returns to the tower
// selection; it never levels.
//
// Lives as the container of the shop's scroll view; the main screen forwards its touches here and
// calls update() while the panel is visible.
#include <string>
#include <vector>

#include "base/DataTables.h"
#include "engine/scene/Node.h"
#include "ui/PanelRow.h"

namespace ke {
class Label;
class Ref;
class Sprite;
class Touch;
}  // namespace ke
class Game;

class ShopContent : public ke::Node {
 public:
  static constexpr int kMagics = MAGIC_COUNT;
  static constexpr int kSummons = SUMMON_COUNT;
  static constexpr int kResetMagic = RESET_MAGIC;
  static constexpr float kContentHeight = 3710.0f;
  static constexpr float kTabletContentHeight = 3520.0f;

  // A shop row: the shared parts, the description, the requirement and the two effect texts.
  struct InfoNode : PanelRow {
    ke::Label* descLabel = nullptr;
    ke::Label* requirementLabel = nullptr;
    ke::Sprite* arrow = nullptr;
    CustomLabel* effectNowLabel = nullptr;
    CustomLabel* effectNextLabel = nullptr;
    // The texts last made for the row and what they were made from: an open shop refreshes every
    // row every frame, and formats a text again only when its level (or item) has changed.
    struct MadeName {
      bool valid = false;
      bool shown = false;
      int level = 0;
      std::string from, text;
    } name;
    struct MadeEffects {
      bool valid = false;
      int level = 0;
      int items = 0;
      std::string now, next;
    } effects;
  };

  static ShopContent* create();
  bool setup();

  void update(float dt) override;
  void checkUnlockItem();
  void updateMagicInfo(int i);
  void updateSummonInfo(int i);
  void updateMagicEffectLabel(int i);
  void updateSummonEffectLabel(int i);
  void magicUpgrade(int i);
  void summonUpgrade(int i);
  void magicBuyBtnCallback(ke::Ref* sender, int i);
  void summonBuyBtnCallback(ke::Ref* sender, int i);
  // "cant" as the panels name a refused buy (a spelling exception).
  static void cantUpgrade();
  void cantUpgradeCallback(ke::Ref* sender);

  bool onTouchBegan(const ke::Touch& touch);
  void onTouchMoved(const ke::Touch& touch);
  void onTouchEnded(const ke::Touch& touch);
  void onTouchCancelled(const ke::Touch& touch) { onTouchEnded(touch); }
  void stopLongPressUpgrade();
  void setTouchEnable(bool on);

  // The effect texts of a level, "now" and "next" (also for tests and tools).
  struct EffectTexts {
    std::string now, next;
  };
  static EffectTexts magicEffectTexts(int i, int level);
  static EffectTexts summonEffectTexts(int i, int level, int itemCount);
  // Where the rows stand in the content.
  static float magicRowY(int i);
  static float summonRowY(int i);
  bool isHolding() const;

  Game* game = nullptr;
  float repeatTimer = 0;
  float repeatInterval = 0;
  bool armyValueDirty = false;
  std::string digitImage;
  InfoNode magicRows[kMagics];
  bool magicShown[kMagics] = {};
  bool magicUnlocked[kMagics] = {};
  bool magicPressed[kMagics] = {};
  InfoNode summonRows[kSummons];
  bool summonShown[kSummons] = {};
  bool summonUnlocked[kSummons] = {};
  bool summonPressed[kSummons] = {};

 private:
  bool createInfoNode(InfoNode& row, const std::string& name, const std::string& icon,
                      const std::string& desc, const std::string& requirement,
                      ke::MenuItem::Callback buyCallback);
  void refreshRow(InfoNode& row, bool shown, bool unlocked, const std::string& name, int level,
                  const TrillionNumber& price, bool showsEffects);
  void applyEffectTexts(InfoNode& row, const InfoNode::MadeEffects& texts);
  // A held row levels only while the player could still buy it by a tap: listed, its requirement
  // met (checked afresh, since the previous step may have raised the bar) and affordable.
  bool magicBuyable(int i);
  bool summonBuyable(int i);
  // The reset magic was bought: back to the tower selection.
  void leaveAfterReset();
  // One level for every held row that can still be bought, then the next wait.
  void repeatStep();
  // A press whose first level has not been bought yet (it is bought on the next frame).
  bool firstStepPending = false;
  // The save-point level the requirement of MAGIC_SAVE_POINT was last written for (-1: not yet).
  int requirementLevel = -1;
};
