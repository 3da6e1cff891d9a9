#include "battle/Army.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/DataTables.h"
#include "battle/ArmyAnimations.h"
#include "battle/BattleRules.h"
#include "battle/Floor.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"

namespace {

// As the engine's actions: sums of fixed float steps land a hair short of round lengths.
constexpr double kEndTolerance = 1e-6;

std::string format(const char* fmt, int a) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}

// The exact step of a timed play at `elapsed`: true at its end; t is the fraction reached (1 at
// the end).
bool stepInterval(double elapsed, float duration, float& t) {
  const double d = duration;
  if (d <= 0 || elapsed >= d - kEndTolerance) {
    t = 1.0f;
    return true;
  }
  t = static_cast<float>(elapsed / d);
  return false;
}

// Shows the frame of `animation` at fraction t on `sprite`: frame i of n from i/n of the play on
// (with a hair of slack for boundaries reached by summed float steps), the last one at the end.
void showFrame(ke::Sprite* sprite, const ke::FrameAnimation& animation, int8_t& shown, float t) {
  const int n = static_cast<int>(animation.frameCount());
  if (n == 0) return;
  const int index = std::clamp(static_cast<int>(t * static_cast<float>(n) + 1e-4f), 0, n - 1);
  if (index == shown) return;
  shown = static_cast<int8_t>(index);
  const ke::AnimationFrame& frame = animation.frames()[static_cast<size_t>(index)];
  sprite->setTexture(frame.texture.get(), frame.texels);
}

// The time run below which a play can neither show another frame nor end, so that its steps until
// then only add up time. The play shows `shown` of `frames` frames between `begin` and
// `begin + length` and ends at `end`. The bound is taken early by far more than the float
// roundings of the exact step, so that step always runs on the frame where something changes;
// with nothing shown yet it runs at once.
double changeBound(double begin, double length, int frames, int shown, double end) {
  if (shown < 0) return 0;
  double limit = end - kEndTolerance;
  if (shown + 1 < frames && length > 0) {
    limit = std::min(limit, begin + length * ((shown + 1) - 1e-4) / frames);
  }
  return limit - (std::fabs(limit) * 1e-4 + 1e-5);
}

