#pragma once
// A game in play and a small screen that hosts one list the way the main screen does: an open
// footer panel (its background and a scroll view of 561 points over it) whose touches are
// forwarded to the list, and the list's per-frame update.
#include <functional>
#include <string>

#include "GameFixture.h"
#include "engine/base/Geometry.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"

class PanelRow;
class PartyContent;
class ShopContent;

// The panel frame of the main screen, open, with one list in its scroll view.
class PanelHost : public ke::Layer {
 public:
  static constexpr float kViewHeight = 561;

  static PanelHost* createParty();
  static PanelHost* createShop(float contentHeight);
  void update(float dt) override;

  ke::Node* panelNode = nullptr;
  ke::ScrollView* scrollView = nullptr;
  PartyContent* party = nullptr;
  ShopContent* shop = nullptr;
  // Touch ends forwarded to the list (a cancel arrives as an end, as on the main screen).
  int endsForwarded = 0;

 private:
  bool build();
  bool onTouchBegan(const ke::Touch& touch);
  ke::TouchListener* listener = nullptr;
};

class PanelTest : public GameFixture {
 protected:
  void SetUp() override;

  // Opens the party list (or the shop) as the running scene, scrolled to its top.
  PartyContent& openParty();
  ShopContent& openShop();
  // Scrolls the list so the row's level-up button sits in the middle of the view; returns the
  // button's centre on screen.
  ke::Vec2 bringIntoView(const PanelRow& row);
  // Coins for exactly `levels` hero level-ups from the current level.
  TrillionNumber heroCost(int levels);
  // Re-reads every stored value into the game, as a restart would.
  void reload() { game().readData(); }

  PanelHost* host = nullptr;
};
