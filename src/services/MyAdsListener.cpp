/*
 * Logs both plug-in callbacks and spends granted points on the plug-in that reported them.
 */
#include "services/MyAdsListener.h"

#include "engine/base/Log.h"
#include "engine/base/OutsideText.h"

void MyAdsListener::onAdsResult(int code, const std::string& message) {
  ke::log("OnAdsResult, code : %d, msg : %s", code, ke::quoted(message).c_str());
}

void MyAdsListener::onPlayerGetPoints(ke::AdsPlugin* ads, int points) {
  ke::log("Player get points : %d", points);
  // With a null plug-in the points are still logged; only the spending is skipped.
  if (ads) ads->spendPoints(points);
}
