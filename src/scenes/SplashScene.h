#pragma once
// The first scene: "splash.png" at the centre for three seconds, then, through a 0.3 s fade, the
// opening story on a first start, the tower selection when no tower is in progress, else the game
// screen of the saved tower.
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

  enum class Next { Opening, Selection, GameScreen };
  // Where the splash leads for the saved state of `game`.
  static Next nextScene(const Game& game);

  // Makes this the first scene of the game's launch hook. Shells call it once before launch.
  static void install();

  Game* game = nullptr;
};
