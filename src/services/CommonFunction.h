#pragma once
// The game's one door to the platform side of the application: device facts, links, web views,
// sharing, ad networks, local notifications and play-services sign-in. Every operation calls the
// static method of the shell's class "com/pellvane/gameengine/CommonFunction" with the given Java
// name, under the type signature the bridge-method table gives it (BridgeMethods.h), through the
// engine's platform bridge. A method the platform does not
// have is skipped silently and the operation gives its default (false, 0 or the empty text); the
// operations of networks this platform does without do nothing at all.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/services/PlatformBridge.h"
#include "services/BridgeMethods.h"

class CommonFunction {
 public:
  // Created on the first call, never destroyed.
  static CommonFunction* getInstance();
  static constexpr const char* kClassPath = BridgeMethods::kClassPath;

  virtual ~CommonFunction() = default;

  virtual std::string getPackageName();
  virtual std::string getPackageVersion();
  virtual std::string getOSVersion();
  virtual std::string getModelName();
  virtual std::string getApplicationLanguage();
  virtual int64_t getCurrentTime();
  virtual bool isAppInstalled(const std::string& scheme);
  virtual bool isTablet();
  virtual void showDialogAds(const std::string& title, const std::string& message,
                             const std::string& cancelLabel, const std::string& installLabel,
                             const std::string& url);
  virtual void initWebViewIcon();
  virtual void showWebViewIcon();
  virtual void hideWebViewIcon();
  virtual void setWebViewGravity(int gravity);
  virtual void initWebView();
  virtual void hideWebView();
  virtual bool isWebViewVisible();
  virtual void openUrl(const std::string& url, bool flag);
  virtual void preLoadUrl(const std::string& url);
  virtual bool isUrlPreLoaded();
  virtual void showPreLoadedUrl();
  virtual void initGameShare();
  virtual void setGameShareInfo(const std::string& title, const std::string& description,
                                const std::string& url, const std::string& image);
  virtual void showGameShare();
  virtual void showGameShareMail();
  virtual void showGameShareTwitter();
  virtual void showGameShareFacebook();
  virtual void showGameShareLine();
  virtual bool isGameShared();
  virtual void resetGameShared();
  virtual void initAidSDK(const std::string& id);
  virtual void startAidSDKLoading();
  virtual void stopAidSDKLoading();
  virtual void showAidSDKDialog();
  virtual void initAppExTrade(int type, const std::string& id);
  virtual void showAppExTrade(int type);
  virtual void initGameFeat(const std::string& id);
  virtual void showGameFeat(const std::string& id);
  virtual void initAdlantis(const std::string& id);
  virtual void initAdlantisIcon(int count, float x, float y, bool flag);
  virtual void showAdlantisIcon(int index);
  virtual void hideAdlantisIcon(int index);
  virtual void initSmartMad(const std::string& a, const std::string& b, bool flag);
  virtual void showSmartMad();
  virtual void hideSmartMad();
  virtual void initLeaderboard(const std::string& key, int flag);
  virtual void signInGooglePlayServices();
  virtual void signOutGooglePlayServices();
  virtual bool hasSignedInGooglePlayServices();
  virtual void showLeaderboard(const std::string& id);
  virtual void addRanking(int score, const std::string& id);
  virtual void showAchievements();
  virtual void addAchievement(const std::string& id);
  virtual void addAchievementWithPercentage(const std::string& id, int percent);
  virtual void showPlayHaven(const std::string& token, const std::string& secret,
                             const std::string& placement);
  virtual void initFacebook(bool flag);
  virtual void logoutFacebook();
  virtual bool isFacebookLogin();
  virtual std::string getFacebookID();
  virtual std::string getFacebookUserName();
  virtual std::string getFacebookAccessToken();
  virtual int getFacebookFriendCount();
  virtual std::string getFacebookFriendID(int index);
  virtual int findFacebookFriendID(const std::string& id);
  virtual std::string getFacebookFriendName(int index);
  virtual void initAmazon(const std::string& key, bool flag);
  virtual void showAmazon();
  virtual void hideAmazon();
  virtual void ShowAmazonDialog();
  virtual void initAdfurikun();
  virtual void addAdfurikun(const std::string& id, int a, int b, int c, int d);
  virtual void showAdfurikun(int index);
  virtual void hideAdfurikun(int index);
  virtual void initAdfurikunInterstitial(const std::string& id);
  virtual void showAdfurikunInterstitial();
  virtual void showAppliPromotionWall();
  virtual void initAppliPromotionWallIcon(const std::string& a, const std::string& b);
  virtual void showAppliPromotionWallIcon(float x, float y);
  virtual void hideAppliPromotionWallIcon();
  virtual bool canUseAppliPromotionVideoAds();
  virtual void initAppliPromotionVideo(const std::string& a, const std::string& b, const std::string& c,
                                       const std::string& d);
  virtual void showAppliPromotionVideoAds();
  virtual void resetAppliPromotionVideoAds();
  virtual int getAppliPromotionVideoAdsStatus();
  virtual void showAppliPromotionVideoIcon(float x, float y);
  virtual void hideAppliPromotionVideoIcon();
  virtual void initAppFlood(const std::string& a, const std::string& b);
  virtual void showAppFloodFullScreen();
  virtual void initNendInterstitial(const std::string& apiKey, const std::string& spotId);
  virtual void showNendInterstitial();
  virtual void scheduleNotification(const std::string& message, const std::string& key, int delay, int extra,
                                    bool repeat, int interval);
  virtual bool isNotificationScheduled(const std::string& key);
  virtual std::string getScheduledNotifications();
  virtual void cancelNotification(const std::string& key);
  virtual void cancelAllNotifications();
  virtual void initChartboost(const std::string& a, const std::string& b);
  virtual void showChartboostRewardVideo();
  virtual bool hasChartboostRewardedVideo();
  virtual void resetChartboostVideoViewCount();
  virtual int getChartboostVideoViewCount();
  virtual void initFluctBanner(const std::string& id);
  virtual void showFluctBanner(bool visible);
  virtual void hideFluctBanner();
  virtual void initFluctRect(const std::string& id);
  virtual void showFluctRect(float x, float y);
  virtual void hideFluctRect();
  virtual void initFluctInters(const std::string& id);
  virtual void showFluctInters();
  virtual void hideFluctInters();
  virtual void initFluctIcon(const std::string& id);
  virtual void showFluctIcon(float x, float y);
  virtual void hideFluctIcon();
  virtual void initAdStir();
  virtual void showAdStirBanner(const std::string& media, const std::string& spot, const std::string& gravity,
                                int flag);
  virtual void removeAdStir();
  virtual void showAdStirAds(bool visible);
  virtual void initAdStirIcon();
  virtual void addAdStirIcon(const std::string& a, const std::string& b, const std::string& c, int x, int y,
                             int z);
  virtual void removeAdStirIcon();
  virtual void showAdStirIcon(bool visible);
  virtual void initAdColony(const std::string& a, const std::string& b);
  virtual void showAdColonyVideo(const std::string& zone);
  virtual bool hasAdColonyVideo();
  virtual void resetAdColonyVideoShown();
  virtual bool getAdColonyVideoShown();
  virtual int getAdColonyReward();
  virtual void resetAdColonyReward();
  virtual void initUnityAds(const std::string& id);
  virtual void showUnityAdsVideo(const std::string& zone);
  virtual bool hasUnityAdsVideo(const std::string& zone);
  virtual void resetUnityAdsVideoShown();
  virtual bool getUnityAdsVideoShown();
  virtual void initWebViewAds(int count, float width, float height, bool flag);
  virtual void showWebViewAds(int slot);
  virtual void hideWebViewAds(int slot);
  virtual void setWebViewAdsUrl(int slot, const std::string& url);
  virtual void setWebViewAdsSize(int slot, float width, float height);
  virtual void setWebViewAdsPos(int slot, float x, float y);
  virtual void initAdfurikunReward(const std::string& appId);
  virtual void showAdfurikunVedio();  // spelt as the platform side names it (a spelling exception)
  virtual void resetMovieReward();
  virtual bool isAdfurikunVideoShown();
  virtual bool isAdfurikunVideoPrepared();

