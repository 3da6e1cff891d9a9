/*
 * Builds the scrolling tower map and plays the hero's walk that leads from it to the game screen.
 * setup() fills the map, and makePaths() prepares for each tower a way out to a shared vertical
 * column and a way in from it. A tap on an open tower goes through towerBtnCallback() to
 * startClimb(), which saves a fresh climb and joins two of those half paths into walkPath. walk()
 * then takes one point per call and is called again by the action it started. All of this reads
 * game, so init() fetches it before setup() runs.
 */
#include "scenes/SelectScene.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/DataTables.h"
#include "core/AppDelegate.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "persistence/DataManager.h"
#include "scenes/TowerLook.h"
#include "services/AdvertisementManager.h"
#include "ui/GameScene.h"
#include "widgets/ScrollMenu.h"

namespace {

const char* const kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
const char* const kLeaveSound = "sounds/S282-18.mp3";
const char* const kMusic = "sounds/SC-7698.mp3";

// How far below its button each of the first four towers' branches leaves the walkway.
constexpr float kBranchDrop[4] = {20, 60, 60, 50};

ke::Action* forever(ke::FrameAnimation* animation) {
  return ke::RepeatForever::create(ke::PlayAnimation::create(animation));
}

}  // namespace

ke::Scene* SelectScene::scene() {
  ke::Scene* scene = ke::Scene::create();
  if (!scene) return nullptr;
  SelectScene* layer = create();
  if (!layer) return nullptr;
  scene->addChild(layer);
  return scene;
}

SelectScene* SelectScene::create() { return ke::createNode<SelectScene>(); }

bool SelectScene::init() {
  if (!ke::Layer::init()) return false;
  AppDelegate* app = AppDelegate::getInstance();
  // setup() uses game without a check, so a missing one has to end init() here.
  game = app ? app->game : nullptr;
  if (!game) return false;
  adsManager = game->adManager;
  setup();
  game->fromLaunch = false;
  return true;
}

ke::Vec2 SelectScene::towerPosition(int i) {
  static const float x[kTowerCount] = {-165, 170, -215, 240, 15};
  static const float y[kTowerCount] = {205, 590, 735, 870, 960};
  // Any index outside 0..4 stands for the first tower. A negative lastTower therefore still gives
  // the hero a valid door to stand at, and setWalkPath() uses the same fallback.
  if (i < 0 || i >= kTowerCount) i = 0;
  return {Util::POINT_CENTER().x + x[i], y[i]};
}

double SelectScene::legSeconds(ke::Vec2 from, ke::Vec2 to) {
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  // The speed is 70 units per 0.3 s, measured along the axes: 140 straight up takes 0.6 s. Adding
  // signed dx and dy gives the full distance only if both have the same sign or one is zero, so
  // keep new path points to such legs.
  return std::fabs(dx + dy) / 70.0 * 0.3;
}

void SelectScene::setup() {
  if (AudioManager::loadSoundSettings()) AudioManager::playBGM(kMusic);
  const float cx = Util::POINT_CENTER().x;

  ke::Node* map = ke::Node::create();
  ke::Sprite* background = ke::Sprite::create("Select/bg_select.png");
  background->setAnchorPoint({0.5f, 0});
  background->setPosition(cx, 0);
  map->addChild(background, Util::LAYER_BG);

  // The map scrolls, so a drag that starts on a tower moves it instead of choosing the tower.
  towerMenu = ScrollMenu::create({});
  towerMenu->setPosition(0, 0);
  map->addChild(towerMenu, Util::LAYER_UI);
  // addTower() puts its button into towerMenu, so the menu has to exist before this loop.
  for (int i = 0; i < kTowerCount; ++i) addTower(map, i);

  scrollView = ke::ScrollView::create(ke::Size(Util::POINT_SCREEN().x, Util::POINT_SCREEN().y), map);
  scrollView->setAnchorPoint({0.5f, 0});
  scrollView->setDirection(ke::ScrollDirection::Vertical);
  scrollView->setContentSize(background->contentSize());
  scrollView->setPosition(0, 0);
  scrollView->setContentOffset({0, 0}, false);
  scrollView->setBounceable(true);
  scrollView->setDelegate(this);
  addChild(scrollView, Util::LAYER_BG);

  hero = ke::Sprite::create("Game/char/00_front_00.png");
  // The hero is a child of the map, not of the layer, so it scrolls with the towers and shares
  // their coordinates.
  hero->setPosition(doorPosition(game->lastTower));
  map->addChild(hero, Util::LAYER_UI);

  frontAnimation = ke::FrameAnimation::createWithFormat("Game/char/00_front_%02d.png", 1, 2, 0.3f);
  leftAnimation = ke::FrameAnimation::createWithFormat("Game/char/00_left_%02d.png", 1, 2, 0.2f);
  rightAnimation = ke::FrameAnimation::createWithFormat("Game/char/00_right_%02d.png", 1, 2, 0.2f);
  backAnimation = ke::FrameAnimation::createWithFormat("Game/char/00_back_%02d.png", 1, 2, 0.2f);

  makePaths();
}

