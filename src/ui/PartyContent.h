#pragma once
// The party panel's list: the hero's row and the nine companion jobs, each bought and levelled by
// tap or press-and-hold. Filled in by the party panel's own work; for now an empty list.
#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"

namespace ke {
class ScrollView;
}

class PartyContent : public ke::Layer {
 public:
  static PartyContent* create(ke::ScrollView* scrollView);
  bool setup(ke::ScrollView* scrollView);

  void updatePartyNodeLayout();
  void updateSoldierInfo(int job);
  void updateHeroInfo();
  void update(float dt) override;
  bool onTouchBegan(const ke::Touch& touch);
  void onTouchMoved(const ke::Touch& touch);
  void onTouchEnded(const ke::Touch& touch);
  void setTouchEnable(bool on);

  ke::ScrollView* scrollView = nullptr;
};
