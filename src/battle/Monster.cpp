/*
 * Builds a floor's monster and drives it through hits, healing, death and revival. create() leads
 * to setup(), which picks the picture and then derives the numbers from the global floor. After
 * that update() works from flags and timers, while hurt() is what lowers the hit points. Each
 * change to the hit points goes through hitPointsChanged(), which tells update() that the gauge
 * and the healing need attention. isDead stays true from the killing blow until the revival
 * animation ends, so the monster cannot be fought in between.
 */
#include "battle/Monster.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "base/DataTables.h"
#include "battle/BattleRules.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Tuning.h"
#include "core/Util.h"
#include "engine/action/Actions.h"

Monster* Monster::create(int floorNo, int slot, int towerIndex) {
  auto* monster = new (std::nothrow) Monster();
  if (!monster) return nullptr;
  if (!monster->init()) {
    // Deleted by hand because autorelease() has not been called yet; after that call the caller
    // must not delete it.
    delete monster;
    return nullptr;
  }
  monster->setup(floorNo, slot, towerIndex);
  monster->autorelease();
  return monster;
}

bool Monster::setup(int floor, int /*slot*/, int tower) {
  game = BattleRules::game();
  // Clamped before setImg() runs, because the index goes straight into the offset tables there.
  towerIndex = BattleRules::clampTower(tower);
  floorNo = floor;
  // Must be false before setImg(), which builds the sprites and gauges only then and otherwise
  // just swaps the picture.
  isImageReady = false;
  isDead = false;
  isBeaten = false;
  reviveTimer = 0;
  regenTimer = 0;
  setImg(floorNo);
  const int g = BattleRules::globalFloor(floorNo, towerIndex);
  setHP(g);
  setAttkPower(g);
  setCoinDrop(g);
  // Kept for the monster's lifetime: playDieAnimation() runs it to darken the body, and
  // playReviveAnimation() runs its reverse to undo exactly that change.
  dieTint = ke::TintBy::create(0.3f, -255, -255, -255);
  return true;
}

// Folder 1 and kind 4 give tower01/monster_04.png; with frame 0 the name becomes
// tower01/monster_04_00.png.
std::string Monster::picturePath(int folder, int kind, int frame) {
  char buf[96];
  if (frame < 0) {
    std::snprintf(buf, sizeof buf, "Game/monster/tower%02d/monster_%02d.png", folder, kind);
  } else {
    std::snprintf(buf, sizeof buf, "Game/monster/tower%02d/monster_%02d_%02d.png", folder, kind, frame);
  }
  return buf;
}

int Monster::drawFolder() const {
  if (towerIndex <= 2) return towerIndex;
  return static_cast<int>(lrand48() % 3);
}

