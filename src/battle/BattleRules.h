#pragma once
// The battle's small formulas in one place: critical hits, walking and coin factors, the monster
// value curves, the summon and appearance timers and the chest floors. Each reads the levels it
// needs from Game and nothing else, so the units, monsters and the tower share one definition.
#include "base/TrillionNumber.h"
#include "core/Game.h"

struct BattleRules {
  // The application's game state.
  static Game* game();

  // Tower index clamped to 0..4 (a damaged save must not index past the tables).
  static int clampTower(int towerIndex);
  static int floorCount(int towerIndex);

  // Critical chance in percent (MAGIC_CRITICAL_RATE) and the damage factor (MAGIC_CRITICAL_DAMAGE).
  static float criticalChance(const Game& game);
  static float criticalFactor(const Game& game);
  // Walking factor of a companion while the griffin summon runs (1 otherwise); heroes get 1.
  static float walkFactor(const Game& game, bool isHero);
  // Coin factor k of a kill: the wolf summon and MAGIC_COIN_BONUS.
  static float coinFactor(const Game& game);
  // Divisor of a monster's counter-hit: the Odin summon and ITEM_SMELLY_CHEESE.
  static float counterHitDivisor(const Game& game);

  // Floor number counted over all towers, each earlier tower five floors short.
  static int globalFloor(int floorNo, int towerIndex);
  // Value curves of a monster at global floor g (hit points before the ITEM_STRANGE_LIQUID reduction).
  static TrillionNumber monsterHP(int g, int towerIndex);
  static TrillionNumber monsterAttk(int g, int towerIndex);
  static TrillionNumber monsterCoinDrop(int g);
  // Golden monster chance in percent (MAGIC_GOLDEN_CARP, ITEM_GOLDEN_MAGATAMA).
  static float goldenChance(const Game& game);
  // Seconds between two heal steps of a wounded monster (ITEM_CURSED_MASK).
  static float regenInterval(const Game& game);

  // Seconds between two hold-summoned heroes (wyvern summon, ITEM_WYVERN_FRUIT).
  static float heroSummonInterval(const Game& game);
  // Seconds between two appearances of companion job j, with the griffin summon applied.
  static float companionInterval(const Game& game, int job);
  // Percent chance that a companion appears on the top floor while the kraken summon runs.
  static int topFloorChance(const Game& game);
  // Floors that receive a chest when they are reached.
  static bool isChestFloor(int towerIndex, int floorNo);
  // Whether a newly reached floor gets a chest: always on the first climb of a tower, one time
  // in ten when a beaten tower is played again (draws lrand48 only then).
  static bool placesChest(const Game& game, int floorNo);

  // Adds a kill's coins to the four coin totals.
  static void creditCoins(Game& game, const TrillionNumber& coins);
};
