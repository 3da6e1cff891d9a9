/*
 * Plays a fixed story as a chain of steps in which each step starts the next from a timed action.
 * init() builds the nodes up front, mostly transparent, hidden or off screen, and nothing moves
 * until onEnterTransitionFinished() starts the hero's walk. The two talk steps, storyAtBg1() and
 * storyAtBg3(), call themselves again through a tagged timer, and a tap stops that timer and makes
 * the same call early. Their index and finished flags decide when a tap counts. moveToTower() ends
 * the chain by saving the progress and replacing the scene.
 */
#include "scenes/OpeningScene.h"

#include "base/DataTables.h"
#include "core/AppDelegate.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "persistence/DataManager.h"
#include "scenes/SelectScene.h"
#include "scenes/TowerLook.h"
#include "ui/GameScene.h"
#include "widgets/CustomLabel.h"

namespace {

const char* const kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
const ke::Color3B kYellow{255, 255, 0};
// The line at which the hero finally shouts: big letters, the angry face, its own music.
constexpr int kShoutLine = 5;

// The returned action never ends by itself, so the walking steps stop all of the hero's actions
// before they start another animation.
ke::Action* forever(ke::FrameAnimation* animation) {
  return ke::RepeatForever::create(ke::PlayAnimation::create(animation));
}

CustomLabel* makeLabel(int size, float spacing) {
  CustomLabel* label = CustomLabel::create("", kFont, size, spacing);
  label->setColor(ke::Color3B::white());
  label->setSecondaryColor(kYellow, false);
  return label;
}

}  // namespace

ke::Scene* OpeningScene::scene() {
  ke::Scene* scene = ke::Scene::create();
  if (!scene) return nullptr;
  OpeningScene* layer = create();
  if (!layer) return nullptr;
  scene->addChild(layer);
  return scene;
}

OpeningScene* OpeningScene::create() { return ke::createNode<OpeningScene>(); }

bool OpeningScene::init() {
  if (!ke::Layer::init()) return false;
  AppDelegate* app = AppDelegate::getInstance();
  game = app ? app->game : nullptr;
  // Giving up here lets moveToTower() use game later without a check.
  if (!game) return false;
  setup();
  touchListener = ke::TouchListener::create();
  touchListener->setSwallowTouches(false);
  touchListener->onBegan = [this](const ke::Touch& touch) { return onTouchBegan(touch); };
  addTouchListener(touchListener.get());
  game->fromLaunch = false;
  return true;
}

void OpeningScene::setup() {
  const ke::Vec2 c = Util::POINT_CENTER();
  const ke::Vec2 s = Util::POINT_SCREEN();

  bg1 = ke::Sprite::create("Opening/bg_op_01.png");
  bg1->setPosition(c);
  bg1->setOpacity(0);
  addChild(bg1, Util::LAYER_BG);

  skyBg = ke::Sprite::create("Opening/bg_op_02.png");
  // Fits the width to 768, so a picture 640 wide is scaled by 1.2; the test avoids dividing by
  // zero when the picture has no width.
  if (skyBg->contentSize().width > 0) skyBg->setScale(768.0f / skyBg->contentSize().width);
  skyBg->setAnchorPoint({0.5f, 0});
  // The bottom edge starts at the top of the screen, so the sky waits just out of view until the
  // jump.
  skyBg->setPosition(c.x, s.y);
  addChild(skyBg, Util::LAYER_BG + 5);

  hero = ke::Sprite::create("Game/char/00_front_00.png");
  hero->setPosition(c.x - 20, c.y - 40);
  hero->setOpacity(0);
  addChild(hero, Util::LAYER_OBJ);

  frontAnimation = ke::FrameAnimation::createWithFormat("Game/char/00_front_%02d.png", 0, 2, 0.3f);
  leftAnimation = ke::FrameAnimation::createWithFormat("Game/char/00_left_%02d.png", 0, 2, 0.2f);
  backAnimation = ke::FrameAnimation::createWithFormat("Game/char/00_back_%02d.png", 0, 2, 0.2f);
  hero->runAction(forever(frontAnimation.get()));

  talkBubble = ke::Sprite::create("Opening/bg_hero_tal.png");
  // Placed from the hero's position before his walk: the bubble sits at c.y - 15 while he later
  // stops at c.y - 140, which leaves it 125 above him.
  talkBubble->setPosition(hero->position() + ke::Vec2(20, 25));
  talkBubble->setVisible(false);
  addChild(talkBubble, Util::LAYER_UI);

  // One round lasts 0.15 seconds and ends where it began, so repeating it doesn't shift the hero.
  // It is kept in a member because it is built here but first run in jumpToBg3().
  jiggleAction = ke::Sequence::create(ke::MoveBy::create(0, {0, 5}), ke::DelayTime::create(0.075f),
                                      ke::MoveBy::create(0, {0, -5}), ke::DelayTime::create(0.075f));

  heroTalkLabel = makeLabel(21, 15);
  heroTalkLabel->setAlignment(1, false);
  heroTalkLabel->setAnchorPoint({0.5f, 0.5f}, true);
  heroTalkLabel->setPosition(talkBubble->position() + ke::Vec2(0, 10));
  heroTalkLabel->setVisible(false);
  addChild(heroTalkLabel, Util::LAYER_UI + 10);

  whiteFlash = ke::Sprite::create("Opening/white.png");
  whiteFlash->setPosition(c);
  whiteFlash->setScale(s.x, s.y);
  whiteFlash->setOpacity(0);
  // Drawn above the sky and the map, which both use LAYER_BG + 5, so the flash can hide the change
  // between them.
  addChild(whiteFlash, Util::LAYER_BG + 10);

  setupMap();
  setupLabels();
}

