/*
 * Logs ad results and granted points, and spends the points at once on the plug-in that reported
 * them.
 */
#include "services/MyAdsListener.h"

#include "engine/base/Log.h"

void MyAdsListener::onAdsResult(int code, const std::string& message) {
  ke::log("OnAdsResult, code : %d, msg : %s", code, message.c_str());
}

void MyAdsListener::onPlayerGetPoints(ke::AdsPlugin* ads, int points) {
  ke::log("Player get points : %d", points);
  if (ads) ads->spendPoints(points);
}
