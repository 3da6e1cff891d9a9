/*
 * Creates a hero, decides by one random draw whether it is a super hero, and supplies the hero's
 * own values to the Army base through the overridden setters.
 */
#include "battle/Hero.h"

#include <cstdlib>
#include <new>

#include "base/DataTables.h"
#include "battle/BattleRules.h"
#include "core/AudioManager.h"
#include "core/Game.h"

Hero* Hero::create(const std::vector<Floor*>& floors) {
  auto* hero = new (std::nothrow) Hero();
  if (!hero) return nullptr;
  if (!hero->init()) {
    delete hero;
    return nullptr;
  }
  hero->setup(floors);
  hero->autorelease();
  return hero;
}

bool Hero::setup(const std::vector<Floor*>& list) {
  game = BattleRules::game();
  heroGame = game;
  game->totalSummonHero += 1;
  isHero = true;
  floors = list;

  const int magic = game->magicLv[MAGIC_SUPER_HERO];
  const int item = game->itemLv[ITEM_PRAYER_RING];
  // With both levels at 0 the chance is 0 and no hero is super; magic level 1 with ring level 2
  // gives 3 + 10 = 13 percent.
  const long chance = (magic <= 0 ? 0 : magic + 2) + (item <= 0 ? 0 : item * 5);
  if (lrand48() % 100 < chance) isSuper = true;

  // Comes after the draw because the attack and hit point setters read isSuper.
  setValue();
  AudioManager::playEff("sounds/S321-0916.mp3");
  return true;
}

void Hero::setSpeed() { speed = game->heroSpeed; }

void Hero::setAttkPower() {
  attkPower = game->heroAttk;
  if (isSuper) attkPower *= 3.0f;
}

void Hero::setHP() {
  hp = game->heroHP;
  if (isSuper) {
    hp *= 3.0f;
    // Stacks on the tripling: level 5 gives 3 * 1.5 = 4.5 times the normal hit points.
    if (game->itemLv[ITEM_SMOKED_MEAT] != 0)
      hp *= static_cast<float>(1 + 0.1 * game->itemLv[ITEM_SMOKED_MEAT]);
  }
  isDead = false;
}

void Hero::setAttkRange() { attkRange = 30.0f; }

void Hero::setAttkCooldown() { attkCooldown = 1.0f; }
