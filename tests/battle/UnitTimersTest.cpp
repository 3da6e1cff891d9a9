// A unit plays its animations and its attack on its own timers, stepped by the tower's clock. They
// must show what the engine's actions would show, frame by frame: a twin made of plain sprites runs
// those actions beside the unit (birth then walk, the walk loop, the attack with its effect, the
// aura loop) and the two are compared after every frame, at even and uneven frame lengths.
#include <functional>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/ArmyAnimations.h"
#include "battle/DelayedHit.h"
#include "battle/Hero.h"
#include "battle/Soldier.h"
#include "engine/action/Actions.h"
#include "engine/backend/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {

// The engine-action twin of one unit's sprites.
struct Twin {
  ke::Sprite* body = nullptr;
  ke::Sprite* effect = nullptr;
  ke::Sprite* aura = nullptr;
  ke::RefPtr<ke::FrameAnimation> birth, walk, attack, effectFrames, auraFrames;

  void startWalk() {
    body->stopAllActions();
    body->runAction(ke::RepeatForever::create(ke::PlayAnimation::create(walk)));
  }
  void startBirth() {
    body->runAction(ke::Sequence::create(
        {ke::PlayAnimation::create(birth), ke::CallFunc::create([this] { startWalk(); })}));
  }
  void startAttack() {
    body->stopAllActions();
    body->runAction(ke::PlayAnimation::create(attack));
    effect->runAction(
        ke::Sequence::create({ke::DelayTime::create(attack->delayPerFrame()), ke::Show::create(),
                              ke::PlayAnimation::create(effectFrames), ke::Hide::create(),
                              ke::CallFunc::create([this] { startWalk(); })}));
  }
};

ke::Sprite* addSprite(Tower* tower, const std::string& picture) {
  ke::Sprite* s = ke::Sprite::create(picture);
  tower->addChild(s);
  return s;
}

// The same picture, or the same part of it.
bool samePicture(const ke::Sprite* a, const ke::Sprite* b) {
  const ke::Rect ra = a->textureRect(), rb = b->textureRect();
  return a->texture() == b->texture() && ra.origin.x == rb.origin.x && ra.origin.y == rb.origin.y &&
         ra.size.width == rb.size.width && ra.size.height == rb.size.height;
}

class UnitTimersTest : public BattleTest {
 protected:
  // A twin of `unit`'s kind, built as the unit's pictures are named.
  Twin twinOf(Army& unit) {
    Twin t;
    const std::string prefix = unit.picturePrefix();
    t.body = addSprite(tower, prefix + "_attack_00.png");
    const int effectNo = unit.isHero ? 0 : unit.job + 1;
    const int effectCount = unit.isHero ? 5 : TOTAL_SOLDIER_ATTK_EFFECT_FRAME[unit.job];
    char effect[64];
    std::snprintf(effect, sizeof effect, "Game/effect/effect_%02d_%%02d.png", effectNo);
    char first[64];
    std::snprintf(first, sizeof first, effect, 0);
    t.effect = addSprite(tower, first);
    t.effect->setVisible(false);
    t.birth = ke::FrameAnimation::createWithFormat(prefix + "_birth_%02d.png", 1, 6, 0.07f);
    t.walk = ke::FrameAnimation::createWithFormat(prefix + "_left_%02d.png", 0, 2,
                                                  unit.speed > 0 ? 0.2f / unit.speed : 0.2f);
    t.attack = ke::FrameAnimation::createWithFormat(prefix + "_attack_%02d.png", 0, 1, 0.2f);
    t.effectFrames = ke::FrameAnimation::createWithFormat(effect, 0, effectCount - 1, 0.05f);
    if (unit.isHero && unit.isSuper) {
      t.aura = addSprite(tower, "Game/char/00super_ef_00.png");
      t.auraFrames = ke::FrameAnimation::createWithFormat("Game/char/00super_ef_%02d.png", 0, 1, 0.1f);
    } else if (!unit.isHero && unit.job == 8) {
      t.aura = addSprite(tower, "Game/char/09_ef_01.png");
      t.auraFrames = ke::FrameAnimation::createWithFormat("Game/char/09_ef_%02d.png", 1, 4, 0.1f);
    }
    if (t.aura) t.aura->runAction(ke::RepeatForever::create(ke::PlayAnimation::create(t.auraFrames)));
    return t;
  }

