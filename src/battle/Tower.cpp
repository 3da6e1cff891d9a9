/*
 * Builds a tower's scenery and floors, then runs its battle frame by frame. update() first summons
 * units and advances the top floor, then moves heroes and soldiers through process(), refreshes
 * the floors and finally removes finished units. A blow has two halves: process() starts the
 * attack and schedules the hit on the clock, and battle() checks the state again before damage is
 * exchanged. Progress, limits and item levels live in the shared Game object, which setup()
 * corrects before building anything from it.
 */
#include "battle/Tower.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "battle/Army.h"
#include "battle/BattleRules.h"
#include "battle/Floor.h"
#include "battle/Hero.h"
#include "battle/InfoBar.h"
#include "battle/Monster.h"
#include "battle/Soldier.h"
#include "battle/Treasure.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/widgets/ScrollView.h"
#include "persistence/DataManager.h"

namespace {
// Floor 1 stands at 187 + 214 = 401, the literal used below for the bottom piece, the walls and
// the empty roof. Changing either constant means changing those too.
constexpr float kFloorHeight = 187;
constexpr float kFloorBase = 214;  // floor k stands at 187 k + 214: floor 1 right on the bottom
}  // namespace

Tower* Tower::create(int towerIndex, ke::ScrollView* scrollView, InfoBar* infoBar) {
  auto* tower = new (std::nothrow) Tower();
  if (!tower) return nullptr;
  if (!tower->init()) {
    delete tower;
    return nullptr;
  }
  tower->setup(towerIndex, scrollView, infoBar);
  tower->autorelease();
  return tower;
}

// 560 is twice the 280 that setup() puts on each side of the centre. On a screen 640 wide the
// margin is 40.
float Tower::floorMarginX() { return (Util::POINT_SCREEN().x - 560) * 0.5f; }

Floor* Tower::floorAt(int floorNo) const {
  if (floorNo < 1 || floorNo > static_cast<int>(floors.size())) return nullptr;
  return floors[floorNo - 1];
}

// The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when the bounds
// are reversed. The result is 1-based, so callers subtract one to index floors.
int Tower::birthFloorInTower() const { return std::clamp(game->birthFloor, 1, std::max(floorCount, 1)); }

