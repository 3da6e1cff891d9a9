#include "battle/Army.h"

#include <cstdio>
#include <cstdlib>

#include "battle/BattleRules.h"
#include "battle/Floor.h"
#include "core/AudioManager.h"
#include "core/DataTables.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"

namespace {
std::string format(const char* fmt, int a) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}
}  // namespace

std::string Army::picturePrefix() const {
  if (isHero) return isSuper ? "Game/char/00super" : "Game/char/00";
  return format("Game/char/%02d", job + 1);
}

void Army::setValue() {
  game = BattleRules::game();
  setSpeed();
  setAttkPower();
  setHP();
  setAttkRange();
  setAttkCooldown();
  setImg();
  setAnimation();
  isWalking = false;
  isBlocked = false;
  isBorn = false;
}

void Army::setImg() {
  const std::string prefix = picturePrefix();
  bodySprite = ke::Sprite::create(prefix + "_attack_00.png");
  bodySprite->setAnchorPoint({0.5f, 0});
  addChild(bodySprite, Util::LAYER_BG + 5);

  std::string auraFirst, auraFormat;
  int auraFrom = 0, auraTo = -1;
  if (isHero && isSuper) {
    auraFirst = "Game/char/00super_ef_00.png";
    auraFormat = "Game/char/00super_ef_%02d.png";
    auraFrom = 0;
    auraTo = 1;
  } else if (!isHero && job == 8) {
    auraFirst = "Game/char/09_ef_01.png";
    auraFormat = "Game/char/09_ef_%02d.png";
    auraFrom = 1;
    auraTo = 4;
  }
  if (!auraFirst.empty()) {
    auraSprite = ke::Sprite::create(auraFirst);
    auraSprite->setAnchorPoint({0.5f, 0});
    auraSprite->setPosition(bodySprite->position());
    addChild(auraSprite, Util::LAYER_BG);
    auto* frames = ke::FrameAnimation::createWithFormat(auraFormat, auraFrom, auraTo, 0.1f);
    auraSprite->runAction(ke::RepeatForever::create(ke::PlayAnimation::create(frames)));
  }

  const int effectNo = isHero ? 0 : job + 1;
  char effect[64];
  std::snprintf(effect, sizeof effect, "Game/effect/effect_%02d_00.png", effectNo);
  attkEffectSprite = ke::Sprite::create(effect);
  attkEffectSprite->setAnchorPoint({0.5f, 0});
  attkEffectSprite->setPosition(bodySprite->position() + ke::Vec2(-70, -50));
  attkEffectSprite->setVisible(false);
  addChild(attkEffectSprite, Util::LAYER_OBJ);
}

void Army::setAnimation() {
  const std::string prefix = picturePrefix();
  birthAnimation = ke::FrameAnimation::createWithFormat(prefix + "_birth_%02d.png", 1, 6, 0.07f);
  const float walkDelay = speed > 0 ? 0.2f / speed : 0.2f;
  walkAnimation = ke::FrameAnimation::createWithFormat(prefix + "_left_%02d.png", 0, 2, walkDelay);
  attkAnimation = ke::FrameAnimation::createWithFormat(prefix + "_attack_%02d.png", 0, 1, 0.2f);
  const int effectNo = isHero ? 0 : job + 1;
  const int effectFrames = isHero ? 5 : TOTAL_SOLDIER_ATTK_EFFECT_FRAME[job];
  char effect[64];
  std::snprintf(effect, sizeof effect, "Game/effect/effect_%02d_", effectNo);
  attkEffectAnimation =
      ke::FrameAnimation::createWithFormat(std::string(effect) + "%02d.png", 0, effectFrames - 1, 0.05f);
  walkAction = attkBodyAction = attkEffectAction = attkSoundAction = nullptr;
}

