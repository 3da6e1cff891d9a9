#pragma once
// One floor of a tower: the room, its diagonal floor number, a dark cover until the floor is
// reached, the floor's monster and sometimes a treasure chest.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class Game;
class Monster;
class Treasure;

class Floor : public ke::Layer {
 public:
  static Floor* create(int floorNo);
  bool setup(int floorNo);

  void setMonster(int towerIndex);
  void addTreasure();
  ke::Vec2 getArmyBirthPos() const;
  void unlock();
  bool isLocked() const { return locked; }
  void update(float dt) override;

  int monsterAlive = 0;
  std::vector<Monster*> monsters;  // children of the floor
  bool hasTreasure = false;
  Treasure* treasure = nullptr;
  Game* game = nullptr;
  bool locked = true;
  ke::Sprite* coverSprite = nullptr;
  int floorNo = 1;
  int monsterCount = 1;
};
