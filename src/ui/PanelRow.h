#pragma once
// The parts every row of the party and magic-shop lists shares: the frame, the name with its
// level, the icon, the price (two digit groups with their unit pictures and a tail) and the four
// buttons of which one shows at a time - buy, buy-lock, the level-up picture (held to level
// repeatedly, so a sprite rather than a menu item) and level-up-lock - with the row's menu.
//
// Positions are relative to the frame, whose bottom-centre stands at (cx, 0) of the row node.
// Nodes carry stable names ("frame", "nameLabel", "buyButton" ...) for the scene dump and tests.
#include <string>

#include "base/TrillionNumber.h"
#include "engine/base/Geometry.h"
#include "engine/widgets/MenuItem.h"

namespace ke {
class AtlasLabel;
class Node;
class Sprite;
class Touch;
}  // namespace ke
class CustomLabel;
class Game;
class ScrollMenu;

class PanelRow {
 public:
  static constexpr const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
  static constexpr const char* kLevelUpOff = "UI/shop/btn_lvup_off.png";
  static constexpr const char* kLevelUpOn = "UI/shop/btn_lvup_on.png";
  static constexpr const char* kLevelUpLock = "UI/shop/btn_lvup_on_lock.png";
  static constexpr const char* kUpgradeSound = "sounds/S391-020.mp3";
  // "Cant" as the panels name a refused buy (a spelling exception).
  static constexpr const char* kCantUpgradeSound = "sounds/S391-026.mp3";
  // A drag longer than this ends a hold (the list scrolls instead).
  static constexpr float kHoldDragLimit = 40.0f;

  // Pictures of the buy and buy-lock buttons of a row.
  struct Buttons {
    std::string buyOff, buyOn, buyLock;
  };

  // Builds the shared widgets into a new row node added to `content` at LAYER_BG under `name`.
  // False when a node cannot be made.
  bool build(ke::Node* content, const std::string& name, const std::string& iconPicture,
             const Buttons& buttons, ke::MenuItem::Callback buyCallback,
             const ke::MenuItem::Callback& lockCallback);

  // Right-aligned against the tail, two digit groups. The digits are laid out again only when
  // the price (or its unit pictures) differs from the one they show.
  void showPrice(Game& game, const std::string& digitImage, const TrillionNumber& price);
  // Level 0 shows buy or buy-lock, a higher level the level-up picture or level-up-lock.
  void showButton(int level, bool buyable);
  // After the first purchase the buy buttons take the level-up looks; a row whose level goes
  // back to 0 (a game loaded under an open panel) gets its own looks back.
  void useLevelUpLooks();
  void useBuyLooks();
  // Whether a touch lands on the level-up picture while the player can see it: the picture and
  // the row shown, and the point inside the list's visible part.
  bool levelUpPictureHit(const ke::Touch& touch) const;
  void setPressedLook(bool pressed);
  // Sets a picture only when it changes (the texture lookup is not free every frame).
  static void setPictureIfChanged(ke::Sprite* sprite, const std::string& path);

  // The interval of press-and-hold levelling after one more step: 0.5 s after the first, then
  // 0.06 s shorter each time, never below 0.05 s.
  static float nextRepeatInterval(float interval);

  ke::Node* node = nullptr;
  ke::Sprite* frame = nullptr;
  CustomLabel* nameLabel = nullptr;
  ke::Sprite* icon = nullptr;
  ke::Sprite* priceTail = nullptr;
  ke::AtlasLabel* priceLabels[2] = {};
  ke::Sprite* priceUnits[2] = {};
  ke::ImageMenuItem* buyButton = nullptr;
  ke::ImageMenuItem* buyLockButton = nullptr;
  ke::Sprite* levelUpSprite = nullptr;
  ke::ImageMenuItem* levelUpLockButton = nullptr;
  ScrollMenu* menu = nullptr;
  // F: where the frame's bottom-centre stands in the row node.
  ke::Vec2 framePos;
  Buttons buttonPictures;
  // What the price digits show (nothing before the first showPrice).
  bool priceShown = false;
  TrillionNumber shownPrice;
  std::string shownDigitImage;
};
