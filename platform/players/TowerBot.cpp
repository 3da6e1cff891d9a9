/*
 * Plays a tower unattended: each update eases the view toward the current top floor and, once 0.4
 * seconds have built up, taps that floor's centre. A successful setup schedules the updates, which
 * pass the bot's timer to playStep. One closer, shared by all bots, runs before a due tap.
 */
#include "TowerBot.h"

#include <algorithm>
#include <new>
#include <utility>

#include "battle/Floor.h"
#include "battle/Tower.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/event/Touch.h"
#include "engine/widgets/ScrollView.h"

namespace {

std::function<void()>& coverCloser() {
  static std::function<void()> closer;
  return closer;
}

}  // namespace

void TowerBot::setCoverCloser(std::function<void()> closer) { coverCloser() = std::move(closer); }

TowerBot* TowerBot::create(Tower* tower, ke::ScrollView* scrollView) {
  auto* bot = new (std::nothrow) TowerBot();
  if (!bot) return nullptr;
  if (!bot->init() || !bot->setup(tower, scrollView)) {
    bot->release();
    return nullptr;
  }
  // Hands the bot to the autorelease pool, so a caller that keeps it must retain it.
  bot->autorelease();
  return bot;
}

bool TowerBot::setup(Tower* towerIn, ke::ScrollView* view) {
  if (!towerIn || !view) return false;
  setName("towerBot");
  tower = towerIn;
  scrollView = view;
  scheduleUpdate();
  return true;
}

void TowerBot::update(float dt) {
  // The shell closes what covers the tower before the taps that follow.
  if (tapTimer + dt >= 0.4f && coverCloser()) coverCloser()();
  playStep(tower, scrollView, dt, tapTimer);
}

void TowerBot::playStep(Tower* tower, ke::ScrollView* scrollView, float dt, float& timer) {
  Game* game = tower->game;
  if (!game || game->towerCleared) return;
  Floor* top = tower->floorAt(game->currTopFloor);
  if (!top) return;
  // Keep the highest floor a third of the way up the screen.
  const float wanted = Util::POINT_SCREEN().y / 3 - top->positionY();
  // On a 1000-high screen, content 3000 high limits the offset to -2000 through 0.
  const float lowest = Util::POINT_SCREEN().y - scrollView->container()->contentSize().height;
  const float offset = std::max(lowest, std::min(0.0f, wanted));
  const ke::Vec2 now = scrollView->contentOffset();
  // Covers 40% of the remaining distance at dt 0.1; the cap at 1 stops a long frame overshooting.
  scrollView->setContentOffset({0, now.y + (offset - now.y) * std::min(1.0f, dt * 4)}, false);

  timer += dt;
  if (timer < 0.4f) return;
  timer = 0;
  const ke::Rect box = top->boundingBox();
  const ke::Vec2 world = tower->convertToWorldSpace({box.midX(), box.midY()});
  // The second point is the same spot with y measured from the opposite screen edge.
  ke::Touch touch(0, world, {world.x, Util::POINT_SCREEN().y - world.y});
  tower->onTouchBegan(touch);
  tower->onTouchEnded(touch);
}
