#pragma once
// How the shells' "--tower N" starts a tower: the main screen on that tower with the given
// overrides, optionally with a bot that plays it.
#include <functional>
#include <string>

#include "TowerSetup.h"

namespace ke {
class Scene;
}  // namespace ke
class Game;
namespace platform {
struct NamedFlags;
}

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

  // What a shell's --tower does: the main screen on the tower its flags name (platform::towerSetup),
  // saving in a store in `dataDir` (never the player's own), as the first scene; `prepare` runs
  // once the store is open, before the game is read from it. FolderInUse (after one line starting
  // with `program`) when another game holds the folder.
  enum class Start { Started, FolderInUse, NoScene };
  static Start start(const platform::NamedFlags& flags, const std::string& dataDir, const char* program,
                     const std::function<void()>& prepare = nullptr);
};
