#include "services/CommonFunction.h"

#include <type_traits>

// Made on the first call and kept for the life of the engine context (destroyed with it at exit,
// so a leak check of the whole process stays clean).
CommonFunction* CommonFunction::getInstance() { return &ke::context().object<CommonFunction>(); }

namespace {

std::optional<ke::BridgeValue> callPlatform(const char* method, const char* signature,
                                            const ke::BridgeArgs& args) {
  return ke::context().bridge().call(CommonFunction::kClassPath, method, signature, args);
}

// What a platform method answered, as a number (false, 0 when it answered nothing or a text).
int64_t asNumber(const std::optional<ke::BridgeValue>& v) {
  if (!v) return 0;
  return std::visit(
      [](const auto& x) -> int64_t {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>)
          return x ? 1 : 0;
        else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
          return x;
        else if constexpr (std::is_same_v<T, float>)
          return x == x ? static_cast<int64_t>(x) : 0;  // NaN reads as 0
        else
          return 0;
      },
      *v);
}

}  // namespace

void CommonFunction::callVoid(const char* method, const char* signature, const ke::BridgeArgs& args) {
  callPlatform(method, signature, args);
}

bool CommonFunction::callBool(const char* method, const char* signature, const ke::BridgeArgs& args) {
  return asNumber(callPlatform(method, signature, args)) != 0;
}

int CommonFunction::callInt(const char* method, const char* signature, const ke::BridgeArgs& args) {
  return static_cast<int>(asNumber(callPlatform(method, signature, args)));
}

int64_t CommonFunction::callLong(const char* method, const char* signature, const ke::BridgeArgs& args) {
  return asNumber(callPlatform(method, signature, args));
}

std::string CommonFunction::callString(const char* method, const char* signature,
                                       const ke::BridgeArgs& args) {
  const auto v = callPlatform(method, signature, args);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return std::string();
}

std::string CommonFunction::getPackageName() {
  return callString("getPackageName", "()Ljava/lang/String;", {});
}

std::string CommonFunction::getPackageVersion() {
  return callString("getPackageVersion", "()Ljava/lang/String;", {});
}

std::string CommonFunction::getOSVersion() { return callString("getOSVersion", "()Ljava/lang/String;", {}); }

std::string CommonFunction::getModelName() { return callString("getModelName", "()Ljava/lang/String;", {}); }

std::string CommonFunction::getApplicationLanguage() {
  return callString("getApplicationLanguage", "()Ljava/lang/String;", {});
}

int64_t CommonFunction::getCurrentTime() { return callLong("getCurrentTime", "()J", {}); }

bool CommonFunction::isAppInstalled(const std::string& scheme) {
  return callBool("isAppInstalled", "(Ljava/lang/String;)Z", {arg(scheme)});
}

bool CommonFunction::isTablet() { return callBool("isTablet", "()Z", {}); }

void CommonFunction::showDialogAds(const std::string& title, const std::string& message,
                                   const std::string& cancelLabel, const std::string& installLabel,
                                   const std::string& url) {
  callVoid("showDialogAds",
           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           {arg(title), arg(message), arg(cancelLabel), arg(installLabel), arg(url)});
}

void CommonFunction::initWebViewIcon() { callVoid("initWebViewIcon", "()V", {}); }

void CommonFunction::showWebViewIcon() { callVoid("showWebViewIcon", "()V", {}); }

void CommonFunction::hideWebViewIcon() { callVoid("hideWebViewIcon", "()V", {}); }

void CommonFunction::setWebViewGravity(int gravity) { callVoid("setWebViewGravity", "(I)V", {arg(gravity)}); }

void CommonFunction::initWebView() { callVoid("initWebView", "()V", {}); }

void CommonFunction::hideWebView() { callVoid("hideWebView", "()V", {}); }

bool CommonFunction::isWebViewVisible() { return callBool("isWebViewVisible", "()Z", {}); }

void CommonFunction::openUrl(const std::string& url, bool flag) {
  callVoid("openUrl", "(Ljava/lang/String;Z)V", {arg(url), arg(flag)});
}

void CommonFunction::preLoadUrl(const std::string& url) {
  callVoid("preLoadUrl", "(Ljava/lang/String;)V", {arg(url)});
}