bool Tower::setup(int index, ke::ScrollView* view, InfoBar* bar) {
  game = BattleRules::game();
  clock = BattleClock::create(this);
  runAction(clock.get());
  scrollView = view;
  infoBar = bar;
  towerIndex = index;
  // Corrected in Game itself, because the floor count, the cassette picture and later comparisons
  // all read currTower from there.
  if (game->currTower != BattleRules::clampTower(game->currTower)) {
    ke::log("Tower: tower index %d out of range, playing tower %d", game->currTower,
            BattleRules::clampTower(game->currTower));
    game->currTower = BattleRules::clampTower(game->currTower);
  }
  floorCount = BattleRules::floorCount(game->currTower);
  std::fill(std::begin(soldierTimers), std::end(soldierTimers), 0.0f);
  if (game->currTopFloor < 1 || game->currTopFloor > floorCount) {
    const int fixed = std::clamp(game->currTopFloor, 1, floorCount);
    ke::log("Tower: top floor %d out of range, using %d", game->currTopFloor, fixed);
    game->currTopFloor = fixed;
  }
  const float cx = Util::POINT_CENTER().x;

  auto* bottom = ke::Sprite::create("Game/bg_bottom.png");
  bottom->setAnchorPoint({0.5f, 1});
  bottom->setPosition(cx, 401);
  addChild(bottom, Util::LAYER_UI);

  floors.reserve(floorCount);
  for (int k = 1; k <= floorCount; ++k) {
    Floor* floor = Floor::create(k);
    floor->setPosition(cx - 280, kFloorHeight * k + kFloorBase);
    // Each floor is drawn above the one below it. The walls start at +200, so the order holds for
    // up to 200 floors, the last of which gets +199.
    addChild(floor, Util::LAYER_OBJ + k - 1);
    if (k <= game->currTopFloor) floor->unlock();
    floors.push_back(floor);
  }

  // A wall piece is 374 high, two floors, so five pieces cover ten floors. With 100 floors, 50
  // pieces reach 18700 + 401, exactly wallTop. The pieces meet the top when the floor count is a
  // multiple of ten.
  const int pieces = (floorCount / 10) * 5;
  for (int i = 0; i < pieces; ++i) {
    auto* left = ke::Sprite::create("Game/bg_left.png");
    left->setAnchorPoint({1, 0});
    left->setPosition(cx - 280, 374.0f * i + 401);
    addChild(left, Util::LAYER_OBJ + 200 + i);
    auto* right = ke::Sprite::create("Game/bg_right.png");
    right->setAnchorPoint({0, 0});
    right->setPosition(cx + 280, 374.0f * i + 401);
    addChild(right, Util::LAYER_OBJ + 200 + i);
  }
  const float wallTop = kFloorHeight * floorCount + 401;
  auto* leftTop = ke::Sprite::create("Game/bg_left_top.png");
  leftTop->setAnchorPoint({1, 0});
  leftTop->setPosition(cx - 280, wallTop);
  addChild(leftTop, Util::LAYER_OBJ + 300);
  auto* rightTop = ke::Sprite::create("Game/bg_right_top.png");
  rightTop->setAnchorPoint({0, 0});
  rightTop->setPosition(cx + 280, wallTop);
  addChild(rightTop, Util::LAYER_OBJ + 300);

  skySprite = ke::Sprite::create("Game/bg_game.png");
  skySprite->setAnchorPoint({0.5f, 1});
  skySprite->setPosition(cx, kFloorHeight * floorCount + 1840);
  addChild(skySprite, Util::LAYER_BG);

  auto* roof = ke::Sprite::create("Game/bg_roof.png");
  roof->setAnchorPoint({0.5f, 0});
  roof->setPosition(cx, getRoofPosY());
  addChild(roof, Util::LAYER_UI);

  controllerSprite = ke::Sprite::create("Game/2p_00.png");
  controllerSprite->setPosition(roof->position() + ke::Vec2(10, 125));
  addChild(controllerSprite, Util::LAYER_UI + 5);
  controllerAnimation = ke::FrameAnimation::createWithFormat("Game/2p_%02d.png", 1, 2, 0.15f);
  char buf[64];
  std::snprintf(buf, sizeof buf, "Game/clear_cassette_%02d.png", game->currTower);
  cassetteSprite = ke::Sprite::create(buf);
  cassetteSprite->setPosition(roof->position() + ke::Vec2(10, 150));
  addChild(cassetteSprite, Util::LAYER_UI + 10);
  // The highest tower reached shows the controller and an earlier one its cassette, so at most one
  // of the two is visible.
  controllerSprite->setVisible(game->currTower == game->topTower);
  cassetteSprite->setVisible(game->currTower < game->topTower);

  if (game->isTallScreenSize()) {
    const bool unbeaten = game->currTower == game->topTower;
    // Each hidden spot lies 225 below its standing one, for example -195 and 30. That is the
    // distance showFlag() raises the flags, so the two must change together.
    const ke::Vec2 hidden[3] = {{-200, -195}, {20, -150}, {250, -195}};
    const ke::Vec2 standing[3] = {{-200, 30}, {20, 75}, {250, 30}};
    for (int i = 0; i < 3; ++i) {
      flagSprites[i] = ke::Sprite::create("Game/flag_clear.png");
      flagSprites[i]->setScale(0.5f);
      flagSprites[i]->setAnchorPoint({0.5f, 0});
      flagSprites[i]->setPosition(roof->position() + (unbeaten ? hidden[i] : standing[i]));
      addChild(flagSprites[i], Util::LAYER_OBJ - 5);
    }
  }

  savePointSprite = ke::Sprite::create("Game/save_point_00.png");
  savePointSprite->setAnchorPoint({0.5f, 0});
  savePointSprite->setPosition(floors[birthFloorInTower() - 1]->position() + ke::Vec2(490, 30));
  addChild(savePointSprite, Util::LAYER_UI - 100);
  auto* blink = ke::FrameAnimation::create({"Game/save_point_00.png", "Game/save_point_01.png"}, 0.2f);
  savePointSprite->runAction(ke::RepeatForever::create(ke::PlayAnimation::create(blink)));

  // Set last, because update() uses the save point and the floors as soon as this is true.
  game->towerReady = true;
  return true;
}

// Measured from the last floor, so setup() must have filled floors before placing the roof and the
// props that hang on it.
float Tower::getRoofPosY() const {
  if (floors.empty()) return 401;
  return floors.back()->positionY() + floors.back()->contentSize().height;
}