  // Runs `frames` frames of the lengths in `dts` (round and round); the unit attacks after every
  // `walkFrames` frames of walking, twin alike. Fails at the first frame where they part.
  void runSideBySide(Army& unit, Twin& twin, const std::vector<float>& dts, int frames, int walkFrames) {
    unit.moveToFloor(1);  // the birth starts
    twin.startBirth();
    int walked = 0, attacks = 0;
    for (int f = 0; f < frames; ++f) {
      const float dt = dts[static_cast<size_t>(f) % dts.size()];
      ke::context().runner().frame(dt);
      unit.advanceAnimations(dt);
      ASSERT_TRUE(samePicture(unit.bodySprite, twin.body)) << "body, frame " << f;
      ASSERT_TRUE(samePicture(unit.attkEffectSprite, twin.effect)) << "effect, frame " << f;
      ASSERT_EQ(unit.attkEffectSprite->isVisible(), twin.effect->isVisible()) << "effect shown, frame " << f;
      if (twin.aura) {
        ASSERT_TRUE(samePicture(unit.auraSprite, twin.aura)) << "aura, frame " << f;
      }
      walked = unit.isWalking ? walked + 1 : 0;
      if (walked >= walkFrames) {
        unit.attack();
        twin.startAttack();
        walked = 0;
        ++attacks;
      }
    }
    // The run went through whole attacks, not only the birth.
    EXPECT_GE(attacks, 3);
    // The twin's calls point at it: its actions end with it.
    for (ke::Sprite* s : {twin.body, twin.effect, twin.aura}) {
      if (s) s->removeFromParent(true);
    }
  }
};