void Army::moveToFloor(int n) {
  if (n < 1 || n > static_cast<int>(floors.size())) {
    // There is no floor above the top one: the unit leaves instead of walking into nothing.
    ke::log("Army: no floor %d (tower has %zu), unit leaves", n, floors.size());
    isWalking = false;
    leaveField();
    return;
  }
  floorNo = n;
  setPosition(floors[n - 1]->getArmyBirthPos());
  if (isBorn) {
    walk();
  } else {
    playBirthAnimation();
  }
  isBorn = true;
}

void Army::moveToNextFloor() { moveToFloor(floorNo + 1); }

void Army::playBirthAnimation() {
  bodySprite->runAction(ke::Sequence::create(
      {ke::PlayAnimation::create(birthAnimation), ke::CallFunc::create([this] { walk(); })}));
}

void Army::walk() {
  isWalking = true;
  bodySprite->stopAllActions();
  if (!walkAction) walkAction = ke::RepeatForever::create(ke::PlayAnimation::create(walkAnimation));
  bodySprite->runAction(walkAction.get());
}

void Army::update(float dt) {
  cooldownTimer -= dt;
  if (isDead || !isWalking || isBlocked) return;
  cooldownTimer = 0;

  float e = BattleRules::walkFactor(*game, isHero);
  if (floorNo < game->birthFloor) e += 2.0f;
  setPositionX(positionX() - speed * 350 * dt * e);

  if (positionX() < Util::POINT_CENTER.x - 250) {
    isWalking = false;
    if (!game->towerCleared) {
      moveToNextFloor();
    } else {
      leaveField();
    }
  }
}

void Army::leaveField() {
  if (bodySprite) bodySprite->setVisible(false);
  setVisible(false);
  setScale(0);
}

void Army::attack() {
  isWalking = false;
  cooldownTimer = attkCooldown;
  playAttkAnimation();
}

void Army::playAttkAnimation() {
  const float frame = attkAnimation->delayPerFrame();
  bodySprite->stopAllActions();
  if (!attkBodyAction) {
    attkBodyAction = ke::PlayAnimation::create(attkAnimation);
    attkEffectAction = ke::Sequence::create(
        {ke::DelayTime::create(frame), ke::Show::create(), ke::PlayAnimation::create(attkEffectAnimation),
         ke::Hide::create(), ke::CallFunc::create([this] { attkCompleted(); })});
    attkSoundAction = ke::Sequence::create(
        {ke::DelayTime::create(frame), ke::CallFunc::create([this] { playAttkSound(); })});
  }
  bodySprite->runAction(attkBodyAction.get());
  attkEffectSprite->runAction(attkEffectAction.get());
  runAction(attkSoundAction.get());
}

void Army::playAttkSound() {
  if (!isVisible()) return;
  AudioManager::playEff(isHero ? "sounds/S282-39.mp3" : EFF_SOLDIER_ATTK[job]);
}

void Army::attkCompleted() {
  if (!isDead) {
    walk();
    return;
  }
  if (auraSprite) auraSprite->setVisible(false);
  stopAllActions();
  bodySprite->stopAllActions();
  bodySprite->setPicture(deadPicture());
  bodySprite->runAction(ke::Sequence::create({ke::DelayTime::create(0.2f), ke::FadeOut::create(0.4f)}));
  runAction(ke::Sequence::create({ke::BezierBy::create(0.5f, ke::BezierPath{{30, 30}, {40, 30}, {70, 0}}),
                                  ke::CallFunc::create([this] { setScale(0); })}));
  if (isHero) AudioManager::playEff("sounds/S321-0710.mp3");
}

float Army::getAttkDuration() const {
  if (isHero) return 0.5f;
  return TOTAL_SOLDIER_ATTK_EFFECT_FRAME[job] * 0.1f;
}

TrillionNumber Army::getFinalDamage() const {
  const float chance = BattleRules::criticalChance(*game);
  const long r = lrand48() % 100;
  if (static_cast<float>(r) < chance) return attkPower * BattleRules::criticalFactor(*game);
  return attkPower;
}

void Army::hurt(TrillionNumber damage, bool ignore) {
  if (ignore) return;
  hp -= damage;
  if (hp <= 0L) isDead = true;
}