bool CommonFunction::isUrlPreLoaded() { return callBool("isUrlPreLoaded", "()Z", {}); }

void CommonFunction::showPreLoadedUrl() { callVoid("showPreLoadedUrl", "()V", {}); }

void CommonFunction::initGameShare() { callVoid("initGameShare", "()V", {}); }

void CommonFunction::setGameShareInfo(const std::string& title, const std::string& description,
                                      const std::string& url, const std::string& image) {
  callVoid("setGameShareInfo", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           {arg(title), arg(description), arg(url), arg(image)});
}

void CommonFunction::showGameShare() { callVoid("showGameShare", "()V", {}); }

void CommonFunction::showGameShareMail() { callVoid("showGameShareMail", "()V", {}); }

void CommonFunction::showGameShareTwitter() { callVoid("showGameShareTwitter", "()V", {}); }

void CommonFunction::showGameShareFacebook() { callVoid("showGameShareFacebook", "()V", {}); }

void CommonFunction::showGameShareLine() { callVoid("showGameShareLine", "()V", {}); }

bool CommonFunction::isGameShared() { return callBool("isGameShared", "()Z", {}); }

void CommonFunction::resetGameShared() { callVoid("resetGameShared", "()V", {}); }

void CommonFunction::initAidSDK(const std::string& id) {
  callVoid("initAidSDK", "(Ljava/lang/String;)V", {arg(id)});
}

void CommonFunction::startAidSDKLoading() { callVoid("startAidSDKLoading", "()V", {}); }

void CommonFunction::stopAidSDKLoading() { callVoid("stopAidSDKLoading", "()V", {}); }

void CommonFunction::showAidSDKDialog() { callVoid("showAidSDKDialog", "()V", {}); }

void CommonFunction::initAppExTrade(int type, const std::string& id) {
  callVoid("initAppExTrade", "(ILjava/lang/String;)V", {arg(type), arg(id)});
}

void CommonFunction::showAppExTrade(int type) { callVoid("showAppExTrade", "(I)V", {arg(type)}); }

void CommonFunction::initGameFeat(const std::string& id) { (void)id; }

void CommonFunction::showGameFeat(const std::string& id) {
  callVoid("showGameFeat", "(Ljava/lang/String;)V", {arg(id)});
}

void CommonFunction::initAdlantis(const std::string& id) {
  callVoid("initAdlantis", "(Ljava/lang/String;)V", {arg(id)});
}

void CommonFunction::initAdlantisIcon(int count, float x, float y, bool flag) {
  callVoid("initAdlantisIcon", "(IFFZ)V", {arg(count), arg(x), arg(y), arg(flag)});
}

void CommonFunction::showAdlantisIcon(int index) { callVoid("showAdlantisIcon", "(I)V", {arg(index)}); }

void CommonFunction::hideAdlantisIcon(int index) { callVoid("hideAdlantisIcon", "(I)V", {arg(index)}); }

void CommonFunction::initSmartMad(const std::string& a, const std::string& b, bool flag) {
  callVoid("initSmartMad", "(Ljava/lang/String;Ljava/lang/String;Z)V", {arg(a), arg(b), arg(flag)});
}

void CommonFunction::showSmartMad() { callVoid("showSmartMad", "()V", {}); }

void CommonFunction::hideSmartMad() { callVoid("hideSmartMad", "()V", {}); }

void CommonFunction::initLeaderboard(const std::string& key, int flag) {
  (void)key;   // not passed to the platform
  (void)flag;  // not passed to the platform
  callVoid("initPlayServices", "()V", {});
}

void CommonFunction::signInGooglePlayServices() { callVoid("signInGooglePlayServices", "()V", {}); }

void CommonFunction::signOutGooglePlayServices() { callVoid("signOutGooglePlayServices", "()V", {}); }

bool CommonFunction::hasSignedInGooglePlayServices() {
  return callBool("hasSignedInGooglePlayServices", "()Z", {});
}

void CommonFunction::showLeaderboard(const std::string& id) {
  callVoid("showLeaderboard", "(Ljava/lang/String;)V", {arg(id)});
}

