#pragma once
// The first scene: "splash.png" at the centre for three seconds, then the next scene through a
// 0.3 s fade. The opening story, the tower selection and the main screen are not in the game yet,
// so every way out leads to the play screen of a tower for now: the first tower on a first
// start, the remembered one when no tower is in progress, else the saved tower.
#include "engine/scene/Layer.h"

namespace ke {
class Scene;
}
class Game;

class SplashScene : public ke::Layer {
 public:
  static ke::Scene* scene();
  static SplashScene* create();
  bool init() override;
  void gotoMain();

  // The tower the splash leads to for the saved state of `game`.
  static int nextTower(const Game& game);

  // Makes this the first scene of the game's launch hook. Shells call it once before launch.
  static void install();

  Game* game = nullptr;
};