// Runs at setup and again at each revival, so an ordinary monster gets a new kind and a new golden
// roll every time, while the nodes are created once.
void Monster::setImg(int floor) {
  std::string picture;
  if (floor == BattleRules::floorCount(towerIndex)) {
    isBoss = true;
    char buf[64];
    std::snprintf(buf, sizeof buf, "Game/monster/boss_%02d.png", towerIndex);
    picture = buf;
    bodyOffsetX = BOSS_BODY_OFFSET_X[towerIndex];
  } else {
    const float chance = BattleRules::goldenChance(*game);
    // The draw is 0 to 99, so a chance of 5 accepts 0 to 4, five draws in a hundred. Floors 1 to
    // 10 never turn golden, whatever the roll.
    const bool roll = static_cast<float>(lrand48() % 100) < chance;
    isGolden = roll && floor > 10;
    imageNo = static_cast<int>(lrand48() % MONSTER_KIND_COUNT);
    if (isGolden) {
      picture = "Game/monster/monster_coin.png";
    } else {
      pictureFolder_ = drawFolder();
      picture = picturePath(pictureFolder_, imageNo);
    }
    // The offset table is one flat array with MONSTER_KIND_COUNT entries per tower.
    // Tower::checkCollision() uses the value as the gap between the picture's right edge and the
    // body.
    bodyOffsetX = isGolden ? 35 : MONSTER_BODY_OFFSET_X[towerIndex * MONSTER_KIND_COUNT + imageNo];
  }

  if (!isImageReady) {
    bodySprite = ke::Sprite::create(picture);
    // Anchored at the bottom right, so the body reaches left from the node's origin. The gauge's
    // negative x and the collision test in Tower both rely on this.
    bodySprite->setAnchorPoint({1, 0});
    addChild(bodySprite, Util::LAYER_BG);
    if (!isBoss) {
      reviveSprite = ke::Sprite::create("Game/monster/monster_revive_00.png");
      reviveSprite->setAnchorPoint({1, 0});
      reviveSprite->setVisible(false);
      addChild(reviveSprite, Util::LAYER_OBJ);
      reviveAnimation =
          ke::FrameAnimation::createWithFormat("Game/monster/monster_revive_%02d.png", 0, 6, 0.1f);
    }
    const ke::Size body = bodySprite->contentSize();
    hpGaugeFrame = ke::Sprite::create("Game/gauge_monster_hp.png");
    hpGaugeFrame->setPosition(bodySprite->position() + ke::Vec2(-body.width * 0.5f, 140));
    addChild(hpGaugeFrame, Util::LAYER_UI);
    hpGauge = ke::ProgressBar::create("Game/gauge_monster_red.png");
    // Midpoint at the left and change along x only: the bar shrinks towards its left end.
    hpGauge->setMidpoint({0, 0.5f});
    hpGauge->setBarChangeRate({1, 0});
    hpGauge->setAnchorPoint({0.5f, 0.5f});
    hpGauge->setPosition(hpGaugeFrame->position());
    hpGauge->setPercentage(100);
    addChild(hpGauge, Util::LAYER_UI + 5);
  } else {
    bodySprite->setPicture(picture);
  }
  // Tower::checkCollision() reads the width from the node, not from the sprite, so it has to
  // follow each picture change.
  setContentSize(bodySprite->contentSize());
  isImageReady = true;
}

// The item divides the hit points by 1 + 0.05 per level: level 10 gives 1 / 1.5, about two thirds.
void Monster::setHP(int g) {
  maxHP = BattleRules::monsterHP(g, towerIndex);
  if (game->itemLv[ITEM_STRANGE_LIQUID] > 0)
    maxHP *= static_cast<float>(1 / (1 + 0.05 * game->itemLv[ITEM_STRANGE_LIQUID]));
  hp = maxHP;
  hitPointsChanged();
}

void Monster::hitPointsChanged() {
  wounded_ = hp < maxHP;
  gaugeStale_ = true;
}

void Monster::setAttkPower(int g) { attkPower = BattleRules::monsterAttk(g, towerIndex); }

void Monster::setCoinDrop(int g) { coinDrop = BattleRules::monsterCoinDrop(g); }

TrillionNumber Monster::getFinalDamage() const {
  return attkPower * (1.0f / BattleRules::counterHitDivisor(*game));
}

// The golden factor is applied on reading, so coinDrop keeps the plain amount and stays right when
// a revival changes isGolden.
TrillionNumber Monster::getCoinDrop() const {
  return isGolden ? coinDrop * Tuning::current().getFloat(Tuning::GoldenCoinFactor) : coinDrop;
}

// Position and actions are reset first because the shake moves relative to where the body stands;
// cut short halfway, it would leave the body displaced. The moves 6, -12 and 6 add up to zero.
void Monster::hurt(TrillionNumber damage) {
  bodySprite->setPosition(0, 0);
  bodySprite->stopAllActions();
  // Made at the first hit and run again at every one after it: a monster is hit many times a
  // second in a full field, and the stop above has always ended the last shake.
  if (!hurtShake) {
    hurtShake = ke::Sequence::create({ke::MoveBy::create(0.03f, {6, 0}), ke::MoveBy::create(0.06f, {-12, 0}),
                                      ke::MoveBy::create(0.03f, {6, 0})});
  }
  bodySprite->runAction(hurtShake.get());
  hp -= damage;
  if (hp <= 0L) {
    if (isBoss) {
      // A beaten boss may heal again, but isBeaten stays set, so the finishing tap still works.
      hp = 1L;
      isBeaten = true;
    } else {
      isDead = true;
      playDieAnimation();
    }
  }
  hitPointsChanged();
}

