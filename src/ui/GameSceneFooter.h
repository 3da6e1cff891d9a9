#pragma once
// The main screen's footer: its picture and black band, the party, magic and status buttons, the
// party and magic-shop panels that slide up out of it, the close button that slides them down
// again, and the status panel with the status button's pressed look. At most one panel is open:
// opening one hides the three buttons, and only closing brings them back.
//
// The close button's menu and the status panel stand on the main screen itself, not in the footer
// (the close button above the panels, the status panel below the footer's buttons); the footer
// adds them there when it is made. The main screen decides what the buttons do, when the panels
// open and which inputs are live.
#include <functional>

#include "engine/event/Touch.h"
#include "engine/scene/Node.h"

namespace ke {
class Layer;
class Menu;
class MenuItem;
class Renderer;
class ScrollView;
class ScrollViewDelegate;
class Sprite;
}  // namespace ke
class PartyContent;
class ShopContent;
class StatusNode;

class GameSceneFooter : public ke::Node {
 public:
  // A closed panel waits below the screen at this height; an open one stands at 0.
  static constexpr float kPanelClosedY = -470.0f;
  static constexpr float kPanelSlideSeconds = 0.3f;

  // What the four buttons run when pressed.
  struct Buttons {
    std::function<void(ke::MenuItem*)> party;
    std::function<void(ke::MenuItem*)> shop;
    std::function<void(ke::MenuItem*)> status;
    std::function<void(ke::MenuItem*)> close;
  };

  // Builds the footer and adds it to `screen` at LAYER_UI, followed there by the close button's
  // menu and the status panel. `delegate` hears the panels' scrolling. Nothing on failure.
  static GameSceneFooter* create(ke::Node* screen, ke::ScrollViewDelegate* delegate, Buttons onPress);

  // ---- input ----
  // The four menus, both panels' lists and their rows take touches or not.
  void setTouchEnable(bool on);
  // Both panels' lists scroll with the finger or not (their rows and the menus are left alone).
  void setPanelScrolling(bool on);
  // One menu on or off, for the tutorial's single live button.
  void setPartyMenuEnabled(bool on);
  void setStatusMenuEnabled(bool on);
  void setCloseMenuEnabled(bool on);

  // A touch that begins at design point `p` on a panel's frame, open or not, belongs to the panels:
  // it returns true and hands the touch to the rows of the panel it is on, if that panel is shown.
  bool panelTouchBegan(const ke::Touch& touch, ke::Vec2 p);
  void panelTouchMoved(const ke::Touch& touch);
  void panelTouchEnded(const ke::Touch& touch);

  // ---- panels ----
  // Brings the party rows up to the game's levels and prices.
  void refreshPartyRows();
  // Hides the three buttons, scrolls the panel's list to its top and slides it up; the close
  // button shows when it arrives.
  void openParty();
  void openShop();
  // The close button hides and every panel that is open or opening slides down (at once when
  // `seconds` is 0); the buttons come back when it is down.
  void closePanels(float seconds);
  // The slides' ends.
  void footerMenuShowCompleted();
  void footerMenuHideCompleted();
  // Panels put back in their closed place at once, the close button and status panel hidden and
  // the footer out of sight: the tower's clear takes the screen. The buttons stay as they were.
  void hideForClear();
  bool isPartyShown() const;
  bool isShopShown() const;
  // The shop stands fully open.
  bool isShopOpen() const;

  // The status panel, with the status button pressed while it is shown.
  void openStatus();
  void closeStatus();
  bool isStatusShown() const;

  // Each frame: the shown panels follow the game.
  void updatePanels(float dt);
  // Fills the panels' texts and draws each once where it opens, out of sight, so that its first
  // opening finds its text ready.
  void preparePictures(ke::Renderer& renderer);
  // Where the black band's top edge lies on the screen (the tutorial's speech stays above it).
  float bandTop() const;

  // ---- for tests, benchmarks and the headless players ----
  // Each is also found by the same name in the scene dump ("partyButton", "shopScrollView" ...).
  const ke::MenuItem* partyButton() const { return partyButton_; }
  const ke::MenuItem* shopButton() const { return shopButton_; }
  const ke::MenuItem* statusButton() const { return statusButton_; }
  const ke::MenuItem* closeButton() const { return closeButton_; }
  const ke::Menu* partyMenu() const { return partyMenu_; }
  const ke::Menu* shopMenu() const { return shopMenu_; }
  const ke::Menu* statusMenu() const { return statusMenu_; }
  const ke::Menu* closeMenu() const { return closeMenu_; }
  const ke::Sprite* statusOnSprite() const { return statusOnSprite_; }
  // The panels' frames.
  const ke::Node* partyNode() const;
  const ke::Node* shopNode() const;
  // The panels' contents and lists, which a player buys in and scrolls.
  PartyContent* partyContent() const { return partyContent_; }
  ShopContent* shopContent() const { return shopContent_; }
  ke::ScrollView* partyScrollView() const { return partyScrollView_; }
  ke::ScrollView* shopScrollView() const { return shopScrollView_; }
  StatusNode* statusNode() const { return statusNode_; }

 private:
  bool setup(ke::Node* screen, ke::ScrollViewDelegate* delegate, Buttons onPress);
  ke::Layer* makePanelFrame(const char* name, const char* buttonPicture, float buttonX);
  ke::ScrollView* makePanelScrollView(ke::Node* frame, const char* name, ke::ScrollViewDelegate* delegate);
  void setupPartyNode(ke::ScrollViewDelegate* delegate);
  void setupShopNode(ke::ScrollViewDelegate* delegate);
  void hideFooterMenus();
  void slidePanelOpen(ke::Node* panel, ke::ScrollView* view);

  ke::Node* band_ = nullptr;
  ke::Menu* partyMenu_ = nullptr;
  ke::Menu* shopMenu_ = nullptr;
  ke::Menu* statusMenu_ = nullptr;
  ke::Menu* closeMenu_ = nullptr;
  ke::MenuItem* partyButton_ = nullptr;
  ke::MenuItem* shopButton_ = nullptr;
  ke::MenuItem* statusButton_ = nullptr;
  ke::MenuItem* closeButton_ = nullptr;
  ke::Sprite* statusOnSprite_ = nullptr;
  ke::Layer* partyNode_ = nullptr;
  PartyContent* partyContent_ = nullptr;
  ke::ScrollView* partyScrollView_ = nullptr;
  ke::Layer* shopNode_ = nullptr;
  ShopContent* shopContent_ = nullptr;
  ke::ScrollView* shopScrollView_ = nullptr;
  StatusNode* statusNode_ = nullptr;
};
