/*
 * Passes play-services calls on to the one CommonFunction bridge and keeps no state of its own.
 * Creating the object runs initLeaderboard with the configured key, and the other methods each
 * forward one call.
 */
#include "services/Leaderboard.h"

#include <cmath>

#include "services/CommonFunction.h"
#include "services/GameConfig.h"

Leaderboard::Leaderboard() {
  CommonFunction::getInstance()->initLeaderboard(GameConfig::get(GameConfig::PLAY_SERVICES_KEY), 1);
}

void Leaderboard::signInGooglePlayServices() { CommonFunction::getInstance()->signInGooglePlayServices(); }

void Leaderboard::signOutGooglePlayServices() { CommonFunction::getInstance()->signOutGooglePlayServices(); }

bool Leaderboard::hasSignedInGooglePlayServices() {
  return CommonFunction::getInstance()->hasSignedInGooglePlayServices();
}

void Leaderboard::showLeaderboard(const std::string& id) {
  CommonFunction::getInstance()->showLeaderboard(id);
}

void Leaderboard::addRanking(int score, const std::string& id) {
  CommonFunction::getInstance()->addRanking(score, id);
}

void Leaderboard::showAchievements() { CommonFunction::getInstance()->showAchievements(); }

void Leaderboard::addAchievement(const std::string& id) { CommonFunction::getInstance()->addAchievement(id); }

void Leaderboard::addAchievementWithPercentage(const std::string& id, float percent) {
  // A percentage that is not a number, or out of the int range, must not reach the conversion.
  int whole = 0;
  // 2147483520 is the largest float below 2^31; 2147483647 would round up to 2^31, which an int
  // cannot hold. So 99.9 goes on as 99, 1e20 as 2147483520, and NaN or infinity as 0.
  if (std::isfinite(percent))
    whole = static_cast<int>(std::fmax(-2147483520.0f, std::fmin(percent, 2147483520.0f)));
  CommonFunction::getInstance()->addAchievementWithPercentage(id, whole);
}
