#include "services/ApplicationLogin.h"

#include "engine/base/Log.h"

ApplicationLogin::ApplicationLogin(AdvertisementManager* manager) : adsManager(manager) {}

ApplicationLogin::~ApplicationLogin() = default;

void ApplicationLogin::login() {
  if (loginRunning || loginAnswered) return;
  ke::log("ApplicationLogin: no ad-configuration request in this build; ads stay unconfigured");
  (void)adsManager;
}
