#pragma once
// The monster of one floor. Its hit points, attack and coin drop follow the floor number; it
// takes hits with a shake, dies, and three seconds later comes back with full hit points and a
// new picture, healing slowly while wounded. Golden monsters drop three times the coins. The
// boss of the last floor never dies from hits: it keeps one hit point, counts as beaten and is
// finished by the player's tap.
#include <string>

#include "base/TrillionNumber.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ProgressBar.h"

class Game;

class Monster : public ke::Node {
 public:
  static Monster* create(int floorNo, int slot, int towerIndex);
  bool setup(int floorNo, int slot, int towerIndex);

  void setImg(int floorNo);
  void setHP(int globalFloor);
  void setAttkPower(int globalFloor);
  void setCoinDrop(int globalFloor);

  TrillionNumber getFinalDamage() const;
  TrillionNumber getCoinDrop() const;
  void hurt(TrillionNumber damage);

  void playDieAnimation();
  void playDieSound();
  void revive();
  void playReviveAnimation();
  void reviveCompleted();

  // The floor drives the monster with its visibility; the node's own per-frame update stays.
  // A monster at full health that nobody hits does nothing here: its gauge and its healing are
  // looked at again only once its hit points change.
  using ke::Node::update;
  void update(float dt, bool isOnScreen);
  // Whoever writes hp or maxHP directly calls this afterwards, so that the gauge and the
  // healing see the new values.
  void hitPointsChanged();

  // Picture of kind `imageNo` from tower folder `folder`; frame -1 is the still picture.
  static std::string picturePath(int folder, int imageNo, int frame = -1);
  // The tower folder a picture is taken from: towers 3 and 4 reuse the first three.
  int drawFolder() const;

  bool isGolden = false;
  bool isBoss = false;
  bool isDead = false;
  bool isBeaten = false;
  ke::Sprite* bodySprite = nullptr;
  TrillionNumber attkPower;
  int bodyOffsetX = 0;
  Game* game = nullptr;
  bool isImageReady = false;
  int imageNo = 0;
  int floorNo = 1;
  TrillionNumber maxHP;
  TrillionNumber hp;
  TrillionNumber coinDrop;
  ke::Sprite* reviveSprite = nullptr;
  ke::RefPtr<ke::FrameAnimation> reviveAnimation;
  ke::Sprite* hpGaugeFrame = nullptr;
  ke::ProgressBar* hpGauge = nullptr;
  ke::RefPtr<ke::TintBy> dieTint;
  ke::RefPtr<ke::Sequence> hurtShake;  // the shake of a hit, made once
  float reviveTimer = 0;
  float regenTimer = 0;
  int towerIndex = 0;

 private:
  int pictureFolder_ = 0;   // folder of the picture of the current life
  bool wounded_ = false;    // hp < maxHP, as of the last change of either
  bool gaugeStale_ = true;  // the gauge has not shown the current hit points yet
};
