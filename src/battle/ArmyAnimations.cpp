/*
 * Builds the frame animations each kind of unit shares and hands them out from a cache held by the
 * engine context. A request is mapped to the kind's slot, and a set is built there if the slot is
 * empty or its pictures have been replaced in the texture cache. Walk loops are added to a set on
 * demand, one per frame delay.
 */
#include "battle/ArmyAnimations.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/DataTables.h"
#include "engine/backend/TextureCache.h"
#include "engine/base/EngineContext.h"

namespace {

// Hero, super hero, then the nine jobs.
constexpr int kKinds = 2 + JOB_COUNT;

struct ArmyAnimationCache {
  ke::RefPtr<ArmyAnimations> kinds[kKinds];
};

// The two hero kinds take slots 0 and 1, so job 0 lands in slot 2 and job 8 in slot 10.
int kindIndex(bool isHero, bool isSuper, int job) {
  if (isHero) return isSuper ? 1 : 0;
  return 2 + std::clamp(job, 0, JOB_COUNT - 1);
}

std::string prefixOf(bool isHero, bool isSuper, int job) {
  if (isHero) return isSuper ? "Game/char/00super" : "Game/char/00";
  char buf[32];
  std::snprintf(buf, sizeof buf, "Game/char/%02d", job + 1);
  return buf;
}

}  // namespace

ArmyAnimations::ArmyAnimations(bool isHero, bool isSuper, int job) : prefix_(prefixOf(isHero, isSuper, job)) {
  birth = ke::FrameAnimation::createWithFormat(prefix_ + "_birth_%02d.png", 1, 6, 0.07f);
  attack = ke::FrameAnimation::createWithFormat(prefix_ + "_attack_%02d.png", 0, 1, 0.2f);
  const int effectNo = isHero ? 0 : job + 1;
  const int effectFrames = isHero ? 5 : TOTAL_SOLDIER_ATTK_EFFECT_FRAME[job];
  char effectFormat[64];
  // The doubled percent sign survives this pass as the frame placeholder: job 2 gives
  // "Game/effect/effect_03_%02d.png".
  std::snprintf(effectFormat, sizeof effectFormat, "Game/effect/effect_%02d_%%02d.png", effectNo);
  effect = ke::FrameAnimation::createWithFormat(effectFormat, 0, effectFrames - 1, 0.05f);
  if (isHero && isSuper) {
    aura = ke::FrameAnimation::createWithFormat("Game/char/00super_ef_%02d.png", 0, 1, 0.1f);
  } else if (!isHero && job == 8) {
    aura = ke::FrameAnimation::createWithFormat("Game/char/09_ef_%02d.png", 1, 4, 0.1f);
  }
}

ArmyAnimations* ArmyAnimations::of(bool isHero, bool isSuper, int job) {
  ke::RefPtr<ArmyAnimations>& slot =
      ke::EngineContext::current().object<ArmyAnimationCache>().kinds[kindIndex(isHero, isSuper, job)];
  // Replacing a stale set only drops the slot's reference, so a unit holding its own RefPtr keeps
  // the old set alive.
  if (!slot || !slot->current()) {
    auto* made = new (std::nothrow) ArmyAnimations(isHero, isSuper, job);
    if (!made) return nullptr;
    slot = made;
    made->release();  // the slot holds the only reference
  }
  return slot.get();
}

ke::FrameAnimation* ArmyAnimations::walk(float delayPerFrame) {
  for (const auto& w : walks_) {
    // Exact float comparison: a delay differing in the last bit gets its own loop, and loops stay
    // until the set goes.
    if (w->delayPerFrame() == delayPerFrame) return w.get();
  }
  walks_.emplace_back(ke::FrameAnimation::createWithFormat(prefix_ + "_left_%02d.png", 0, 2, delayPerFrame));
  return walks_.back().get();
}

bool ArmyAnimations::current() const {
  // The cache drops every picture at once, so one of them tells.
  for (const ke::FrameAnimation* a : {birth.get(), attack.get(), effect.get()}) {
    if (!a || a->frames().empty()) continue;
    const ke::AnimationFrame& f = a->frames().front();
    return ke::EngineContext::current().textures().find(f.path) == f.texture.get();
  }
  return true;
}
