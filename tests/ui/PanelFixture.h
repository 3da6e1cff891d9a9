#pragma once
// A game state, a settings store in a temporary folder, the generated pictures, and a small screen
// that hosts one list the way the main screen does: an open footer panel (its background and a
// scroll view of 561 points over it) whose touches are forwarded to the list, and the list's
// per-frame update. Stepped at fixed 1/60 s frames with injected touches.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/Game.h"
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

class PanelTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  Game& game() { return *game_; }
  // Opens the party list (or the shop) as the running scene, scrolled to its top.
  PartyContent& openParty();
  ShopContent& openShop();
  void step(int frames = 1);
  void stepSeconds(float seconds) { step(static_cast<int>(std::lround(seconds * 60.0f))); }

  // Scrolls the list so the row's level-up button sits in the middle of the view; returns the
  // button's centre on screen.
  ke::Vec2 bringIntoView(const PanelRow& row);
  void press(ke::Vec2 p);
  void moveTo(ke::Vec2 p);
  void release(ke::Vec2 p);
  void cancel(ke::Vec2 p);
  void tap(ke::Vec2 p);
  // Coins for exactly `levels` hero level-ups from the current level.
  TrillionNumber heroCost(int levels);
  // Re-reads every stored value into the game, as a restart would.
  void reload() { game().readData(); }

  PanelHost* host = nullptr;
  std::string dataDir;

 private:
  Game* game_ = nullptr;
};