void OpeningScene::setupMap() {
  const ke::Vec2 c = Util::POINT_CENTER();
  mapNode = ke::Node::create();
  mapNode->setVisible(false);
  addChild(mapNode, Util::LAYER_BG + 5);
  ke::Sprite* map = ke::Sprite::create("Select/bg_select.png");
  map->setAnchorPoint({0.5f, 0});
  map->setPosition(c.x, 0);
  mapNode->addChild(map, Util::LAYER_BG);
  // Positions and tints come from the same helpers for each index, so this map needs no layout of
  // its own.
  for (int i = 0; i < SelectScene::kTowerCount; ++i) {
    ke::Sprite* tower = ke::Sprite::create("Select/tower.png");
    tower->setAnchorPoint({0.5f, 0});
    tower->setPosition(SelectScene::towerPosition(i));
    tower->setColor(TowerLook::tint(i));
    mapNode->addChild(tower);
  }
}

// Needs bg1 to exist already, because the narrator's text is placed relative to it.
void OpeningScene::setupLabels() {
  const ke::Vec2 c = Util::POINT_CENTER();
  skyDialogFrame = ke::Sprite::create("Clear/bg_god_talk.png");
  skyDialogFrame->setAnchorPoint({0.5f, 0});
  skyDialogFrame->setPosition(c.x, -skyDialogFrame->contentSize().height);
  addChild(skyDialogFrame, Util::LAYER_OBJ + 20);

  narratorLabel = makeLabel(25, 25);
  narratorLabel->setAlignment(1, false);
  narratorLabel->setAnchorPoint({0.5f, 1}, true);
  narratorLabel->setPosition(bg1->position() + ke::Vec2(0, 350));
  narratorLabel->setVisible(false);
  addChild(narratorLabel, Util::LAYER_UI);

  skyTalkLabel = makeLabel(21, 12);
  skyTalkLabel->setPosition(c.x, 135);
  addChild(skyTalkLabel, Util::LAYER_UI + 10);
}

void OpeningScene::onEnterTransitionFinished() {
  ke::Layer::onEnterTransitionFinished();
  bg1->runAction(ke::FadeIn::create(1.5f));
  hero->runAction(ke::FadeIn::create(1.2f));
  // Runs beside the fade and the animation begun in setup(). The walk takes 2 seconds and the fade
  // 1.2, so the hero is fully visible before heroStopWalking() stops his actions.
  hero->runAction(ke::Sequence::create(ke::MoveBy::create(2.0f, {0, -100}),
                                       ke::CallFunc::create([this] { heroStopWalking(); })));
  AudioManager::playBGM("sounds/SC-6240.mp3");
}