Hero* Tower::addHero(int floorNo) {
  Hero* hero = Hero::create(floors);
  if (!hero) return nullptr;
  hero->moveToFloor(floorNo);
  // The layer drops by one for each hero already present: the first gets +10, the third +8, so
  // newcomers stand behind.
  addChild(hero, Util::LAYER_UI + 10 - static_cast<int>(heroes.size()));
  heroes.push_back(hero);
  return hero;
}

void Tower::update(float dt) {
  if (game->resetPending) return;

  if (game->towerReady && !game->towerCleared) {
    savePointSprite->setPosition(floors[birthFloorInTower() - 1]->position() + ke::Vec2(490, 30));

    if (heroSummonTimer > 0) heroSummonTimer -= dt;
    // While the summon is active, a held touch keeps adding heroes to the touched floor, one
    // interval apart. onTouchMoved() updates touchPos, so the floor follows the finger.
    if (game->summonActive[SUMMON_WYVERN] > 0 && isTouching && heroSummonTimer <= 0 &&
        static_cast<int>(heroes.size()) < game->maxHero) {
      for (Floor* floor : floors) {
        if (floor->isLocked() || !floor->boundingBox().containsPoint(touchPos)) continue;
        addHero(floor->floorNo);
        heroSummonTimer = BattleRules::heroSummonInterval(*game);
      }
    }
    placeCompanions(dt);
    advanceTopFloor();
  }

  process(heroes, dt);
  process(soldiers, dt);

  // Adding the scroll offset gives the floor's height on screen. At an offset of -1000, floor 5 at
  // 1149 lands on 149 and is shown, while floor 2 at 588 lands on -412 and is hidden. The lower
  // limit of -187 keeps a partly visible floor.
  const float y0 = scrollView ? scrollView->contentOffset().y : 0.0f;
  for (Floor* floor : floors) {
    floor->update(dt);
    const float y = floor->positionY() + y0;
    floor->setVisible(-187 < y && y < Util::POINT_SCREEN().y);
  }

  // Removal waits until both process() calls are done, so the lists do not shrink while they are
  // walked.
  cullAndRemove(heroes);
  cullAndRemove(soldiers);
}

// Every hired job has its own timer, which stands still while the job's level is 0. It is reset
// only once a soldier exists, so a failed creation is tried again next frame.
void Tower::placeCompanions(float dt) {
  for (int j = 0; j < JOB_COUNT; ++j) {
    if (game->soldierLv[j] <= 0) continue;
    soldierTimers[j] += dt;
    if (soldierTimers[j] < BattleRules::companionInterval(*game, j)) continue;
    Soldier* soldier = Soldier::create(j, floors);
    if (!soldier) continue;
    addChild(soldier, Util::LAYER_UI + 10);
    soldiers.push_back(soldier);
    soldierTimers[j] = 0;
    int floorNo = birthFloorInTower();
    // The draw is 0 to 99: a chance of 30 sends about 30 companions in 100 to the top floor and
    // the rest to the birth floor.
    if (game->summonActive[SUMMON_KRAKEN] > 0 && lrand48() % 100 < BattleRules::topFloorChance(*game)) {
      floorNo = game->currTopFloor;
    }
    soldier->moveToFloor(floorNo);
  }
}

// Opens at most one floor per call. Floor numbers start at 1 and the vector at 0, so with n = 7
// floors[6] is the floor being checked and floors[7] is floor 8, the one to unlock.
void Tower::advanceTopFloor() {
  const int n = std::clamp(game->currTopFloor, 1, floorCount);
  if (floors[n - 1]->monsterAlive >= 1) return;
  // Must come before the unlocking: on the last floor, floors[n] would be past the end.
  if (n >= floorCount) {
    game->towerCleared = true;
    return;
  }
  floors[n]->unlock();
  game->currTopFloor = n + 1;
  DataManager::saveData(CURR_TOP_FLOOR_KEY, game->currTopFloor);
  // Within a tower the record only rises: with 40 stored, reaching 41 is saved and reaching 12 is
  // not.
  if (game->allRdTopTower <= game->currTower && game->allRdTopTowerFloor < game->currTopFloor) {
    game->allRdTopTowerFloor = game->currTopFloor;
    DataManager::saveData(ALL_RD_TOP_TOWER_FLOOR_KEY, game->allRdTopTowerFloor);
  }
  // A floor that already holds a chest (restored from the save) does not get a second one.
  if (!floors[n]->hasTreasure && BattleRules::placesChest(*game, n + 1)) floors[n]->addTreasure();
}

