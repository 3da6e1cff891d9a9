#pragma once
// A fighter of the tower: a hero the player summons or a companion of one of nine jobs. It is
// born at a floor's right-hand door, walks left, stops in front of the floor's monster and
// attacks it, walks on once the monster is dead and at the left end is moved to the floor above.
// At zero hit points it hops backwards and shrinks to nothing; the tower then removes it.
//
// A unit plays its own frame animations (birth, walk loop, attack, attack effect, aura loop) and
// its attack timeline (the effect shown after one attack frame, the sound, attkCompleted) on
// plain timers that the tower's clock advances once a frame, where the engine steps actions, and
// with the engine's arithmetic: they show the same frames on the same frames as the actions
// they stand for. Only the rare death hop and fade are engine actions.
#include <cstdint>
#include <string>
#include <vector>

#include "base/TrillionNumber.h"
#include "battle/ArmyAnimations.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class Floor;
class Game;

class Army : public ke::Node {
 public:
  // What the tower and the unit's own timers read every frame comes first, packed into two cache
  // lines right after the node's own fields; the pointers after it and the two big numbers last.
  bool isHero = false;
  bool isSuper = false;
  bool isDead = false;
  bool isBorn = false;
  bool isWalking = false;
  bool isBlocked = false;
  int job = 0;
  int floorNo = 1;
  float attkRange = 0;
  float speed = 1;
  float attkCooldown = 1;
  float cooldownTimer = 0;

 private:
  // The timers of the unit's animations; each mirrors the engine action it stands for.
  enum class BodyPlay : uint8_t { None, Birth, Walk, Attack };
  BodyPlay bodyPlay_ = BodyPlay::None;
  uint8_t effectPart_ = 5;  // the running part of the attack effect; kEffectParts (5) when idle
  bool effectPartStarted_ = false;
  bool soundPending_ = false;
  int8_t bodyShown_ = -1;
  int8_t effectShown_ = -1;
  int8_t auraShown_ = -1;
  bool auraPlaying_ = false;
  // Time run by each timer, and the time below which it has nothing to change (a step only adds
  // up time until then).
  double bodyElapsed_ = 0;
  double bodyBound_ = 0;
  double effectElapsed_ = 0;
  double effectBound_ = 0;
  double soundElapsed_ = 0;
  double soundBound_ = 0;
  float walkDuration_ = 0;
  double auraElapsed_ = 0;
  double auraBound_ = 0;
  ke::RefPtr<ArmyAnimations> animations_;

 public:
  Game* game = nullptr;
  ke::Sprite* bodySprite = nullptr;
  ke::Sprite* auraSprite = nullptr;
  ke::Sprite* attkEffectSprite = nullptr;
  // Shared by every unit of the same kind (and, for the walk, the same speed).
  ke::RefPtr<ke::FrameAnimation> birthAnimation;
  ke::RefPtr<ke::FrameAnimation> walkAnimation;
  ke::RefPtr<ke::FrameAnimation> attkAnimation;
  ke::RefPtr<ke::FrameAnimation> attkEffectAnimation;
  TrillionNumber attkPower;
  TrillionNumber hp;
  std::vector<Floor*> floors;  // the tower's floors, floor 1 first; not owned

  virtual void setSpeed() {}
  virtual void setAttkPower() {}
  virtual void setHP() {}
  virtual void setAttkRange() {}
  virtual void setAttkCooldown() {}

  void setValue();
  void setImg();
  void setAnimation();

  void moveToFloor(int n);
  void moveToNextFloor();
  void playBirthAnimation();
  void walk();
  void update(float dt) override;
  void attack();
  void playAttkAnimation();
  void playAttkSound();
  void attkCompleted();

  float getAttkDuration() const;
  TrillionNumber getFinalDamage() const;
  void hurt(TrillionNumber damage, bool ignore);

  // Advances the unit's animations and attack timeline by one frame of dt; the tower's clock
  // calls it where the engine steps its actions. A timer started now first moves on the next call.
  void advanceAnimations(float dt);

  // Start of every picture name of this unit: "Game/char/00", "Game/char/00super", "Game/char/03".
  std::string picturePrefix() const;
  // The picture shown after death.
  std::string deadPicture() const { return picturePrefix() + "_dead.png"; }

 protected:
  // Takes the unit out of play: hidden and scaled to zero, so the tower removes it.
  void leaveField();

 private:
  static constexpr uint8_t kEffectParts = 5;  // wait one attack frame, show, play, hide, attkCompleted
  // The body's timer starts `play` from its first frame, in place of what it was playing.
  void startBody(BodyPlay play);
  // The exact steps, at the time each timer has run.
  void advanceBody();
  void advanceEffect();
  void advanceSound();
  void advanceAura();
  // Applies part `part` of the attack effect at its fraction t (1: the part ends).
  void applyEffectPart(uint8_t part, float t);
};
