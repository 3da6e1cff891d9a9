/*
 * Builds a chest and pays out its reward. A chest starts closed with its picture and opening
 * animation ready; opening it first clears the pending floor in the game and in the store, then
 * draws an item, saves its new level and has the game derive its values again.
 */
#include "battle/Treasure.h"

#include <cstdlib>
#include <new>

#include "battle/BattleRules.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "persistence/DataManager.h"

Treasure* Treasure::create() {
  auto* treasure = new (std::nothrow) Treasure();
  if (!treasure) return nullptr;
  if (!treasure->init()) {
    delete treasure;
    return nullptr;
  }
  treasure->setup();
  treasure->autorelease();
  return treasure;
}

bool Treasure::setup() {
  game = BattleRules::game();
  boxSprite = ke::Sprite::create("Game/box_00.png");
  boxSprite->setAnchorPoint({1, 0});
  addChild(boxSprite, Util::LAYER_BG);
  openAnimation = ke::FrameAnimation::createWithFormat("Game/box_%02d.png", 0, 6, 0.1f);
  setContentSize(boxSprite->contentSize());
  isOpened = false;
  return true;
}

int Treasure::open() {
  AudioManager::playEff("sounds/S391-046.mp3");
  // The pending chest is cleared before the item is drawn, so a crash in between cannot give
  // the same chest twice.
  game->treasureFloor = 0;
  DataManager::saveData(TREASURE_FLOOR_KEY, 0);
  isOpened = true;
  boxSprite->runAction(ke::Sequence::create({ke::PlayAnimation::create(openAnimation), ke::Hide::create()}));

  int item = 0;
  // Seven rolls in ten (3 to 9) pick evenly among items 1 to 23, about 3% each; rolls 0 to 2 keep
  // item 0, which therefore comes up 30% of the time.
  if (lrand48() % 10 > 2) item = static_cast<int>(lrand48() % 23) + 1;
  game->itemLv[item] += 1;
  DataManager::saveData(DataManager::indexedKey(ITEM_LV_KEY, item).c_str(), game->itemLv[item]);
  game->updateGameValue();
  return item;
}