void CommonFunction::addRanking(int score, const std::string& id) {
  callVoid("addRanking", "(ILjava/lang/String;)V", {arg(score), arg(id)});
}

void CommonFunction::showAchievements() { callVoid("showAchievements", "()V", {}); }

void CommonFunction::addAchievement(const std::string& id) {
  callVoid("addAchievement", "(Ljava/lang/String;)V", {arg(id)});
}

void CommonFunction::addAchievementWithPercentage(const std::string& id, int percent) {
  callVoid("addAchievementWithPercentage", "(Ljava/lang/String;I)V", {arg(id), arg(percent)});
}

void CommonFunction::showPlayHaven(const std::string& token, const std::string& secret,
                                   const std::string& placement) {
  callVoid("showPlayHaven", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           {arg(token), arg(secret), arg(placement)});
}

void CommonFunction::initFacebook(bool flag) { callVoid("initFacebook", "(Z)V", {arg(flag)}); }

void CommonFunction::logoutFacebook() { callVoid("logoutFacebook", "()V", {}); }

bool CommonFunction::isFacebookLogin() { return callBool("isFacebookLogin", "()Z", {}); }

std::string CommonFunction::getFacebookID() {
  return callString("getFacebookID", "()Ljava/lang/String;", {});
}

std::string CommonFunction::getFacebookUserName() {
  return callString("getFacebookUserName", "()Ljava/lang/String;", {});
}

std::string CommonFunction::getFacebookAccessToken() {
  return callString("getFacebookAccessToken", "()Ljava/lang/String;", {});
}

int CommonFunction::getFacebookFriendCount() { return callInt("getFacebookFriendCount", "()I", {}); }

std::string CommonFunction::getFacebookFriendID(int index) {
  return callString("getFacebookFriendID", "(I)Ljava/lang/String;", {arg(index)});
}

int CommonFunction::findFacebookFriendID(const std::string& id) {
  return callInt("findFacebookFriendID", "(Ljava/lang/String;)I", {arg(id)});
}

std::string CommonFunction::getFacebookFriendName(int index) {
  return callString("getFacebookFriendName", "(I)Ljava/lang/String;", {arg(index)});
}

void CommonFunction::initAmazon(const std::string& key, bool flag) {
  callVoid("initAmazon", "(Ljava/lang/String;Z)V", {arg(key), arg(flag)});
}

void CommonFunction::showAmazon() { callVoid("showAmazon", "()V", {}); }

void CommonFunction::hideAmazon() { callVoid("hideAmazon", "()V", {}); }

void CommonFunction::ShowAmazonDialog() { callVoid("showAmazonDialog", "()V", {}); }

void CommonFunction::initAdfurikun() { callVoid("initAdfurikun", "()V", {}); }

void CommonFunction::addAdfurikun(const std::string& id, int a, int b, int c, int d) {
  callVoid("addAdfurikun", "(Ljava/lang/String;IIII)V", {arg(id), arg(a), arg(b), arg(c), arg(d)});
}

void CommonFunction::showAdfurikun(int index) { callVoid("showAdfurikun", "(I)V", {arg(index)}); }

void CommonFunction::hideAdfurikun(int index) { callVoid("hideAdfurikun", "(I)V", {arg(index)}); }

void CommonFunction::initAdfurikunInterstitial(const std::string& id) {
  callVoid("initAdfurikunInterstitial", "(Ljava/lang/String;)V", {arg(id)});
}

void CommonFunction::showAdfurikunInterstitial() { callVoid("showAdfurikunInterstitial", "()V", {}); }

void CommonFunction::showAppliPromotionWall() {}

void CommonFunction::initAppliPromotionWallIcon(const std::string& a, const std::string& b) {
  (void)a;
  (void)b;
}

void CommonFunction::showAppliPromotionWallIcon(float x, float y) {
  (void)x;
  (void)y;
}

void CommonFunction::hideAppliPromotionWallIcon() {}

bool CommonFunction::canUseAppliPromotionVideoAds() {
  return callBool("canUseAppliPromotionVideoAds", "()Z", {});
}

void CommonFunction::showAppliPromotionVideoAds() { callVoid("showAppliPromotionVideoAds", "()V", {}); }