void SelectScene::addTower(ke::Node* map, int i) {
  // With topTower 2, towers 0 and 1 are cleared, tower 2 is open and shows its name, and towers 3
  // and 4 are locked.
  const bool cleared = i < game->topTower;
  const char* picture = cleared ? "Select/tower_clear.png" : "Select/tower.png";
  ke::MenuItem* button = ke::ImageMenuItem::create(
      picture, picture, [this, i](ke::MenuItem* sender) { towerBtnCallback(sender, i); });
  button->setAnchorPoint({0.5f, 0});
  button->setPosition(towerPosition(i));
  button->setColor(TowerLook::tint(i));
  towerMenu->addItem(button);
  towerButtons[i] = button;

  const float buttonHeight = button->contentSize().height;
  ke::Sprite* frame = ke::Sprite::create("Select/frame_tower_name.png");
  frame->setName("towerNameFrame");
  frame->setPosition(button->position() +
                     ke::Vec2(-5, buttonHeight + frame->contentSize().height * 0.5f - 5));
  map->addChild(frame, Util::LAYER_UI + 20);

  const std::string name = i > game->topTower ? "?????" : TOWER_NAME[i];
  ke::Label* label = ke::Label::create(name, kFont, 23);
  label->setColor(ke::Color3B::white());
  label->setPosition(frame->position() + ke::Vec2(0, -4));
  map->addChild(label, Util::LAYER_UI + 30);

  if (cleared) {
    // At the frame + (40, 25), or higher by as much as it takes to leave the name plate free.
    ke::Sprite* mark = ke::Sprite::create("Select/txt_clear.png");
    // Half of both heights is the centre distance at which the two pictures just touch: a frame 50
    // high and a mark 30 high give 40, which wins over 25.
    const float clearOfFrame = (frame->contentSize().height + mark->contentSize().height) * 0.5f;
    mark->setName("clearMark");
    mark->setPosition(frame->position() + ke::Vec2(40, std::max(25.0f, clearOfFrame)));
    map->addChild(mark, Util::LAYER_UI + 40);
  }
}

// The four lower towers join the column through a branch below their door. From tower 0 to tower
// 1, relative to the screen centre in x, the hero goes from (-185, 235) down to (-185, 185), right
// to (-20, 185), up to (-20, 530), right to (150, 530) and up to the door at (150, 620).
void SelectScene::makePaths() {
  const float column = Util::POINT_CENTER().x - 20;
  for (int k = 0; k < kTowerCount; ++k) {
    pathsFromTower[k].clear();
    pathsToTower[k].clear();
    const ke::Vec2 p = towerPosition(k);
    // The last tower stands at the top of the column and needs no branch. Its way out holds just
    // its own door, so a walk that starts there begins with a leg of no length.
    if (k == kTowerCount - 1) {
      pathsFromTower[k] = {doorPosition(k)};
      pathsToTower[k] = {doorPosition(k)};
      continue;
    }
    const float d = kBranchDrop[k];
    pathsFromTower[k] = {p + ke::Vec2(-20, -d), {column, p.y - d}};
    pathsToTower[k] = {{column, p.y - d}, p + ke::Vec2(-20, -d), doorPosition(k)};
  }
}

void SelectScene::onEnterTransitionFinished() {
  ke::Layer::onEnterTransitionFinished();
  if (!adsManager) return;
  adsManager->setCanShowWebViewIconAds(false);
  adsManager->setcanShowIconAds(false);
  adsManager->setCanShowHouseAds(false);
  adsManager->setCanShowDialogAds(false);
  // Banners are the one kind of ad this screen allows; the calls above switch the others off.
  adsManager->setCanShowBannerAds(true);
}

