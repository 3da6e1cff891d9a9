#pragma once
// A fighter of the tower: a hero the player summons or a companion of one of nine jobs. It is
// born at a floor's right-hand door, walks left, stops in front of the floor's monster and
// attacks it, walks on once the monster is dead and at the left end is moved to the floor above.
// At zero hit points it hops backwards and shrinks to nothing; the tower then removes it.
#include <string>
#include <vector>

#include "core/TrillionNumber.h"
#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class Floor;
class Game;

class Army : public ke::Node {
 public:
  bool isHero = false;
  bool isSuper = false;
  int job = 0;
  bool isDead = false;
  int floorNo = 1;
  bool isBorn = false;
  bool isWalking = false;
  bool isBlocked = false;
  TrillionNumber attkPower;
  TrillionNumber hp;
  float attkRange = 0;
  float speed = 1;
  float attkCooldown = 1;
  float cooldownTimer = 0;
  std::vector<Floor*> floors;  // the tower's floors, floor 1 first; not owned
  Game* game = nullptr;
  ke::Sprite* bodySprite = nullptr;
  ke::Sprite* auraSprite = nullptr;
  ke::Sprite* attkEffectSprite = nullptr;
  ke::RefPtr<ke::FrameAnimation> birthAnimation;
  ke::RefPtr<ke::FrameAnimation> walkAnimation;
  ke::RefPtr<ke::FrameAnimation> attkAnimation;
  ke::RefPtr<ke::FrameAnimation> attkEffectAnimation;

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

  // Start of every picture name of this unit: "Game/char/00", "Game/char/00super", "Game/char/03".
  std::string picturePrefix() const;
  // The picture shown after death.
  std::string deadPicture() const { return picturePrefix() + "_dead.png"; }

 protected:
  // Takes the unit out of play: hidden and scaled to zero, so the tower removes it.
  void leaveField();

 private:
  // The walking loop and the three actions of an attack, made once and run again every time (the
  // body's actions are stopped first, and an attack starts only once the previous one has ended;
  // one still running would be copied); setAnimation drops them.
  ke::RefPtr<ke::Action> walkAction;
  ke::RefPtr<ke::Action> attkBodyAction;
  ke::RefPtr<ke::Action> attkEffectAction;
  ke::RefPtr<ke::Action> attkSoundAction;
};