void CommonFunction::resetAppliPromotionVideoAds() { callVoid("resetAppliPromotionVideoAds", "()V", {}); }

int CommonFunction::getAppliPromotionVideoAdsStatus() {
  return callInt("getAppliPromotionVideoAdsStatus", "()I", {});
}

void CommonFunction::showAppliPromotionVideoIcon(float x, float y) {
  (void)x;
  (void)y;
}

void CommonFunction::hideAppliPromotionVideoIcon() {}

void CommonFunction::initAppFlood(const std::string& a, const std::string& b) {
  callVoid("initAppFlood", "(Ljava/lang/String;Ljava/lang/String;)V", {arg(a), arg(b)});
}

void CommonFunction::showAppFloodFullScreen() { callVoid("showAppFloodFullScreen", "()V", {}); }

void CommonFunction::initNendInterstitial(const std::string& apiKey, const std::string& spotId) {
  callVoid("initNendInterstitial", "(Ljava/lang/String;Ljava/lang/String;)V", {arg(apiKey), arg(spotId)});
}

void CommonFunction::showNendInterstitial() { callVoid("showNendInterstitial", "()V", {}); }

void CommonFunction::scheduleNotification(const std::string& message, const std::string& key, int delay,
                                          int extra, bool repeat, int interval) {
  callVoid("scheduleNotification", "(Ljava/lang/String;Ljava/lang/String;IIZI)V",
           {arg(message), arg(key), arg(delay), arg(extra), arg(repeat), arg(interval)});
}

bool CommonFunction::isNotificationScheduled(const std::string& key) {
  return callBool("isNotificationScheduled", "(Ljava/lang/String;)Z", {arg(key)});
}

std::string CommonFunction::getScheduledNotifications() {
  return callString("getScheduledNotifications", "()Ljava/lang/String;", {});
}

void CommonFunction::cancelNotification(const std::string& key) {
  callVoid("cancelNotification", "(Ljava/lang/String;)V", {arg(key)});
}

void CommonFunction::cancelAllNotifications() { callVoid("cancelAllNotifications", "()V", {}); }

void CommonFunction::initChartboost(const std::string& a, const std::string& b) {
  (void)a;
  (void)b;
}

void CommonFunction::showChartboostRewardVideo() {}

bool CommonFunction::hasChartboostRewardedVideo() { return false; }

void CommonFunction::resetChartboostVideoViewCount() {}

int CommonFunction::getChartboostVideoViewCount() { return 0; }

void CommonFunction::initFluctBanner(const std::string& id) { (void)id; }

void CommonFunction::showFluctBanner(bool visible) { (void)visible; }

void CommonFunction::hideFluctBanner() {}

void CommonFunction::initFluctRect(const std::string& id) { (void)id; }

void CommonFunction::showFluctRect(float x, float y) {
  (void)x;
  (void)y;
}

void CommonFunction::hideFluctRect() {}

void CommonFunction::initFluctInters(const std::string& id) { (void)id; }

void CommonFunction::showFluctInters() {}

void CommonFunction::hideFluctInters() {}

void CommonFunction::initFluctIcon(const std::string& id) { (void)id; }

void CommonFunction::showFluctIcon(float x, float y) {
  (void)x;
  (void)y;
}

void CommonFunction::hideFluctIcon() {}

void CommonFunction::initAdStir() { callVoid("initAdStir", "()V", {}); }

void CommonFunction::showAdStirBanner(const std::string& media, const std::string& spot,
                                      const std::string& gravity, int flag) {
  callVoid("showAdStirBanner", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
           {arg(media), arg(spot), arg(gravity), arg(flag)});
}

void CommonFunction::removeAdStir() { callVoid("removeAdStir", "()V", {}); }

void CommonFunction::showAdStirAds(bool visible) { callVoid("showAdStirAds", "(Z)V", {arg(visible)}); }

void CommonFunction::initAdStirIcon() { callVoid("initAdStirIcon", "()V", {}); }

void CommonFunction::addAdStirIcon(const std::string& a, const std::string& b, const std::string& c, int x,
                                   int y, int z) {
  callVoid("addAdStirIcon", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;III)V",
           {arg(a), arg(b), arg(c), arg(x), arg(y), arg(z)});
}