// The exact step of an endlessly looping play of `duration` seconds at `elapsed`; returns the
// change bound of the round it is in.
double stepLoop(double& elapsed, int8_t& shown, float duration, ke::Sprite* sprite,
                const ke::FrameAnimation& animation) {
  constexpr int kMaxRunsPerStep = 10000;  // a huge dt does not spin a short loop for ages
  const double d = duration;
  if (d <= 0) {
    showFrame(sprite, animation, shown, 1.0f);
    shown = -1;
    return 0;
  }
  int runs = 0;
  while (elapsed >= d - kEndTolerance) {
    showFrame(sprite, animation, shown, 1.0f);
    elapsed = std::max(0.0, elapsed - d);
    shown = -1;  // each round starts afresh
    if (++runs >= kMaxRunsPerStep) {
      elapsed = std::fmod(elapsed, d);
      break;
    }
  }
  showFrame(sprite, animation, shown, static_cast<float>(elapsed / d));
  return changeBound(0, d, static_cast<int>(animation.frameCount()), shown, d);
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
  animations_ = ArmyAnimations::of(isHero, isSuper, job);
  const std::string prefix = picturePrefix();
  bodySprite = ke::Sprite::create(prefix + "_attack_00.png");
  bodySprite->setAnchorPoint({0.5f, 0});
  addChild(bodySprite, Util::LAYER_BG + 5);

  const char* auraFirst = nullptr;
  if (isHero && isSuper) {
    auraFirst = "Game/char/00super_ef_00.png";
  } else if (!isHero && job == 8) {
    auraFirst = "Game/char/09_ef_01.png";
  }
  if (auraFirst) {
    auraSprite = ke::Sprite::create(auraFirst);
    auraSprite->setAnchorPoint({0.5f, 0});
    auraSprite->setPosition(bodySprite->position());
    addChild(auraSprite, Util::LAYER_BG);
    // Loops for the unit's whole life, from the next frame on.
    auraPlaying_ = animations_ && animations_->aura;
    auraElapsed_ = 0;
    auraBound_ = 0;
    auraShown_ = -1;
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
  if (!animations_) animations_ = ArmyAnimations::of(isHero, isSuper, job);
  if (!animations_) return;
  birthAnimation = animations_->birth;
  attkAnimation = animations_->attack;
  attkEffectAnimation = animations_->effect;
  const float walkDelay = speed > 0 ? 0.2f / speed : 0.2f;
  walkAnimation = animations_->walk(walkDelay);
  walkDuration_ = walkAnimation ? walkAnimation->duration() : 0.0f;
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
  if (!birthAnimation) return;
  // The birth frames once, then walk().
  startBody(BodyPlay::Birth);
}

void Army::walk() {
  isWalking = true;
  // The walk loop takes the body's place, whatever it was playing.
  startBody(walkAnimation ? BodyPlay::Walk : BodyPlay::None);
}

void Army::update(float dt) {
  cooldownTimer -= dt;
  if (isDead || !isWalking || isBlocked) return;
  cooldownTimer = 0;

  float e = BattleRules::walkFactor(*game, isHero);
  if (floorNo < game->birthFloor) e += 2.0f;
  setPositionX(positionX() - speed * 350 * dt * e);

  if (positionX() < Util::POINT_CENTER().x - 250) {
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
  if (!attkAnimation || !attkEffectAnimation) return;
  // The body plays the attack frames once; after one attack frame the effect sprite is shown,
  // plays the effect frames and is hidden, and attkCompleted follows; the sound comes with the
  // effect.
  startBody(BodyPlay::Attack);
  effectPart_ = 0;
  effectPartStarted_ = false;
  effectElapsed_ = 0;
  effectBound_ = 0;
  soundPending_ = true;
  soundElapsed_ = 0;
  soundBound_ = changeBound(0, 0, 0, 0, attkAnimation->delayPerFrame());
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
  soundPending_ = false;
  bodyPlay_ = BodyPlay::None;
  bodySprite->stopAllActions();
  bodySprite->setPicture(deadPicture());
  bodySprite->runAction(ke::Sequence::create({ke::DelayTime::create(0.2f), ke::FadeOut::create(0.4f)}));
  runAction(ke::Sequence::create({ke::BezierBy::create(0.5f, ke::BezierPath{{30, 30}, {40, 30}, {70, 0}}),
                                  ke::CallFunc::create([this] { setScale(0); })}));
  if (isHero) AudioManager::playEff("sounds/S321-0710.mp3");
}

// --- the unit's timers ---
//
// Each timer is stepped as the engine steps the action it stands for: elapsed time summed in
// double from float steps, an end reached within a microsecond, a sequence's parts ended at their
// summed float lengths, frame i of n shown from i/n of a play. Changing any of it changes which
// frame a picture or a hit falls on.

void Army::startBody(BodyPlay play) {
  bodyPlay_ = play;
  bodyElapsed_ = 0;
  bodyBound_ = 0;
  bodyShown_ = -1;
}

void Army::advanceAnimations(float dt) {
  const double step = std::max(0.0f, dt);
  if (bodyPlay_ != BodyPlay::None) {
    bodyElapsed_ += step;
    if (bodyElapsed_ >= bodyBound_) advanceBody();
  }
  if (effectPart_ < kEffectParts) {
    effectElapsed_ += step;
    if (effectElapsed_ >= effectBound_) advanceEffect();
  }
  if (soundPending_) {
    soundElapsed_ += step;
    if (soundElapsed_ >= soundBound_) advanceSound();
  }
  if (auraPlaying_) {
    auraElapsed_ += step;
    if (auraElapsed_ >= auraBound_) advanceAura();
  }
}

void Army::advanceBody() {
  float t = 0;
  switch (bodyPlay_) {
    case BodyPlay::Birth: {
      // The birth frames, then walk() at the same moment.
      const float total = birthAnimation->duration();
      stepInterval(bodyElapsed_, total, t);
      const double now = static_cast<double>(t) * total;
      if (t >= 1.0f || now >= total - kEndTolerance) {
        showFrame(bodySprite, *birthAnimation, bodyShown_, 1.0f);
        bodyPlay_ = BodyPlay::None;
        walk();
        return;
      }
      showFrame(bodySprite, *birthAnimation, bodyShown_,
                static_cast<float>(std::clamp(now / total, 0.0, 1.0)));
      bodyBound_ = changeBound(0, total, static_cast<int>(birthAnimation->frameCount()), bodyShown_, total);
      return;
    }
    case BodyPlay::Walk:
      bodyBound_ = stepLoop(bodyElapsed_, bodyShown_, walkDuration_, bodySprite, *walkAnimation);
      return;
    case BodyPlay::Attack: {
      const float total = attkAnimation->duration();
      const bool done = stepInterval(bodyElapsed_, total, t);
      showFrame(bodySprite, *attkAnimation, bodyShown_, t);
      if (done) bodyPlay_ = BodyPlay::None;  // the last attack frame stays
      bodyBound_ = changeBound(0, total, static_cast<int>(attkAnimation->frameCount()), bodyShown_, total);
      return;
    }
    case BodyPlay::None:
      return;
  }
}

void Army::advanceEffect() {
  // Wait one attack frame, show, play the effect, hide, attkCompleted: the lengths as a sequence
  // sums them.
  const float wait = attkAnimation->delayPerFrame();
  const float played = wait + attkEffectAnimation->duration();
  const float ends[kEffectParts] = {wait, wait, played, played, played};
  float t = 0;
  const bool done = stepInterval(effectElapsed_, played, t);
  const double now = static_cast<double>(t) * played;
  while (effectPart_ < kEffectParts) {
    const uint8_t part = effectPart_;
    const double begin = part == 0 ? 0.0 : ends[part - 1];
    const double end = ends[part];
    if (!effectPartStarted_) {
      effectPartStarted_ = true;
      if (part == 2) effectShown_ = -1;
    }
    if (t >= 1.0f || now >= end - kEndTolerance) {
      applyEffectPart(part, 1.0f);
      effectPartStarted_ = false;
      ++effectPart_;
      continue;
    }
    const double length = end - begin;
    applyEffectPart(part,
                    length > 0 ? static_cast<float>(std::clamp((now - begin) / length, 0.0, 1.0)) : 1.0f);
    break;
  }
  if (done) effectPart_ = kEffectParts;
  if (effectPart_ == 0) {
    effectBound_ = changeBound(0, 0, 0, 0, wait);
  } else if (effectPart_ == 2) {
    effectBound_ = changeBound(wait, played - static_cast<double>(wait),
                               static_cast<int>(attkEffectAnimation->frameCount()), effectShown_, played);
  } else {
    effectBound_ = 0;
  }
}

void Army::applyEffectPart(uint8_t part, float t) {
  switch (part) {
    case 1:
      if (t >= 1.0f) attkEffectSprite->setVisible(true);
      return;
    case 2:
      showFrame(attkEffectSprite, *attkEffectAnimation, effectShown_, t);
      return;
    case 3:
      if (t >= 1.0f) attkEffectSprite->setVisible(false);
      return;
    case 4:
      if (t >= 1.0f) attkCompleted();
      return;
    default:
      return;
  }
}

void Army::advanceSound() {
  // One attack frame, then the sound.
  const float wait = attkAnimation->delayPerFrame();
  float t = 0;
  stepInterval(soundElapsed_, wait, t);
  if (t >= 1.0f || static_cast<double>(t) * wait >= wait - kEndTolerance) {
    soundPending_ = false;
    playAttkSound();
  }
}

void Army::advanceAura() {
  auraBound_ =
      stepLoop(auraElapsed_, auraShown_, animations_->aura->duration(), auraSprite, *animations_->aura);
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
