#pragma once
// Reports the device to the ad-configuration service once per launch and configures the ad
// manager from the answer. The request itself (form body, basic authentication with the
// configured user and password, the JSON answer) comes with the login service's own work; for
// now login() only marks the launch as reported so the game plays on without ad configuration.
class AdvertisementManager;

class ApplicationLogin {
 public:
  // The ad manager to configure (not owned).
  explicit ApplicationLogin(AdvertisementManager* adsManager);
  ~ApplicationLogin();

  void login();

  bool isLoginRunning() const { return loginRunning; }
  bool isLoginAnswered() const { return loginAnswered; }

 private:
  AdvertisementManager* adsManager;
  bool loginRunning = false;
  bool loginAnswered = false;
};