 protected:
  friend class ke::EngineContext;  // makes the one instance
  CommonFunction() = default;

 private:
  static ke::BridgeValue arg(const std::string& v) { return v; }
  static ke::BridgeValue arg(int v) { return static_cast<int32_t>(v); }
  static ke::BridgeValue arg(bool v) { return v; }
  static ke::BridgeValue arg(float v) { return v; }

  using Args = std::initializer_list<ke::BridgeValue>;

  // A method of the table, what the bridge found for it last time.
  struct Slot {
    const ke::BridgeMethodInfo* row = nullptr;
    ke::PlatformBridge::CallCache cache;
    // The argument kinds last checked against the row's signature (empty: none yet).
    std::string checkedKinds;
    // The arguments of the call in progress, in room kept from the last one; a call of the same
    // method made while one runs takes a list of its own.
    ke::BridgeArgs args;
    bool calling = false;
  };

  Slot& slotFor(const char* method);
  std::optional<ke::BridgeValue> callPlatform(const char* method, Args args);
  void callVoid(const char* method, Args args);
  bool callBool(const char* method, Args args);
  int callInt(const char* method, Args args);
  int64_t callLong(const char* method, Args args);
  std::string callString(const char* method, Args args);

  // What the platform was last told of each web-view ad slot: the main screen places and shows
  // or hides every slot every frame, and only a change is passed on. Forgotten when the slots are
  // made again.
  struct WebViewAdSent {
    bool placed = false;
    float x = 0, y = 0;
    int8_t shown = -1;  // -1 not told yet, 0 hidden, 1 shown
  };
  static constexpr int kRememberedSlots = 16;
  WebViewAdSent* sentSlot(int slot);
  WebViewAdSent sentSlots_[kRememberedSlots];

  // By the caller's name text; elements never move, so the recent ones are also kept by address
  // (the main screen calls the same few every frame).
  std::unordered_map<const char*, Slot> slots_;
  static constexpr size_t kRecent = 16;
  const char* recentName_[kRecent] = {};
  Slot* recentSlot_[kRecent] = {};
};
