#pragma once
// Play-services sign-in, leaderboards and achievements, forwarded to the native bridge. The game
// only creates it at start-up, which sets play services up.
#include <string>

class Leaderboard {
 public:
  // Sets play services up with the configured key.
  Leaderboard();

  void signInGooglePlayServices();
  void signOutGooglePlayServices();
  bool hasSignedInGooglePlayServices();
  void showLeaderboard(const std::string& id);
  void addRanking(int score, const std::string& id);
  void showAchievements();
  void addAchievement(const std::string& id);
  // The percentage is passed on truncated to a whole number.
  void addAchievementWithPercentage(const std::string& id, float percent);
};