void Tower::cullAndRemove(std::vector<ke::RefPtr<Army>>& units) {
  // Walks from the back so that an erase shifts only units already visited. The decrement inside
  // the condition lets the unsigned index reach 0 without wrapping.
  for (size_t i = units.size(); i-- > 0;) {
    Army* unit = units[i];
    if (!game->towerCleared) {
      if (Floor* floor = floorAt(unit->floorNo)) unit->setVisible(floor->isVisible());
    }
    // A scale of zero on both axes is the sign that a unit is finished and can leave the tower.
    if (unit->scaleX() == 0.0f && unit->scaleY() == 0.0f) {
      // Holds the unit alive through the erase, which drops the list's reference, so that the
      // pointer is still valid for removeChild().
      ke::RefPtr<Army> keep = unit;
      units.erase(units.begin() + static_cast<long>(i));
      removeChild(unit, true);
    }
  }
}

// Settles what each unit meets before calling its update(), so the unit moves with this frame's
// isBlocked. The count is taken once, so a unit appended meanwhile would wait for the next frame.
void Tower::process(const std::vector<ke::RefPtr<Army>>& units, float dt) {
  const size_t count = units.size();
  for (size_t i = 0; i < count && i < units.size(); ++i) {
    Army* unit = units[i].get();
    Floor* floor = floorAt(unit->floorNo);
    if (!floor) continue;
    unit->setVisible(floor->isVisible());
    if (unit->isDead || !unit->isWalking) {
      // Meets nothing (most of a full field is in the middle of an attack): every monster of the
      // floor leaves it unblocked, as the checks below would, without reading the monsters.
      if (!floor->monsters.empty()) unit->isBlocked = false;
      unit->update(dt);
      continue;
    }
    for (Monster* monster : floor->monsters) {
      if (checkCollision(unit, monster)) {
        unit->isBlocked = true;
        if (unit->cooldownTimer < 0) {
          unit->attack();
          // The blow lands halfway through the attack: a duration of 0.8 seconds gives a hit after
          // 0.4.
          clock->scheduleHit(unit, monster, unit->getAttkDuration() * 0.5f);
        }
      } else {
        unit->isBlocked = false;
      }
    }
    if (floor->hasTreasure && checkCollision(unit, floor->treasure)) {
      const int item = floor->treasure->open();
      if (infoBar) {
        char text[256];
        // The format comes from the game texts and must take exactly one string. A message longer
        // than 255 bytes is cut.
        std::snprintf(text, sizeof text, gameTexts().chestFoundFormat, ITEM_NAME[item].c_str());
        infoBar->show(text);
      }
    }
    unit->update(dt);
  }
}

// Compares the tip of the unit's reach, to its left, with the monster's body. The body runs from
// three quarters of the picture's width left of the right edge to bodyOffsetX left of it. With the
// edge at 300, width 160 and offset 35 that is 180 to 265, so a unit at 290 with range 30 has its
// tip at 260 and touches. The margin turns the monster's x on the floor into the tower's x.
bool Tower::checkCollision(Army* unit, Monster* monster) const {
  if (unit->isDead || !unit->isWalking || monster->isDead) return false;
  const float front = unit->positionX() - unit->attkRange;
  const float m = floorMarginX() + monster->positionX();
  return m - monster->contentSize().width * 3 * 0.25f <= front && front <= m - monster->bodyOffsetX;
}

// A chest ignores the attack range: the unit's own x must lie within the chest's width.
bool Tower::checkCollision(Army* unit, Treasure* treasure) const {
  if (unit->isDead || !unit->isWalking || treasure->isOpened) return false;
  const float c = floorMarginX() + treasure->positionX();
  return c - treasure->contentSize().width <= unit->positionX() && unit->positionX() <= c;
}

void Tower::battle(Army* unit, Monster* monster) {
  // Time has passed since the hit was scheduled. Another unit may have killed the monster
  // meanwhile, and hitting it again would credit its coins twice.
  if (game->resetPending || monster->isDead) return;
  battle_helper(this, unit, monster);
}

