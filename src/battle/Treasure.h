#pragma once
// A treasure chest on a floor. The first unit that walks into it opens it and the player gains one
// of the 24 items.
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class Game;

class Treasure : public ke::Node {
 public:
  static Treasure* create();
  bool setup();
  // Plays the opening, draws the item, saves it and returns its index 0-23.
  int open();

  bool isOpened = false;
  Game* game = nullptr;
  ke::Sprite* boxSprite = nullptr;
  ke::RefPtr<ke::FrameAnimation> openAnimation;
};
