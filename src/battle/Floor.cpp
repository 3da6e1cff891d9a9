/*
 * Builds one storey of the tower as a layer, with room picture, cover, slanted number, monster and
 * chest, and then passes each frame on to the monster. setup picks the pictures from the game's
 * current tower, with a separate room and cover for the last floor. The floor starts locked under
 * its cover until unlock lifts it. update turns the monster's isDead into monsterAlive, which the
 * tower reads to decide whether the next floor opens.
 */
#include "battle/Floor.h"

#include <cstdio>
#include <new>
#include <string>

#include "battle/BattleRules.h"
#include "battle/Monster.h"
#include "battle/Treasure.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/widgets/AtlasLabel.h"
#include "persistence/DataManager.h"

Floor* Floor::create(int floorNo) {
  auto* floor = new (std::nothrow) Floor();
  if (!floor) return nullptr;
  if (!floor->init()) {
    delete floor;
    return nullptr;
  }
  floor->setup(floorNo);
  floor->autorelease();
  return floor;
}

bool Floor::setup(int number) {
  game = BattleRules::game();
  floorNo = number;
  const int t = BattleRules::clampTower(game->currTower);
  const bool last = floorNo == BattleRules::floorCount(t);

  char buf[64];
  std::snprintf(buf, sizeof buf, last ? "Game/bg_room_%02d_boss.png" : "Game/bg_room_%02d.png", t);
  auto* room = ke::Sprite::create(buf);
  room->setAnchorPoint({0.5f, 0});
  room->setPosition(280, 0);
  addChild(room, Util::LAYER_BG);

  coverSprite = ke::Sprite::create(last ? "Game/bg_room_black_top.png" : "Game/bg_room_black.png");
  coverSprite->setAnchorPoint({0.5f, 1});
  coverSprite->setPosition(room->position() + ke::Vec2(0, room->contentSize().height));
  addChild(coverSprite, Util::LAYER_UI);

  setContentSize(room->contentSize());

  std::snprintf(buf, sizeof buf, "%03d", floorNo % 1000);
  const std::string digits = buf;
  // Floor 7 is written as "007"; each digit stands 12 to the right of and 5 above the one before
  // it.
  for (int i = 0; i < 3; ++i) {
    auto* digit = ke::AtlasLabel::create(digits.substr(i, 1), "Game/number_tower_f.png", 14, 24, '0');
    digit->setAnchorPoint({1, 0});
    digit->setPosition(room->position() + ke::Vec2(12.0f * i - 252, 5.0f * i + 141));
    digit->setFilter(ke::TextureFilter::Nearest);
    addChild(digit, Util::LAYER_OBJ);
  }

  // Floors below the birth floor get no monster and keep monsterAlive at 0, so they count as
  // beaten from the start.
  if (game->birthFloor <= floorNo) setMonster(t);
  if (floorNo == game->treasureFloor) addTreasure();
  return true;
}

void Floor::setMonster(int towerIndex) {
  monsterCount = 1;
  monsterAlive = 1;
  for (int i = 0; i < monsterCount; ++i) {
    Monster* monster = Monster::create(floorNo, i, towerIndex);
    if (!monster) continue;
    monster->setPosition(i * 70.0f + 300, 30);
    addChild(monster, Util::LAYER_OBJ);
    monsters.push_back(monster);
  }
}

void Floor::addTreasure() {
  hasTreasure = true;
  treasure = Treasure::create();
  treasure->setPosition(110, 30);
  addChild(treasure, Util::LAYER_BG + 10);
  // Kept in the game and in the save, so setup puts the chest back when the tower is built again.
  game->treasureFloor = floorNo;
  DataManager::encryptAndSave(TREASURE_FLOOR_KEY, std::to_string(floorNo));
}

ke::Vec2 Floor::getArmyBirthPos() const { return position() + ke::Vec2(490, 35); }

void Floor::unlock() {
  locked = false;
  coverSprite->setVisible(false);
}

void Floor::update(float dt) {
  for (Monster* monster : monsters) {
    // The tower sets visibility after this call, so the value passed on is the one from the
    // previous frame.
    monster->update(dt, isVisible());
    monsterAlive = monster->isDead ? 0 : 1;
  }
}