void OpeningScene::onExitTransitionStarted() {
  ke::Layer::onExitTransitionStarted();
  if (AudioManager::loadSoundSettings()) AudioManager::playEff("sounds/S282-18.mp3");
}

// The action runs on the layer, not on the hero, so hero->stopAllActions() doesn't cancel the step
// that is waiting.
void OpeningScene::after(float seconds, void (OpeningScene::*next)()) {
  runAction(ke::Sequence::create(ke::DelayTime::create(seconds),
                                 ke::CallFunc::create([this, next] { (this->*next)(); })));
}

void OpeningScene::afterTalk(float seconds, void (OpeningScene::*next)()) {
  ke::Action* timer = ke::Sequence::create(ke::DelayTime::create(seconds),
                                           ke::CallFunc::create([this, next] { (this->*next)(); }));
  // The tag lets onTouchBegan() stop this timer alone and leave the untagged ones from after()
  // running.
  timer->setTag(kTalkTimerTag);
  runAction(timer);
}

void OpeningScene::heroStopWalking() {
  hero->stopAllActions();
  hero->setPicture("Game/char/00_front_00.png");
  after(1.0f, &OpeningScene::storyAtBg1);
}

// Shows the line at bg1TalkIndex and books the next call, or ends the first talk when the lines
// run out. All three text nodes are hidden first, so a change of speaker leaves nothing behind.
void OpeningScene::storyAtBg1() {
  const int i = bg1TalkIndex;
  narratorLabel->setVisible(false);
  talkBubble->setVisible(false);
  heroTalkLabel->setVisible(false);
  if (i == kShoutLine) {
    heroTalkLabel->setSystemFontSize(36);
    hero->setPicture("Opening/00_front_03.png");
    AudioManager::playBGM("sounds/SC-7450.mp3");
  } else {
    // Sets the normal size again on each other line, so the line after the shout doesn't stay at
    // 36.
    heroTalkLabel->setSystemFontSize(21);
  }
  if (i >= OPENING_BG1_TALK_COUNT) {
    // Set before the fade begins; otherwise a tap during it would enter this branch again and
    // start a second jump.
    bg1Finished = true;
    fadeoutBg1();
    return;
  }
  switch (OPENING_BG1_TALK_SPEAKER[i]) {
    case 0:
      heroTalkLabel->setString(OPENING_BG1_TALK[i], true);
      talkBubble->setVisible(true);
      heroTalkLabel->setVisible(true);
      break;
    case 2:
      narratorLabel->setString(OPENING_BG1_TALK[i], true);
      narratorLabel->setVisible(true);
      break;
    default:  // nobody speaks: the screen stays empty for the line's time
      break;
  }
  // Moved on before the timer is booked, so the timer and a tap both continue with the following
  // line. A value of 1 or more also tells onTouchBegan() that the talk has begun.
  bg1TalkIndex = i + 1;
  afterTalk(kTalkSeconds, &OpeningScene::storyAtBg1);
}

void OpeningScene::fadeoutBg1() {
  bg1->runAction(ke::FadeOut::create(1.0f));
  hero->setPicture("Opening/00_jump_00.png");
  // The jump starts 0.2 seconds before the background has fully faded.
  after(0.8f, &OpeningScene::jumpToBg3);
}

// Three nodes run separate timelines that fit together only through their durations. The hero
// rises for 0.2 seconds, jiggles for 24 * 0.15 = 3.6 and drops for 0.5, landing after 4.3. The sky
// passes from 0.8 to 1.8, and the flash is fully white at 3.0, exactly when the map appears behind
// it. Changing one duration means checking the others. The hero goes from c.y - 140 up by 250 and
// down by 160, to c.y - 50.
void OpeningScene::jumpToBg3() {
  const ke::Vec2 c = Util::POINT_CENTER();
  AudioManager::playBGM("sounds/S082-76.mp3");
  hero->setPicture("Opening/00_jump_01.png");
  hero->runAction(ke::Sequence::create(
      ke::MoveBy::create(0.2f, {0, 250}), ke::Repeat::create(jiggleAction.get(), 24),
      ke::MoveBy::create(0.5f, {0, -160}), ke::CallFunc::create([this] { heroLanding(); })));
  // Uses the scaled height, so that the sky ends wholly below the screen.
  const float skyHeight = skyBg->contentSize().height * skyBg->scaleY();
  skyBg->runAction(
      ke::Sequence::create(ke::DelayTime::create(0.8f), ke::MoveTo::create(1.0f, {c.x, -skyHeight})));
  whiteFlash->runAction(
      ke::Sequence::create(ke::DelayTime::create(2.5f), ke::FadeIn::create(0.5f), ke::FadeOut::create(0.5f)));
  mapNode->runAction(ke::Sequence::create(ke::DelayTime::create(3.0f), ke::Show::create()));
}

