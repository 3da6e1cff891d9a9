#pragma once
// The frame animations of one kind of unit (the hero, the super hero or one companion job), made
// once and shared by every unit of that kind instead of being built for each unit at its birth.
// The sets belong to the engine context and go with it; a set whose pictures are no longer those
// of the context's texture cache (the renderer changed, and pictures belong to the renderer that
// made them) is made again.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameAnimation.h"

class ArmyAnimations : public ke::Ref {
 public:
  // The set of a kind; job is ignored for heroes.
  static ArmyAnimations* of(bool isHero, bool isSuper, int job);

  // The walk loop shown at `delayPerFrame` (it follows the unit's speed): one per delay in use.
  ke::FrameAnimation* walk(float delayPerFrame);

  ke::RefPtr<ke::FrameAnimation> birth;
  ke::RefPtr<ke::FrameAnimation> attack;
  ke::RefPtr<ke::FrameAnimation> effect;
  ke::RefPtr<ke::FrameAnimation> aura;  // the super hero's and job 8's looping effect, else null

 private:
  ArmyAnimations(bool isHero, bool isSuper, int job);
  // True while the pictures are still the texture cache's own.
  bool current() const;

  std::string prefix_;
  std::vector<ke::RefPtr<ke::FrameAnimation>> walks_;
};
