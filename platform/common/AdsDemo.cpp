#include "AdsDemo.h"

#include "core/AppDelegate.h"
#include "core/Game.h"
#include "engine/base/Log.h"
#include "services/AdvertisementManager.h"

namespace platform {

void AdsDemo::update(float dt) {
  if (dt > 0) seconds_ += dt;
  AppDelegate* app = AppDelegate::getInstance();
  Game* game = app ? app->getGame() : nullptr;
  AdvertisementManager* ads = game ? game->adManager : nullptr;
  if (!ads) return;
  if (!ads->getCanShowIconAds()) {
    ke::log("ads demo: icon ads on");
    ads->setcanShowIconAds(true);
  }
  // The dialog and house ads wait for the end of the tutorial, as the game's own ones do; their
  // 8 and 20 seconds count from then.
  if (!game->tuFinished) {
    seconds_ = 0;
    return;
  }
  if (seconds_ >= 8.0f && !ads->getCanShowDialogAds()) {
    ke::log("ads demo: dialog ad on");
    ads->setCanShowDialogAds(true);
  }
  if (seconds_ >= 20.0f && !ads->getCanShowHouseAds()) {
    ke::log("ads demo: house ad on");
    ads->setCanShowHouseAds(true);
  }
}

}  // namespace platform
