/*
 * Creates a companion whose speed, attack and hit points come from the game's per-job values, and
 * whose range comes from a fixed table.
 */
#include "battle/Soldier.h"

#include <algorithm>
#include <new>

#include "base/DataTables.h"
#include "battle/BattleRules.h"
#include "core/Game.h"

Soldier* Soldier::create(int job, const std::vector<Floor*>& floors) {
  auto* soldier = new (std::nothrow) Soldier();
  if (!soldier) return nullptr;
  if (!soldier->init()) {
    delete soldier;
    return nullptr;
  }
  soldier->setup(job, floors);
  soldier->autorelease();
  return soldier;
}

bool Soldier::setup(int jobIndex, const std::vector<Floor*>& list) {
  game = BattleRules::game();
  soldierGame = game;
  isHero = false;
  // Clamped because the setters index their arrays with it: -1 becomes 0. The setters read game
  // and job, so both are assigned before setValue().
  job = std::clamp(jobIndex, 0, JOB_COUNT - 1);
  floors = list;
  setValue();
  return true;
}

void Soldier::setSpeed() { speed = game->soldierSpeed[job]; }

void Soldier::setAttkPower() { attkPower = game->soldierAttk[job]; }

void Soldier::setHP() {
  hp = game->soldierHP[job];
  isDead = false;
}

void Soldier::setAttkRange() { attkRange = static_cast<float>(SOLDIER_ATTK_RANGE[job]); }

void Soldier::setAttkCooldown() { attkCooldown = 1.0f; }