void CommonFunction::removeAdStirIcon() { callVoid("removeAdStirIcon", "()V", {}); }

void CommonFunction::showAdStirIcon(bool visible) { callVoid("showAdStirIcon", "(Z)V", {arg(visible)}); }

void CommonFunction::initAdColony(const std::string& a, const std::string& b) {
  callVoid("initAdColony", "(Ljava/lang/String;Ljava/lang/String;)V", {arg(a), arg(b)});
}

void CommonFunction::showAdColonyVideo(const std::string& zone) {
  callVoid("showAdColonyVideo", "(Ljava/lang/String;)V", {arg(zone)});
}

bool CommonFunction::hasAdColonyVideo() { return callBool("hasAdColonyVideo", "()Z", {}); }

void CommonFunction::resetAdColonyVideoShown() { callVoid("resetAdColonyVideoShown", "()V", {}); }

bool CommonFunction::getAdColonyVideoShown() { return callBool("getAdColonyVideoShown", "()Z", {}); }

int CommonFunction::getAdColonyReward() { return callInt("getAdColonyReward", "()I", {}); }

void CommonFunction::resetAdColonyReward() { callVoid("resetAdColonyReward", "()V", {}); }

void CommonFunction::initUnityAds(const std::string& id) {
  callVoid("initUnityAds", "(Ljava/lang/String;)V", {arg(id)});
}

void CommonFunction::showUnityAdsVideo(const std::string& zone) {
  callVoid("showUnityAdsVideo", "(Ljava/lang/String;)V", {arg(zone)});
}

bool CommonFunction::hasUnityAdsVideo(const std::string& zone) {
  return callBool("hasUnityAdsVideo", "(Ljava/lang/String;)Z", {arg(zone)});
}

void CommonFunction::resetUnityAdsVideoShown() { callVoid("resetUnityAdsVideoShown", "()V", {}); }

bool CommonFunction::getUnityAdsVideoShown() { return callBool("getUnityAdsVideoShown", "()Z", {}); }

void CommonFunction::initWebViewAds(int count, float width, float height, bool flag) {
  (void)width;   // not passed to the platform
  (void)height;  // not passed to the platform
  callVoid("initWebViewAds", "(IZ)V", {arg(count), arg(flag)});
}

void CommonFunction::showWebViewAds(int slot) { callVoid("showWebViewAds", "(I)V", {arg(slot)}); }

void CommonFunction::hideWebViewAds(int slot) { callVoid("hideWebViewAds", "(I)V", {arg(slot)}); }

void CommonFunction::setWebViewAdsUrl(int slot, const std::string& url) {
  callVoid("setWebViewAdsUrl", "(Ljava/lang/String;I)V", {arg(url), arg(slot)});
}

void CommonFunction::setWebViewAdsSize(int slot, float width, float height) {
  callVoid("setWebViewAdsSize", "(FFI)V", {arg(width), arg(height), arg(slot)});
}

void CommonFunction::setWebViewAdsPos(int slot, float x, float y) {
  callVoid("setWebViewAdsPos", "(FFI)V", {arg(x), arg(y), arg(slot)});
}

void CommonFunction::initAdfurikunReward(const std::string& appId) {
  callVoid("initAdfurikunReward", "(Ljava/lang/String;)V", {arg(appId)});
}

void CommonFunction::showAdfurikunVedio() { callVoid("showAdfurikunVedio", "()V", {}); }

void CommonFunction::resetMovieReward() { callVoid("resetMovieReward", "()V", {}); }

bool CommonFunction::isAdfurikunVideoShown() { return callBool("isAdfurikunVideoShown", "()Z", {}); }

bool CommonFunction::isAdfurikunVideoPrepared() { return callBool("isAdfurikunVideoPrepared", "()Z", {}); }

void CommonFunction::initAppliPromotionVideo(const std::string& a, const std::string& b, const std::string& c,
                                             const std::string& d) {
  callVoid("setAppliPromotionVideoStatus", "(IIII)V", {arg(0), arg(1), arg(2), arg(3)});
  callVoid("initAppliPromotionVideo",
           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           {arg(a), arg(b), arg(c), arg(d)});
}
