#pragma once
// The party panel's list: the hero and the nine companion jobs, one row each with name and level,
// hit points, attack, speed and the price of the next level. A companion job is bought with the
// buy button (level 0 -> 1); a level is raised by touching the row's level-up picture, once at
// once and then faster while the finger stays on it. The next job's row shows (locked) only once
// the previous one is bought. Every purchase is saved at once.
//
// Lives as the container of the panel's scroll view; the main screen forwards its touches here
// and calls update() while the panel is visible.
#include <string>

#include "base/DataTables.h"
#include "base/TrillionNumber.h"
#include "engine/scene/Node.h"
#include "ui/PanelRow.h"

namespace ke {
class ScrollView;
class Label;
class Ref;
class Touch;
}  // namespace ke
class Game;

class PartyContent : public ke::Node {
 public:
  static constexpr int kJobs = JOB_COUNT;
  static constexpr float kRowPitch = 190.0f;

  // A party row: the shared parts and the three value lines.
  struct InfoNode : PanelRow {
    ke::Label* hpLabel = nullptr;
    ke::Label* attkLabel = nullptr;
    ke::Label* speedLabel = nullptr;
    // What the row shows now, to notice when the values change under an open panel.
    struct Shown {
      int level = -1;
      int nameIndex = -1;
      TrillionNumber hp, attk, price;
      float speed = -1;
    } shown;
  };

  static PartyContent* create(ke::ScrollView* scrollView);
  bool setup(ke::ScrollView* scrollView);

  void updatePartyNodeLayout();
  void updateHeroInfo();
  void updateSoldierInfo(int job);
  void checkCanBuy();
  void heroUpgrade();
  void soldierUpgrade(int job);
  void heroBuyBtnCallback(ke::Ref* sender);
  void soldierBuyBtnCallback(ke::Ref* sender, int job);
  // "cant" as the panels name a refused buy (a spelling exception).
  static void cantUpgrade();
  void cantUpgradeCallback(ke::Ref* sender);

  void update(float dt) override;
  bool onTouchBegan(const ke::Touch& touch);
  void onTouchMoved(const ke::Touch& touch);
  void onTouchEnded(const ke::Touch& touch);
  void onTouchCancelled(const ke::Touch& touch) { onTouchEnded(touch); }
  void stopLongPressUpgrade();
  void setTouchEnable(bool on);

  // Rows the layout shows: the hero, the bought jobs among 0-7 and the next one, plus one.
  int partyRowCount() const;
  bool isHolding() const;

  Game* game = nullptr;
  float repeatTimer = 0;
  float repeatInterval = 0;
  std::string digitImage;
  ke::ScrollView* scrollView = nullptr;
  int visibleRowCount = 0;
  InfoNode soldierRows[kJobs];
  bool soldierPressed[kJobs] = {};
  InfoNode heroRow;
  bool heroPressed = false;

 private:
  bool createInfoNode(InfoNode& row, int index, int level, ke::MenuItem::Callback buyCallback);
  void showValues(InfoNode& row, const std::string& name, int level, const TrillionNumber& hp,
                  const TrillionNumber& attk, float speed, const TrillionNumber& price);
  static bool showsSame(const InfoNode& row, int nameIndex, int level, const TrillionNumber& hp,
                        const TrillionNumber& attk, float speed, const TrillionNumber& price);
  // Rows follow values changed elsewhere (a chest, a magic, a summon) while the panel is open.
  void refreshChangedRows();
  void releaseRow(InfoNode& row, bool& pressed);
  // One level for every held row, then the next wait.
  void repeatStep();
  // A press whose first level has not been bought yet (it is bought on the next frame).
  bool firstStepPending = false;
};
