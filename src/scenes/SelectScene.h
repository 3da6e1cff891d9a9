#pragma once
// The tower selection: the five towers on one tall map that scrolls up and down. Cleared towers
// carry the clear picture and mark, the next one shows its name, later ones "?????" and take no
// taps. Choosing an open tower resets the progress of one climb, the hero walks from the door of
// the tower played last to the door of the chosen one, and the game screen starts there.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/ScrollView.h"

namespace ke {
class Menu;
class MenuItem;
class Scene;
class Sprite;
}  // namespace ke
class AdvertisementManager;
class Game;

class SelectScene : public ke::Layer, public ke::ScrollViewDelegate {
 public:
  static constexpr int kTowerCount = 5;

  static ke::Scene* scene();
  static SelectScene* create();
  bool init() override;
  void setup();

  void onEnterTransitionFinished() override;
  void onExitTransitionStarted() override;
  void scrollViewDidScroll(ke::ScrollView* view) override { (void)view; }
  void scrollViewDidZoom(ke::ScrollView* view) override { (void)view; }

  void towerBtnCallback(ke::MenuItem* sender, int index);
  void setWalkPath();
  void walk();

  // Bottom centre of tower i's button on the map; the door is 20 left and 30 up from it.
  static ke::Vec2 towerPosition(int i);
  static ke::Vec2 doorPosition(int i) { return towerPosition(i) + ke::Vec2(-20, 30); }
  // Seconds the hero takes for a straight leg (the legs never go back on either axis).
  static double legSeconds(ke::Vec2 from, ke::Vec2 to);

  Game* game = nullptr;
  AdvertisementManager* adsManager = nullptr;
  ke::ScrollView* scrollView = nullptr;
  ke::MenuItem* towerButtons[kTowerCount] = {};
  ke::Menu* towerMenu = nullptr;
  ke::Sprite* hero = nullptr;
  ke::RefPtr<ke::FrameAnimation> backAnimation, frontAnimation, leftAnimation, rightAnimation;
  std::vector<ke::Vec2> walkPath;
  size_t walkIndex = 0;
  std::vector<ke::Vec2> pathsFromTower[kTowerCount];
  std::vector<ke::Vec2> pathsToTower[kTowerCount];

 private:
  void addTower(ke::Node* map, int i);
  void makePaths();
  // Resets what one climb counts and saves it, the chosen tower last.
  void startClimb(int index);
};
