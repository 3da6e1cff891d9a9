#pragma once
// How the shells' "--tower N" starts a tower: the main screen on that tower with the given
// overrides, optionally with a bot that plays it.
#include <string>

namespace ke {
class Scene;
}  // namespace ke
class Game;

// How a shell starts a tower: which tower, how far up, how strong.
struct TowerPlaySetup {
  int tower = 0;
  int topFloor = 0;  // 0 keeps the saved floor
  // 0 keeps the saved level; < 0 (the shells' default) raises it to the tower's default level.
  int heroLevel = 0;
  // > 0 hires every companion job at this level; 0 keeps the save; < 0 (the shells' default)
  // raises every job to the tower's default level.
  int companionLevel = 0;
  bool autoPlay = false;  // a bot taps the highest floor and follows it
  std::string coins;      // decimal digits of the coins to hold; empty keeps the saved coins
  int summonLevel = 0;    // > 0 buys every summon at this level
};

class TowerLaunch {
 public:
  // The hero's and every companion's level a tower is played at unless told otherwise: enough to
  // climb it (1 for the first tower, 300, 1000, 5000, 1000000 for the others).
  static int defaultLevel(int tower);
  // Loads the saved game, applies the setup's overrides and derives the values. The opening and
  // the tutorial count as done: a tower played on its own starts playing at once. The overrides are
  // saved: the shells give this mode a store of its own, never the player's.
  static void prepareGame(const TowerPlaySetup& setup);
  static void saveOverrides(const Game& game);
  // prepareGame, then the main screen for the setup (with the bot when asked).
  static ke::Scene* sceneFor(const TowerPlaySetup& setup);
};
