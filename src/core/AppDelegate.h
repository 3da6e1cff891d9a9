#pragma once
// The game's application object: owns the one Game for the life of the process and runs the
// launch, background and foreground hooks the shell calls.
#include <ctime>
#include <functional>

#include "engine/app/Application.h"

class Game;

namespace ke {
class Scene;
}

class AppDelegate : public ke::Application {
 public:
  AppDelegate();
  ~AppDelegate() override;

  // The running application as the game's, or null before the shell made it.
  static AppDelegate* getInstance();
  Game* getGame() const { return game; }

  // The title the shell gives the game's window.
  static constexpr const char* kWindowTitle = "Kestrune";

  // Design resolution and fit policy, frame interval, search path "hd", Game::init, then the
  // first scene (the splash).
  bool onLaunch() override;
  // Stops frames and sound, cancels the reminders, saves, schedules the next daily reminder.
  void onEnterBackground() override;
  // Resumes, reloads and derives, credits the time away, may show an interstitial.
  void onEnterForeground() override;

  // Makes the first scene. Until the splash scene registers itself, a plain scene showing
  // "splash.png" at the centre is used.
  using SceneFactory = std::function<ke::Scene*()>;
  static void setSplashSceneFactory(SceneFactory factory);

  // Minutes from `now` to the next 21:00 in Japan (UTC+9); 1440 at 21:00 itself.
  static int dailyReminderDelayMinutes(std::time_t now);
  static constexpr const char* kDailyReminderKey = "DAILY_2100";

  Game* game;
};
