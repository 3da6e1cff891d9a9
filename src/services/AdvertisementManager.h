#pragma once
// Schedules the ads the game draws or triggers itself. This class holds, for now, what start-up
// and the interstitial rule use: the switches, the icon position, the AdStir banner slot and the
// dialog-ads flag. The banner rotation, the icon, house and dialog ads and their downloads come
// with the ad manager's own work; until then tick() only keeps time.
#include <string>

#include "engine/base/Geometry.h"

namespace ke {
class Layer;
}

class AdvertisementManager {
 public:
  // Prepares the platform's web-view icon ads.
  AdvertisementManager();
  ~AdvertisementManager();

  // Once per frame from the game screen, with its layer (where the house and icon ads will go).
  void tick(float dt, ke::Layer* layer);

  void setCanShowBannerAds(bool on) { canShowBannerAds = on; }
  void setcanShowIconAds(bool on) { canShowIconAds = on; }
  void setCanShowHouseAds(bool on) { canShowHouseAds = on; }
  void setCanShowDialogAds(bool on) { canShowDialogAds = on; }
  void setCanShowWebViewIconAds(bool on) { canShowWebViewIconAds = on; }
  void setIconPos(ke::Vec2 pos) { iconPos = pos; }
  void setWebViewIconsGravity(int gravity) { webViewIconsGravity = gravity; }
  // Banner position of the ad plug-in layer: centre 0, top 1, top-left 2, top-right 3, bottom 4,
  // bottom-left 5, bottom-right 6.
  void setBannerGravity(int gravity) { bannerGravity = gravity; }
  // No icon ad is loaded until the icon ads are built.
  bool hasIconAds() const { return false; }

  // Banner slot 2; nothing when the slot is already filled.
  void setAdstir(const std::string& mediaId, const std::string& frameNo, int ratio);
  bool hasBannerAds() const { return adstirFilled; }

  // Set once the login service announced a dialog ad; it also gates interstitials.
  void setHasDialogAds(bool on) { hasDialogAds = on; }
  bool getHasDialogAds() const { return hasDialogAds; }

  bool getCanShowBannerAds() const { return canShowBannerAds; }
  bool getCanShowIconAds() const { return canShowIconAds; }
  ke::Vec2 getIconPos() const { return iconPos; }

 private:
  bool canShowHouseAds = false;
  ke::Vec2 iconPos;
  bool canShowIconAds = false;
  bool canShowDialogAds = false;
  bool hasDialogAds = false;
  bool canShowBannerAds = false;
  bool canShowWebViewIconAds = false;
  int webViewIconsGravity = 0;
  int bannerGravity = 4;
  bool adstirFilled = false;
  std::string adstirMediaId, adstirFrameNo;
  int adstirRatio = 0;
  float bannerTimer = 0;
};