void OpeningScene::heroLanding() {
  AudioManager::playBGM("sounds/SC-7698.mp3");
  hero->setPicture("Game/char/00_front_00.png");
  after(1.0f, &OpeningScene::showSkyDialogFrame);
}

void OpeningScene::showSkyDialogFrame() {
  // The first line waits for the end of the slide, so no text appears before its frame is in
  // place.
  skyDialogFrame->runAction(ke::Sequence::create(ke::MoveTo::create(0.5f, {Util::POINT_CENTER().x, 0}),
                                                 ke::CallFunc::create([this] { storyAtBg3(); })));
}

void OpeningScene::storyAtBg3() {
  const int j = bg3TalkIndex;
  if (j < OPENING_BG3_TALK_COUNT) {
    skyTalkLabel->setString(OPENING_BG3_TALK[j], true);
    bg3TalkIndex = j + 1;
    afterTalk(kTalkSeconds, &OpeningScene::storyAtBg3);
    return;
  }
  // From here taps do nothing, as both talks are finished and the walk can't be hurried.
  bg3Finished = true;
  skyDialogFrame->runAction(
      ke::MoveTo::create(0.5f, {Util::POINT_CENTER().x, -skyDialogFrame->contentSize().height}));
  skyTalkLabel->setVisible(false);
  after(1.0f, &OpeningScene::heroWalkFront);
}

void OpeningScene::heroWalkFront() {
  const ke::Vec2 c = Util::POINT_CENTER();
  frontAnimation->setDelayPerFrame(0.2f);
  hero->runAction(forever(frontAnimation.get()));
  // The time depends on the screen's height: with c.y at 512 it is (512 - 170) / 398, about 0.86
  // seconds.
  hero->runAction(ke::Sequence::create(ke::MoveTo::create((c.y - 170) / 398, {c.x - 20, 170}),
                                       ke::CallFunc::create([this] { heroWalkLeft(); })));
}

void OpeningScene::heroWalkLeft() {
  // Ends the endless front animation, which would otherwise keep changing the picture along with
  // the left one.
  hero->stopAllActions();
  hero->runAction(forever(leftAnimation.get()));
  hero->runAction(ke::Sequence::create(ke::MoveTo::create(0.5f, {Util::POINT_CENTER().x - 185, 170}),
                                       ke::CallFunc::create([this] { heroWalkBack(); })));
}

void OpeningScene::heroWalkBack() {
  hero->stopAllActions();
  hero->runAction(forever(backAnimation.get()));
  hero->runAction(ke::Sequence::create(ke::MoveBy::create(0.3f, {0, 70}),
                                       ke::CallFunc::create([this] { moveToTower(); })));
}

void OpeningScene::moveToTower() {
  // Marked both in memory and in the saved data, and only at this last step, so a story broken off
  // earlier isn't recorded as seen here.
  game->opFinished = true;
  DataManager::encryptAndSave(OP_FINISHED_KEY, "1");
  hero->stopAllActions();
  ke::Scene* next = GameScene::scene();
  if (next) ke::context().runner().replaceScene(next, 0.3f);
  AudioManager::stopAllSounds();
}

// Acts only while one of the talks is running; before, between and after them a tap changes
// nothing. The pending timer must be stopped first, or it would still fire and two chains would
// advance the same index.
bool OpeningScene::onTouchBegan(const ke::Touch& touch) {
  (void)touch;
  if (bg1TalkIndex >= 1 && !bg1Finished) {
    stopActionByTag(kTalkTimerTag);
    storyAtBg1();
  } else if (bg3TalkIndex >= 1 && !bg3Finished) {
    stopActionByTag(kTalkTimerTag);
    storyAtBg3();
  }
  return true;
}
