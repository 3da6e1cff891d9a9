/*
 * Connects the application's life cycle to the game: launch prepares the settings, the game and
 * the first scene, while the two background handlers pause and resume what is running. Progress is
 * saved on leaving and read back on returning, so both handlers work on the one Game object owned
 * here.
 */
#include "core/AppDelegate.h"

#include <cstdlib>

#include "base/GameTexts.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/LaunchSettings.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "persistence/LocalizedString.h"
#include "persistence/WallClock.h"
#include "services/CommonFunction.h"
#include "services/NotificationManager.h"

namespace {

// A static inside the function is built on first use, so the factory can be set before launch
// whatever the order of static initialisation.
AppDelegate::SceneFactory& splashFactory() {
  static AppDelegate::SceneFactory factory;
  return factory;
}

ke::Scene* plainSplash() {
  ke::Scene* scene = ke::Scene::create();
  if (!scene) return nullptr;
  ke::Sprite* splash = ke::Sprite::create("splash.png");
  splash->setPosition(Util::POINT_CENTER());
  scene->addChild(splash, 0);
  return scene;
}

}  // namespace

AppDelegate::AppDelegate() : game(new Game()) {}

AppDelegate::~AppDelegate() {
  delete game;
  game = nullptr;
}

// Gives null when the running application is not an AppDelegate.
AppDelegate* AppDelegate::getInstance() { return dynamic_cast<AppDelegate*>(ke::Application::instance()); }

void AppDelegate::setSplashSceneFactory(SceneFactory factory) { splashFactory() = std::move(factory); }

bool AppDelegate::onLaunch() {
  ke::SceneRunner& runner = ke::context().runner();
  CommonFunction* bridge = CommonFunction::getInstance();

  // Tablets fit the design height to the screen, phones the width.
  applyLaunchSettings(bridge->isTablet());

  // Installed before game->init(), so the language can already be asked for while the game loads.
  setLocalizedLanguageQuery([] {
    const ke::Application* app = ke::Application::instance();
    return app && app->isJapanese();
  });

  game->init();

  // An unset factory and one that returns null both fall back to the plain splash.
  ke::Scene* first = splashFactory() ? splashFactory()() : nullptr;
  if (!first) first = plainSplash();
  bridge->startAidSDKLoading();
  if (!first) {
    ke::log("AppDelegate: no first scene could be made");
    return false;
  }
  runner.runFirstScene(first);
  return true;
}

// Minutes until the next 21:00 at UTC+9, whatever the device's time zone. 10:00 UTC is 19:00 there
// and gives 1260 - 1140 = 120. From 21:00 on the target is the next day, 1260 + 1440 = 2700: 21:30
// gives 2700 - 1290 = 1410. The result is never zero.
int AppDelegate::dailyReminderDelayMinutes(std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  const int h = (utc.tm_hour + 9) % 24;
  const int m = utc.tm_min;
  return h <= 20 ? 1260 - (60 * h + m) : 2700 - (60 * h + m);
}

void AppDelegate::onEnterBackground() {
  ke::context().runner().stopAnimation();
  AudioManager::pauseSound();
  CommonFunction::getInstance()->stopAidSDKLoading();

  NotificationManager* notifications = NotificationManager::getInstance();
  // Cancelled before the new one is scheduled, so reminders do not pile up with each visit to the
  // background.
  notifications->cancelAllNotifications();

  game->autoSave();

  // The game's clock: a headless run that plays days in minutes schedules from its own time.
  const int delay = dailyReminderDelayMinutes(static_cast<std::time_t>(wallClockNow()));
  notifications->scheduleNotification(gameTexts().reminder[lrand48() % 2], kDailyReminderKey, delay, 0, true,
                                      1440);
}

void AppDelegate::onEnterForeground() {
  ke::context().runner().startAnimation();
  AudioManager::resumeSound();
  CommonFunction::getInstance()->startAidSDKLoading();

  // The running screen keeps its tutorial step: only one step is saved, and an older one read back
  // would wait for input the screen no longer offers.
  const int tuIndex = game->tuIndex;
  game->readData();
  game->tuIndex = tuIndex;
  game->updateGameValue();
  if (game->tuFinished && game->opFinished) game->actionDuringSleep();
  game->showInterstitialAds();
}
