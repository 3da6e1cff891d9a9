/*
 * Starts the game's services, loads the saved state, tears the services down again and decides
 * when a full-screen ad appears. At launch, init sets up the platform bridge, builds the ad
 * manager, login and leaderboard, registers the ad networks, and only then loads the save and
 * derives the cached values from it. The launch steps and the interstitials both branch on whether
 * the device is Japanese.
 */
#include "core/Game.h"

#include <cstdio>

#include "core/GrowthCache.h"
#include "core/Util.h"
#include "engine/app/Application.h"
#include "persistence/LocalizedString.h"
#include "services/AdvertisementManager.h"
#include "services/ApplicationLogin.h"
#include "services/CommonFunction.h"
#include "services/GameConfig.h"
#include "services/Leaderboard.h"

namespace {

// False while no application instance exists, so an early caller takes the path for other regions.
bool deviceIsJapanese() {
  const ke::Application* app = ke::Application::instance();
  return app && app->isJapanese();
}

// Web-view ad slots: page (after the ad host) and size in design pixels.
struct WebViewSlot {
  const char* path;
  float width, height;
};
constexpr WebViewSlot kWebViewSlots[3] = {
    {"/ad/ios/kestrune/ad_floor_android.php", 560, 160},
    {"/ad/ios/kestrune/ad_status_android.php", 446, 160},
    {"/ad/ios/kestrune/ad_shop_android.php", 558, 150},
};

}  // namespace

Game::Game() = default;

Game::~Game() { deinit(); }

void Game::init() {
  // The flag is set before any work and deinit does not clear it, so init does nothing after a
  // deinit.
  if (initialized_) return;
  initialized_ = true;
  CommonFunction* bridge = CommonFunction::getInstance();

  Util::init();

  bridge->initWebView();
  bridge->initGameShare();
  bridge->setGameShareInfo("Title", "Desc", GameConfig::get(GameConfig::SHARE_URL), "Icon@2x.png");
  bridge->initAidSDK(GameConfig::get(GameConfig::AID_MEDIA_ID));

  adManager = new AdvertisementManager();
  adManager->setIconPos(AdvertisementManager::gameIconPos());
  adManager->setcanShowIconAds(true);
  adManager->setCanShowBannerAds(true);

  // The login service is handed the ad manager, so the manager has to exist first.
  login = new ApplicationLogin(adManager);
  login->login();

  leaderboard = new Leaderboard();

  if (deviceIsJapanese()) {
    const std::string media = GameConfig::get(GameConfig::ADSTIR_MEDIA_CODE);
    adManager->setAdstir(media, "1", 100);
    bridge->initAdStir();
    bridge->showAdStirBanner(media, "2", "bottom", 0);
    bridge->showAdStirAds(false);
  }

  bridge->initNendInterstitial(GameConfig::get(GameConfig::NEND_API_KEY),
                               GameConfig::get(GameConfig::NEND_SPOT_ID));

  // The page of the maker's other games, loaded ahead so it opens at once.
  char moreApps[1024];
  std::snprintf(moreApps, sizeof moreApps, "http://%s",
                localizedString("MOREAPP_URL_AND", "more apps address"));
  bridge->preLoadUrl(moreApps);

  bridge->initWebViewAds(3, Util::POINT_SCREEN().x, Util::POINT_SCREEN().y, false);
  const std::string adHost = GameConfig::get(GameConfig::AD_HOST);
  for (int slot = 0; slot < 3; ++slot)
    bridge->setWebViewAdsUrl(slot, "http://" + adHost + kWebViewSlots[slot].path);
  for (int slot = 0; slot < 3; ++slot)
    bridge->setWebViewAdsSize(slot, kWebViewSlots[slot].width, kWebViewSlots[slot].height);
  // On tablets this overrides the sizes just set, giving all three slots a size of 0 by 0.
  if (bridge->isTablet())
    for (int slot = 0; slot < 3; ++slot) bridge->setWebViewAdsSize(slot, 0, 0);

  bridge->initAdfurikunReward(GameConfig::get(GameConfig::ADFURIKUN_APP_ID));

  TrillionNumber::init();

  // The derived values are computed from the loaded levels, so the load comes first. Offline
  // earnings come last because they use the loaded save time and tower progress, and they are
  // skipped until both the tutorial and opening flags are set.
  readData();
  updateGameValue();
  if (tuFinished && opFinished) actionDuringSleep();
}

void Game::deinit() {
  // Each pointer is cleared after its delete, so the destructor can run this again after an
  // explicit call.
  delete adManager;
  adManager = nullptr;
  delete login;
  login = nullptr;
  delete leaderboard;
  leaderboard = nullptr;
}

bool Game::isTallScreenSize() const { return isTallScreenSize(Util::POINT_SCREEN()); }

bool Game::isTallScreenSize(ke::Vec2 screen) {
  // Written as a negated comparison so that a NaN width is rejected along with zero and negative
  // ones, before the division.
  if (!(screen.x > 0)) return false;
  return screen.y / screen.x >= 1.7777778f;
}

void Game::showInterstitialAds() {
  if (!adManager || !adManager->getHasDialogAds() || movieAdsPlaying) return;
  CommonFunction* bridge = CommonFunction::getInstance();
  if (deviceIsJapanese()) {
    bridge->showNendInterstitial();
    return;
  }
  // The toggle starts false, so calls 1, 3 and 5 show an ad and calls 2 and 4 only flip it. Calls
  // stopped by the first check, and Japanese devices, leave it unchanged.
  if (!interstitialToggle)
    bridge->showPlayHaven(GameConfig::get(GameConfig::PLAYHAVEN_TOKEN),
                          GameConfig::get(GameConfig::PLAYHAVEN_SECRET), "kestruneads");
  interstitialToggle = !interstitialToggle;
}