TEST_F(UnitTimersTest, UnitsShowTheFramesOfTheEngineActionsTheyStandFor) {
  play(0);
  struct Case {
    const char* name;
    bool hero;
    bool super;
    int job;
    float speed;
    std::vector<float> dts;
    int walkFrames;
  } cases[] = {
      {"hero at 60 fps", true, false, 0, 1.0f, {1.0f / 60}, 1},
      // A walk frame of 0.2 / 1.7 s ends between frames; uneven frames, one of them empty.
      {"hero, odd speed, uneven frames", true, false, 0, 1.7f, {0.013f, 0.021f, 1.0f / 60, 0.0f, 0.034f}, 9},
      {"super hero and its aura", true, true, 0, 1.0f, {1.0f / 60}, 25},
      // Steps longer than a frame of every animation: several walk rounds pass in one step.
      {"companion of the longest effect, long steps", false, false, 7, 2.5f, {0.05f, 0.1f, 0.07f}, 2},
      {"companion with an aura, uneven frames", false, false, 8, 1.3f, {0.011f, 0.029f, 0.017f}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game().magicLv[2] = c.super ? 98 : 0;  // a hero is drawn super at 100 % then, else never
    Army* unit = c.hero ? static_cast<Army*>(Hero::create(tower->floors))
                        : static_cast<Army*>(Soldier::create(c.job, tower->floors));
    ASSERT_NE(unit, nullptr);
    ke::RefPtr<Army> keep(unit);
    ASSERT_EQ(unit->isSuper, c.super);
    unit->speed = c.speed;
    unit->setAnimation();
    Twin twin = twinOf(*unit);
    runSideBySide(*unit, twin, c.dts, 900, c.walkFrames);
  }
}

// The damage exchanges due on one frame land in the order the attacks began. A weak, a middling
// and a strong blow against a monster only the strong one can kill (critical hits included): weak
// first, both weak ones are fought back and the strong one kills; strong first, it kills and the
// others find the monster dead.
TEST_F(UnitTimersTest, ExchangesDueTogetherLandInTheOrderTheyWereScheduled) {
  play(0);
  Monster* monster = monsterOf(1);
  ASSERT_NE(monster, nullptr);
  ASSERT_LT(BattleRules::criticalFactor(game()), 1.4f);
  for (bool strongFirst : {false, true}) {
    SCOPED_TRACE(strongFirst ? "strong blow first" : "weak blow first");
    std::vector<ke::RefPtr<Army>> units;
    for (long power : {1L, 1000L, 1000000L}) {
      units.emplace_back(Hero::create(tower->floors));
      units.back()->attkPower = TrillionNumber(power);
    }
    monster->isDead = false;
    monster->maxHP = monster->hp = TrillionNumber(1500L);
    monster->attkPower = TrillionNumber(1L);
    const TrillionNumber fullHp = units[0]->hp;
    std::vector<Army*> order = {units[0].get(), units[1].get(), units[2].get()};
    if (strongFirst) std::swap(order[0], order[2]);
    // Different waits that all end on the same frame, the 10th.
    const float delays[3] = {0.16f, 0.155f, 0.151f};
    for (int i = 0; i < 3; ++i) tower->clock->scheduleHit(order[i], monster, delays[i]);
    step(9);
    EXPECT_EQ(tower->clock->pendingHits(), 3u);
    ASSERT_FALSE(monster->isDead);
    step();
    EXPECT_EQ(tower->clock->pendingHits(), 0u);
    EXPECT_TRUE(monster->isDead);
    EXPECT_EQ(units[0]->hp < fullHp, !strongFirst) << "the weak blow is fought back only if it lands first";
    EXPECT_EQ(units[1]->hp < fullHp, !strongFirst);
    EXPECT_EQ(units[2]->hp, fullHp) << "the killing blow costs nothing";
  }
}

// An exchange lands among the tower's other actions where a waiting action started with its
// attack would: after those started before the attack, before those started after it. Three
// watchers and two blows, started in turn a frame apart, all end on one frame; each watcher notes
// how much the monster has lost when it runs. (What they do matters: a blow and an ad's prize
// draw both take lrand48, so their order decides who gets which number.)
TEST_F(UnitTimersTest, ExchangesLandAmongTheTowersActionsInTheOrderTheyStarted) {
  play(0);
  Monster* monster = monsterOf(1);
  ASSERT_NE(monster, nullptr);
  ASSERT_LT(BattleRules::criticalFactor(game()), 1.4f);
  monster->isDead = false;
  monster->maxHP = monster->hp = TrillionNumber(1000000L);
  monster->attkPower = TrillionNumber(1L);
  const TrillionNumber fullHp = monster->hp;
  ke::RefPtr<Army> weak(Hero::create(tower->floors));
  ke::RefPtr<Army> strong(Hero::create(tower->floors));
  weak->attkPower = TrillionNumber(1L);
  strong->attkPower = TrillionNumber(1000L);

  int frame = 0;
  struct Seen {
    int frame = -1;
    TrillionNumber hp;
  };
  Seen seen[3];
  auto watch = [&](Seen& s, int frames) {
    tower->runAction(ke::Sequence::create(
        {ke::DelayTime::create(static_cast<float>(frames) * kDt), ke::CallFunc::create([&] {
           s.frame = frame;
           s.hp = monster->hp;
         })}));
  };
  auto next = [&] {
    ++frame;
    step();
  };
  // Everything ends on frame 12.
  watch(seen[0], 12);
  next();
  tower->clock->scheduleHit(weak, monster, 11 * kDt);
  watch(seen[1], 11);
  next();
  tower->clock->scheduleHit(strong, monster, 10 * kDt);
  watch(seen[2], 10);
  while (frame < 11) next();
  ASSERT_EQ(monster->hp, fullHp);
  next();
  for (const Seen& s : seen) ASSERT_EQ(s.frame, 12);
  EXPECT_EQ(tower->clock->pendingHits(), 0u);
  EXPECT_EQ(seen[0].hp.toNumString(), fullHp.toNumString()) << "started before both blows: runs before them";
  EXPECT_TRUE(seen[1].hp < fullHp && seen[1].hp > fullHp - TrillionNumber(1000L))
      << "started between the blows: sees the weak one only";
  EXPECT_TRUE(seen[2].hp <= fullHp - TrillionNumber(1000L)) << "started after both: sees both";
}

// An exchange is due on the frame a waiting action of the same length would end on.
TEST_F(UnitTimersTest, ExchangeIsDueWhenAWaitOfTheSameLengthEnds) {
  for (float delay : {0.0f, 1.0f / 60, 0.25f, 0.35f, 0.7f, 0.123f}) {
    for (float dt : {1.0f / 60, 0.013f, 0.1f}) {
      SCOPED_TRACE(testing::Message() << "delay " << delay << ", dt " << dt);
      ke::RefPtr<ke::DelayTime> wait(ke::DelayTime::create(delay));
      wait->start(nullptr);
      DelayedHit hit{nullptr, nullptr, delay, 0.0};
      for (int f = 0; f < 200; ++f) {
        wait->step(dt);
        ASSERT_EQ(hit.step(dt), wait->isDone()) << "frame " << f;
        if (wait->isDone()) break;
      }
      EXPECT_TRUE(wait->isDone());
    }
  }
}

// Units of one kind share one set of animations, made again when the pictures it holds are no
// longer the texture cache's (a new renderer loads them anew).
TEST_F(UnitTimersTest, AnimationsAreSharedByKindAndFollowTheTextureCache) {
  play(0);
  ArmyAnimations* heroes = ArmyAnimations::of(true, false, 0);
  ASSERT_NE(heroes, nullptr);
  EXPECT_EQ(ArmyAnimations::of(true, false, 5), heroes);  // the job does not matter for heroes
  EXPECT_NE(ArmyAnimations::of(true, true, 0), heroes);
  EXPECT_NE(ArmyAnimations::of(false, false, 0), ArmyAnimations::of(false, false, 1));
  EXPECT_EQ(heroes->walk(0.2f), heroes->walk(0.2f));
  EXPECT_NE(heroes->walk(0.2f), heroes->walk(0.1f));
  EXPECT_EQ(heroes->walk(0.1f)->delayPerFrame(), 0.1f);
  ASSERT_EQ(heroes->birth->frameCount(), 6u);
  EXPECT_EQ(heroes->aura, nullptr);
  EXPECT_NE(ArmyAnimations::of(false, false, 8)->aura, nullptr);

  ke::RefPtr<ArmyAnimations> old(heroes);
  ke::context().textures().clear();
  ArmyAnimations* fresh = ArmyAnimations::of(true, false, 0);
  ASSERT_NE(fresh, old.get());
  const ke::AnimationFrame& frame = fresh->birth->frames().front();
  EXPECT_EQ(ke::context().textures().find(frame.path), frame.texture.get());
}

}  // namespace
