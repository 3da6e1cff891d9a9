#pragma once
// The ad manager's listener on its banner plug-ins: results and points only reach the log (points
// a plug-in grants are spent back on it, as the game keeps no ad currency).
#include "engine/services/AdsPlugin.h"

class MyAdsListener : public ke::AdsListener {
 public:
  void onAdsResult(int code, const std::string& message) override;
  void onPlayerGetPoints(ke::AdsPlugin* ads, int points) override;
};