void SelectScene::onExitTransitionStarted() {
  ke::Layer::onExitTransitionStarted();
  if (AudioManager::loadSoundSettings()) AudioManager::playEff(kLeaveSound);
}

void SelectScene::setWalkPath() {
  const int from = game->lastTower >= 0 && game->lastTower < kTowerCount ? game->lastTower : 0;
  const int to = game->currTower >= 0 && game->currTower < kTowerCount ? game->currTower : 0;
  // The points are appended and walkIndex is not rewound, so this fits one walk per scene.
  walkPath.insert(walkPath.end(), pathsFromTower[from].begin(), pathsFromTower[from].end());
  walkPath.insert(walkPath.end(), pathsToTower[to].begin(), pathsToTower[to].end());
}

void SelectScene::towerBtnCallback(ke::MenuItem* sender, int index) {
  (void)sender;
  if (index < 0 || index >= kTowerCount || index > game->topTower) return;  // locked
  // Disabled before the walk starts: a second tap would append another path and reset the climb
  // again while the hero is on the way.
  towerMenu->setEnabled(false);
  startClimb(index);
  walk();
}

void SelectScene::startClimb(int index) {
  // Set first, because setWalkPath() reads currTower to find the destination.
  game->currTower = index;
  setWalkPath();

  game->currTopFloor = 1;
  DataManager::saveData(CURR_TOP_FLOOR_KEY, game->currTopFloor);
  game->magicLv[MAGIC_SAVE_POINT] = 0;
  DataManager::saveData(DataManager::indexedKey(MAGIC_LV_KEY, 1).c_str(), 0);
  game->birthFloor = 1;
  // Reaching a higher tower than before moves the record to its first floor. Replaying a lower or
  // equal tower leaves the recorded tower and floor alone.
  if (game->currTower > game->allRdTopTower) {
    game->allRdTopTower = game->currTower;
    DataManager::saveData(ALL_RD_TOP_TOWER_KEY, game->allRdTopTower);
    game->allRdTopTowerFloor = game->currTopFloor;
    DataManager::saveData(ALL_RD_TOP_TOWER_FLOOR_KEY, game->allRdTopTowerFloor);
  }
  game->towerTotalCoin = TrillionNumber();
  DataManager::encryptAndSave(TOWER_TOTAL_COIN_KEY, game->towerTotalCoin.toNumString());
  game->towerTotalPlayTime = 0;
  DataManager::encryptAndSave(TOWER_TOTAL_PLAY_TIME_KEY, "0");

  // The tower goes last: a save cut short before this line still reads "between towers" and
  // never pairs the new tower with the floor of the one before.
  DataManager::saveData(CURR_TOWER_KEY, game->currTower);
}

void SelectScene::walk() {
  // The walking animation of the previous leg repeats forever and would otherwise keep running
  // beside the new one.
  hero->stopAllActions();
  if (walkIndex >= walkPath.size()) {
    ke::Scene* next = GameScene::scene();
    if (next) ke::context().runner().replaceScene(next, 0.3f);
    return;
  }
  ke::CallFunc* again = ke::CallFunc::create([this] { walk(); });
  // The path has five points for the first four towers and two for the last, so the back view
  // plays five times or twice before the game screen opens.
  if (game->currTower == game->lastTower) {
    // Already at the door: one pass of the back view per point of the path.
    hero->runAction(ke::Sequence::create(ke::PlayAnimation::create(backAnimation.get()), again));
  } else {
    const ke::Vec2 target = walkPath[walkIndex];
    const ke::Vec2 at = hero->position();
    const float dx = target.x - at.x, dy = target.y - at.y;
    // The longer axis picks the view, and a tie counts as vertical. A leg of no length starts no
    // animation and just moves on to the next point.
    if (std::fabs(dx) > std::fabs(dy)) {
      if (target.x > at.x) hero->runAction(forever(rightAnimation.get()));
      if (target.x < at.x) hero->runAction(forever(leftAnimation.get()));
    } else {
      if (target.y > at.y) hero->runAction(forever(backAnimation.get()));
      if (target.y < at.y) hero->runAction(forever(frontAnimation.get()));
    }
    const auto seconds = static_cast<float>(legSeconds(at, target));
    hero->runAction(ke::Sequence::create(ke::MoveTo::create(seconds, target), again));
  }
  ++walkIndex;
}