// Delay, tint and fade take 0.4 + 0.3 + 0.5 = 1.2 seconds, well inside the three seconds before a
// revival. Stopping the body's actions also ends the shake that hurt() has just started.
void Monster::playDieAnimation() {
  bodySprite->setPosition(0, 0);
  bodySprite->stopAllActions();
  bodySprite->runAction(
      ke::Sequence::create({ke::DelayTime::create(0.4f), dieTint.get(), ke::FadeOut::create(0.5f)}));
  // The casts give both pointers one type, which the braced list needs.
  for (ke::Node* gauge : {static_cast<ke::Node*>(hpGaugeFrame), static_cast<ke::Node*>(hpGauge)}) {
    gauge->stopAllActions();
    gauge->runAction(ke::Sequence::create({ke::DelayTime::create(0.4f), ke::FadeOut::create(0.5f)}));
  }
  // Run on the monster itself, so stopping the body's actions does not silence it.
  runAction(
      ke::Sequence::create({ke::DelayTime::create(0.3f), ke::CallFunc::create([this] { playDieSound(); })}));
}

void Monster::playDieSound() {
  if (isGolden) {
    AudioManager::playEff("sounds/S302-63.mp3");
  } else if (isBoss) {
    AudioManager::playEff("sounds/S071-0101.mp3");
  }
}

void Monster::update(float dt, bool isOnScreen) {
  if (floorNo < game->birthFloor || game->towerCleared) {
    // A hit of maxHP is enough at any hit points. The early return also keeps monsters below the
    // birth floor from reviving.
    if (!isDead) hurt(maxHP);
    return;
  }
  // The gauge shows hp / maxHP whenever the floor is on screen; it is set again only when the
  // hit points have changed since it was last set.
  if (isOnScreen && gaugeStale_) {
    hpGauge->setPercentage((hp / maxHP) * 100);
    gaugeStale_ = false;
  }
  if (!isDead && wounded_) {
    // Hits do not reset this timer, so healing goes on during a fight.
    regenTimer += dt;
    if (regenTimer > BattleRules::regenInterval(*game)) {
      TrillionNumber heal = maxHP * 0.1f;
      // A tenth of a small maximum can fall below one: with maxHP 5 it is 0.5, and 1 is healed
      // instead.
      if (heal < 1L) heal = 1L;
      hp += heal;
      if (hp > maxHP) hp = maxHP;
      regenTimer = 0;
      hitPointsChanged();
    }
  }
  if (isDead) {
    reviveTimer += dt;
    // The floor test excludes the last floor, so a finished boss stays dead.
    if (reviveTimer > 3.0f && floorNo < BattleRules::floorCount(towerIndex)) revive();
  }
}

void Monster::revive() {
  reviveTimer = 0;
  regenTimer = 0;
  hp = maxHP;
  hitPointsChanged();
  setImg(floorNo);
  playReviveAnimation();
}

void Monster::playReviveAnimation() {
  if (reviveSprite) {
    reviveSprite->stopAllActions();
    reviveSprite->runAction(ke::Sequence::create(
        {ke::Show::create(), ke::PlayAnimation::create(reviveAnimation), ke::Hide::create()}));
  }
  auto* comeBack = ke::FrameAnimation::create(0.1f);
  for (int frame = 0; frame < 2; ++frame) {
    if (isGolden) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "Game/monster/monster_coin_%02d.png", frame);
      comeBack->addFrame(buf);
    } else {
      comeBack->addFrame(picturePath(drawFolder(), imageNo, frame));
    }
  }
  comeBack->setRestoreOriginalFrame(true);
  bodySprite->stopAllActions();
  // isDead is cleared at the end of this sequence. Stopping the body's actions before then would
  // leave the monster dead until a later revival.
  bodySprite->runAction(ke::Sequence::create({ke::DelayTime::create(0.2f), dieTint->reverse(),
                                              ke::FadeIn::create(0), ke::PlayAnimation::create(comeBack),
                                              ke::CallFunc::create([this] { reviveCompleted(); })}));
  for (ke::Node* gauge : {static_cast<ke::Node*>(hpGaugeFrame), static_cast<ke::Node*>(hpGauge)}) {
    gauge->stopAllActions();
    gauge->runAction(ke::Sequence::create({ke::DelayTime::create(0.4f), ke::FadeIn::create(0.5f)}));
  }
}

void Monster::reviveCompleted() { isDead = false; }