// The monster is hit first, so that the unit's hurt() is told whether its opponent has just
// fallen. Coins depend on isDead alone: a boss that is merely beaten pays nothing here and is paid
// in onTouchBegan().
void battle_helper(Tower* tower, Army* unit, Monster* monster) {
  Game& game = *tower->game;
  monster->hurt(unit->getFinalDamage());
  const TrillionNumber counter = monster->getFinalDamage();
  unit->hurt(counter, monster->isDead || monster->isBeaten);
  if (monster->isDead) {
    BattleRules::creditCoins(game, monster->getCoinDrop() * BattleRules::coinFactor(game));
  }
}

bool Tower::onTouchBegan(const ke::Touch& touch) {
  if (game->towerCleared) return false;
  touchPos = convertTouchToNodeSpace(touch);

  Floor* last = floors.back();
  // Checked before any summoning, so a tap on a beaten boss's floor does not place heroes there.
  if (last->boundingBox().containsPoint(touchPos) && !last->monsters.empty() &&
      last->monsters.front()->isBeaten) {
    Monster* boss = last->monsters.front();
    // A second tap before the tower counts as cleared must not pay the boss again.
    if (!boss->isDead) {
      boss->isDead = true;
      boss->playDieAnimation();
      BattleRules::creditCoins(*game, boss->getCoinDrop() * BattleRules::coinFactor(*game));
    }
    return false;
  }

  // Item level 2 gives three heroes per tap, but maxHero still limits them: with 49 of 50 present,
  // one appears.
  const int perTap = game->itemLv[ITEM_GODDESS_FRUIT] + 1;
  int summoned = 0;
  const int top = std::min(game->currTopFloor, floorCount);
  // Starts at the birth floor, so taps on floors below it summon nobody.
  for (int k = std::max(game->birthFloor, 1); k <= top; ++k) {
    Floor* floor = floors[k - 1];
    if (floor->isLocked() || !floor->boundingBox().containsPoint(touchPos)) continue;
    while (summoned < perTap && static_cast<int>(heroes.size()) < game->maxHero) {
      Hero* hero = addHero(k);
      if (!hero) break;
      const long r = lrand48() % 25;
      const long s = (lrand48() % 2 == 1) ? -1 : 1;
      // Shifts the hero by -24 to 24, so that several from one tap do not all stand on the same
      // spot.
      hero->setPositionX(hero->positionX() + static_cast<float>(r * s));
      ++summoned;
    }
  }
  // Set even when nobody was summoned, so holding the finger down can still summon from update().
  isTouching = true;
  return true;
}

void Tower::onTouchMoved(const ke::Touch& touch) { touchPos = convertTouchToNodeSpace(touch); }

void Tower::onTouchEnded(const ke::Touch& touch) {
  touchPos = convertTouchToNodeSpace(touch);
  isTouching = false;
}

void Tower::showFlag() {
  for (ke::Sprite* flag : flagSprites) {
    // setup() creates the flags only on tall screens; elsewhere the pointers stay null.
    if (!flag) continue;
    flag->runAction(
        ke::Sequence::create({ke::MoveBy::create(0.6f, {0, 225}), ke::MoveBy::create(0.1f, {0, -10}),
                              ke::MoveBy::create(0.1f, {0, 10})}));
  }
}

void Tower::pickUpController() {
  AudioManager::stopAllSounds();
  AudioManager::playBGM("sounds/SC-6240.mp3");
  // Three actions run side by side: the frames loop, the controller rises for half a second, and
  // the fade starts at 1.5 seconds and ends at 2.
  controllerSprite->runAction(ke::RepeatForever::create(ke::PlayAnimation::create(controllerAnimation)));
  controllerSprite->runAction(ke::MoveBy::create(0.5f, {0, 200}));
  controllerSprite->runAction(ke::Sequence::create({ke::DelayTime::create(1.5f), ke::FadeOut::create(0.5f)}));
}

void Tower::dropCassette() {
  AudioManager::playEff("sounds/S282-15.mp3");
  // Lifted by the same 600 it then falls, with a bounce of 10 up and 10 down, so it ends where
  // setup() placed it.
  cassetteSprite->setPositionY(cassetteSprite->positionY() + 600);
  cassetteSprite->setVisible(true);
  cassetteSprite->runAction(
      ke::Sequence::create({ke::MoveBy::create(0.3f, {0, -600}), ke::MoveBy::create(0.05f, {0, 10}),
                            ke::MoveBy::create(0.05f, {0, -10})}));
}

void Tower::moveSky() {
  skySprite->runAction(ke::MoveBy::create(1.0f, {0, game->isTallScreenSize() ? -300.0f : -350.0f}));
}
