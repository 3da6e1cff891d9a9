/*
 * Turns the game's calls for platform features into bridge calls by method name. A wrapper packs
 * its arguments and goes through callVoid, callBool, callInt, callLong or callString to
 * callPlatform, which finds the method's row in the BridgeMethods table, checks the argument
 * kinds, calls the bridge and falls back to the row's answer when none came. Each caller's name
 * has a slot that keeps the row, the bridge's lookup and the argument storage between calls. The
 * web view ads also remember what was last sent, so repeated requests stop here. None of this
 * state is locked here, so calls must not overlap from several threads. Some wrappers are empty
 * and reach no platform method.
 */
#include "services/CommonFunction.h"

#include <set>
#include <type_traits>

#include "engine/base/Assert.h"

// Made on the first call and kept for the life of the engine context (destroyed with it at exit,
// so a leak check of the whole process stays clean).
CommonFunction* CommonFunction::getInstance() { return &ke::context().object<CommonFunction>(); }

namespace {

// What a platform method answered, as a number (false, 0 when it answered nothing or a text).
int64_t asNumber(const std::optional<ke::BridgeValue>& v) {
  // An empty answer is told apart first, because the visit below needs a value to look into.
  if (!v) return 0;
  // The visitor names int64_t as its result because std::visit needs one return type for every
  // alternative. A float loses its fraction towards zero, so 2.9 reads as 2, and a text reads as 0
  // even when it holds digits.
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

// The kinds of the arguments (which alternative each holds), as a text of one letter each.
bool kindsMatch(const std::string& kinds, const ke::BridgeArgs& args) {
  if (kinds.size() != args.size() + 1) return false;  // + 1: never checked is the empty text
  // The sizes already agree apart from the closing mark, so the loop compares only the letters and
  // args[i] stays in range.
  for (size_t i = 0; i < args.size(); ++i) {
    if (kinds[i] != static_cast<char>('a' + args[i].index())) return false;
  }
  return true;
}

// Writes one letter per argument, counted from 'a' by the index of the alternative it holds, then
// a closing '.'. Two arguments with indexes 0 and 2 give "ac.", and a call without arguments gives
// ".". That mark is what lets kindsMatch tell a checked empty list from a slot that was never
// checked.
void rememberKinds(std::string& kinds, const ke::BridgeArgs& args) {
  kinds.clear();
  for (const auto& a : args) kinds += static_cast<char>('a' + a.index());
  kinds += '.';
}

}  // namespace

// Finds the slot of a caller's name, first in a small table indexed by the address of the text,
// then in slots_. Two names that fall on the same place push each other out of the small table,
// which costs only the slower lookup since slots_ keeps both. The returned reference and the
// pointers in recentSlot_ outlive later insertions, so slots_ must be a container that does not
// move its elements when it grows.
CommonFunction::Slot& CommonFunction::slotFor(const char* method) {
  const size_t at = (reinterpret_cast<uintptr_t>(method) >> 3) % kRecent;
  // Only the address is compared here, not the characters. Should the same address later hold
  // another name, the check against the row's name in callPlatform notices it.
  if (recentName_[at] == method) return *recentSlot_[at];
  Slot& slot = slots_[method];
  recentName_[at] = method;
  recentSlot_[at] = &slot;
  return slot;
}

// Calls a method of the table under its signature; what the platform answers, else the table's
// answer for a platform without the method. A name the table lacks is refused by the bridge.
std::optional<ke::BridgeValue> CommonFunction::callPlatform(const char* method, Args list) {
  // Built once, so a call does not make a new string for the class path.
  static const std::string classPath(kClassPath);
  auto& bridge = ke::context().bridge();
  // The main screen calls a few methods every frame: their rows and what the bridge found for
  // them are kept by the caller's name text (checked, in case the same address names another).
  Slot& slot = slotFor(method);
  // Everything in the slot belongs to one name. When the name differs, the bridge's lookup and the
  // checked kinds must go along with the row, or the new method would be called through the old
  // one's lookup and skip its own argument check. A name the table lacks leaves the row null, so
  // it is searched again on the next call.
  if (!slot.row || slot.row->name != method) {
    slot.row = BridgeMethods::find(method);
    slot.cache = {};
    slot.checkedKinds.clear();
  }
  // The slot's argument list is reused to spare an allocation per call. If the platform's side
  // calls the same method again before answering, the outer call's list is still in use, so the
  // inner call fills a list of its own.
  ke::BridgeArgs own;
  ke::BridgeArgs& args = slot.calling ? own : slot.args;
  args.assign(list);
  // A lookup the bridge still stands by was made after the class was declared.
  if (!bridge.isCurrent(slot.cache)) BridgeMethods::declare(bridge);
  const ke::BridgeMethodInfo* row = slot.row;
  // Without a row there is neither a signature to check nor a fallback, so whatever the bridge
  // returns goes straight to the caller.
  if (!row) return bridge.call(classPath, method, std::string(), args);
  // Whether arguments fit a signature depends on their kinds only: checked once per pattern.
  if (!kindsMatch(slot.checkedKinds, args)) {
    // Remembered before the check, so a pattern that does not fit is not checked again on each
    // repeat. Only the latest pattern is kept: a method called in turn with two different patterns
    // is checked every time.
    rememberKinds(slot.checkedKinds, args);
    if (!BridgeMethods::argumentsFit(row->signature, args)) {
      // One set serves all the methods, so a method is reported once however many patterns of it
      // fail. The report does not leave the function: where the assert lets execution go on, the
      // call is still made with the same arguments.
      static std::set<std::string> reported;
      if (reported.insert(method).second) {
        KE_ASSERT(false, "CommonFunction: the arguments of %s do not fit %s", method, row->signature.c_str());
      }
    }
  }
  // Only the call that set the mark may clear it. If an inner call cleared it on return, a second
  // inner call would take the slot's list and overwrite the arguments the outer call is still
  // using.
  const bool outer = !slot.calling;
  slot.calling = true;
  // The slot's cache goes along so that the bridge can use its earlier lookup of this method
  // instead of searching by name and signature again.
  auto answer = bridge.call(classPath, row->name, row->signature, args, slot.cache);
  if (outer) slot.calling = false;
  // The test is whether an answer exists, not what it holds: a false, a 0 or an empty text from
  // the platform is passed on, and only a missing answer is replaced by the fallback.
  return answer ? answer : std::optional<ke::BridgeValue>(row->fallback);
}

// Drops the answer, so the caller cannot learn whether the platform has the method.
void CommonFunction::callVoid(const char* method, Args args) { callPlatform(method, args); }

// Any number other than 0 counts as true, so an int answer of 2 is true. A float is cut to a whole
// number first, so 0.5 is false.
bool CommonFunction::callBool(const char* method, Args args) {
  return asNumber(callPlatform(method, args)) != 0;
}

// Keeps only what fits an int. An answer that may need 64 bits has to be read with callLong.
int CommonFunction::callInt(const char* method, Args args) {
  return static_cast<int>(asNumber(callPlatform(method, args)));
}

int64_t CommonFunction::callLong(const char* method, Args args) {
  return asNumber(callPlatform(method, args));
}

// Takes the answer only if it really is a text. A number is not converted, and anything else gives
// the empty text, so callers need no check for a missing value.
std::string CommonFunction::callString(const char* method, Args args) {
  const auto v = callPlatform(method, args);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return std::string();
}

std::string CommonFunction::getPackageName() { return callString("getPackageName", {}); }

std::string CommonFunction::getPackageVersion() { return callString("getPackageVersion", {}); }

std::string CommonFunction::getOSVersion() { return callString("getOSVersion", {}); }

std::string CommonFunction::getModelName() { return callString("getModelName", {}); }

std::string CommonFunction::getApplicationLanguage() { return callString("getApplicationLanguage", {}); }

// Read with callLong because callInt would cut a 64-bit answer down to an int.
int64_t CommonFunction::getCurrentTime() { return callLong("getCurrentTime", {}); }

bool CommonFunction::isAppInstalled(const std::string& scheme) {
  return callBool("isAppInstalled", {arg(scheme)});
}

bool CommonFunction::isTablet() { return callBool("isTablet", {}); }

void CommonFunction::showDialogAds(const std::string& title, const std::string& message,
                                   const std::string& cancelLabel, const std::string& installLabel,
                                   const std::string& url) {
  // The arguments must stand in the order of the table's signature. All five are texts, so the
  // check of kinds cannot notice two of them swapped.
  callVoid("showDialogAds", {arg(title), arg(message), arg(cancelLabel), arg(installLabel), arg(url)});
}

void CommonFunction::initWebViewIcon() { callVoid("initWebViewIcon", {}); }

void CommonFunction::showWebViewIcon() { callVoid("showWebViewIcon", {}); }

void CommonFunction::hideWebViewIcon() { callVoid("hideWebViewIcon", {}); }

void CommonFunction::setWebViewGravity(int gravity) { callVoid("setWebViewGravity", {arg(gravity)}); }

void CommonFunction::initWebView() { callVoid("initWebView", {}); }

void CommonFunction::hideWebView() { callVoid("hideWebView", {}); }

bool CommonFunction::isWebViewVisible() { return callBool("isWebViewVisible", {}); }

void CommonFunction::openUrl(const std::string& url, bool flag) {
  callVoid("openUrl", {arg(url), arg(flag)});
}

void CommonFunction::preLoadUrl(const std::string& url) { callVoid("preLoadUrl", {arg(url)}); }

bool CommonFunction::isUrlPreLoaded() { return callBool("isUrlPreLoaded", {}); }

void CommonFunction::showPreLoadedUrl() { callVoid("showPreLoadedUrl", {}); }

void CommonFunction::initGameShare() { callVoid("initGameShare", {}); }

void CommonFunction::setGameShareInfo(const std::string& title, const std::string& description,
                                      const std::string& url, const std::string& image) {
  callVoid("setGameShareInfo", {arg(title), arg(description), arg(url), arg(image)});
}

void CommonFunction::showGameShare() { callVoid("showGameShare", {}); }

void CommonFunction::showGameShareMail() { callVoid("showGameShareMail", {}); }

void CommonFunction::showGameShareTwitter() { callVoid("showGameShareTwitter", {}); }

void CommonFunction::showGameShareFacebook() { callVoid("showGameShareFacebook", {}); }

void CommonFunction::showGameShareLine() { callVoid("showGameShareLine", {}); }

bool CommonFunction::isGameShared() { return callBool("isGameShared", {}); }

void CommonFunction::resetGameShared() { callVoid("resetGameShared", {}); }

void CommonFunction::initAidSDK(const std::string& id) { callVoid("initAidSDK", {arg(id)}); }

void CommonFunction::startAidSDKLoading() { callVoid("startAidSDKLoading", {}); }

void CommonFunction::stopAidSDKLoading() { callVoid("stopAidSDKLoading", {}); }

void CommonFunction::showAidSDKDialog() { callVoid("showAidSDKDialog", {}); }

void CommonFunction::initAppExTrade(int type, const std::string& id) {
  callVoid("initAppExTrade", {arg(type), arg(id)});
}

void CommonFunction::showAppExTrade(int type) { callVoid("showAppExTrade", {arg(type)}); }

// Has no effect; the platform receives the id with each showGameFeat call instead.
void CommonFunction::initGameFeat(const std::string& id) { (void)id; }

void CommonFunction::showGameFeat(const std::string& id) { callVoid("showGameFeat", {arg(id)}); }

void CommonFunction::initAdlantis(const std::string& id) { callVoid("initAdlantis", {arg(id)}); }

void CommonFunction::initAdlantisIcon(int count, float x, float y, bool flag) {
  callVoid("initAdlantisIcon", {arg(count), arg(x), arg(y), arg(flag)});
}

void CommonFunction::showAdlantisIcon(int index) { callVoid("showAdlantisIcon", {arg(index)}); }

void CommonFunction::hideAdlantisIcon(int index) { callVoid("hideAdlantisIcon", {arg(index)}); }

void CommonFunction::initSmartMad(const std::string& a, const std::string& b, bool flag) {
  callVoid("initSmartMad", {arg(a), arg(b), arg(flag)});
}

void CommonFunction::showSmartMad() { callVoid("showSmartMad", {}); }

void CommonFunction::hideSmartMad() { callVoid("hideSmartMad", {}); }

void CommonFunction::initLeaderboard(const std::string& key, int flag) {
  (void)key;   // not passed to the platform
  (void)flag;  // not passed to the platform
  // The platform method has another name than this wrapper and takes no arguments. The
  // leaderboard's id travels later, with showLeaderboard and addRanking.
  callVoid("initPlayServices", {});
}

void CommonFunction::signInGooglePlayServices() { callVoid("signInGooglePlayServices", {}); }

void CommonFunction::signOutGooglePlayServices() { callVoid("signOutGooglePlayServices", {}); }

bool CommonFunction::hasSignedInGooglePlayServices() { return callBool("hasSignedInGooglePlayServices", {}); }

void CommonFunction::showLeaderboard(const std::string& id) { callVoid("showLeaderboard", {arg(id)}); }

void CommonFunction::addRanking(int score, const std::string& id) {
  // The score goes before the id, while addAchievementWithPercentage sends its id first. Each list
  // follows its own row in the table, and swapping a number with a text would fail the check in
  // callPlatform.
  callVoid("addRanking", {arg(score), arg(id)});
}

void CommonFunction::showAchievements() { callVoid("showAchievements", {}); }

void CommonFunction::addAchievement(const std::string& id) { callVoid("addAchievement", {arg(id)}); }

void CommonFunction::addAchievementWithPercentage(const std::string& id, int percent) {
  callVoid("addAchievementWithPercentage", {arg(id), arg(percent)});
}

void CommonFunction::showPlayHaven(const std::string& token, const std::string& secret,
                                   const std::string& placement) {
  callVoid("showPlayHaven", {arg(token), arg(secret), arg(placement)});
}

void CommonFunction::initFacebook(bool flag) { callVoid("initFacebook", {arg(flag)}); }

void CommonFunction::logoutFacebook() { callVoid("logoutFacebook", {}); }

bool CommonFunction::isFacebookLogin() { return callBool("isFacebookLogin", {}); }

std::string CommonFunction::getFacebookID() { return callString("getFacebookID", {}); }

std::string CommonFunction::getFacebookUserName() { return callString("getFacebookUserName", {}); }

std::string CommonFunction::getFacebookAccessToken() { return callString("getFacebookAccessToken", {}); }

int CommonFunction::getFacebookFriendCount() { return callInt("getFacebookFriendCount", {}); }

std::string CommonFunction::getFacebookFriendID(int index) {
  return callString("getFacebookFriendID", {arg(index)});
}

int CommonFunction::findFacebookFriendID(const std::string& id) {
  return callInt("findFacebookFriendID", {arg(id)});
}

std::string CommonFunction::getFacebookFriendName(int index) {
  return callString("getFacebookFriendName", {arg(index)});
}

void CommonFunction::initAmazon(const std::string& key, bool flag) {
  callVoid("initAmazon", {arg(key), arg(flag)});
}

void CommonFunction::showAmazon() { callVoid("showAmazon", {}); }

void CommonFunction::hideAmazon() { callVoid("hideAmazon", {}); }

// The platform's name begins with a small letter, unlike this method's. The text must match the
// table exactly, or no row is found.
void CommonFunction::ShowAmazonDialog() { callVoid("showAmazonDialog", {}); }

void CommonFunction::initAdfurikun() { callVoid("initAdfurikun", {}); }

void CommonFunction::addAdfurikun(const std::string& id, int a, int b, int c, int d) {
  callVoid("addAdfurikun", {arg(id), arg(a), arg(b), arg(c), arg(d)});
}

void CommonFunction::showAdfurikun(int index) { callVoid("showAdfurikun", {arg(index)}); }

void CommonFunction::hideAdfurikun(int index) { callVoid("hideAdfurikun", {arg(index)}); }

void CommonFunction::initAdfurikunInterstitial(const std::string& id) {
  callVoid("initAdfurikunInterstitial", {arg(id)});
}

void CommonFunction::showAdfurikunInterstitial() { callVoid("showAdfurikunInterstitial", {}); }

// This and the three wall icon methods that follow send nothing to the platform, so callers may
// call them in any order without effect.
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

bool CommonFunction::canUseAppliPromotionVideoAds() { return callBool("canUseAppliPromotionVideoAds", {}); }

void CommonFunction::showAppliPromotionVideoAds() { callVoid("showAppliPromotionVideoAds", {}); }

void CommonFunction::resetAppliPromotionVideoAds() { callVoid("resetAppliPromotionVideoAds", {}); }

int CommonFunction::getAppliPromotionVideoAdsStatus() {
  return callInt("getAppliPromotionVideoAdsStatus", {});
}

// The video icon pair is empty, unlike the video ads methods above, which do reach the platform.
void CommonFunction::showAppliPromotionVideoIcon(float x, float y) {
  (void)x;
  (void)y;
}

void CommonFunction::hideAppliPromotionVideoIcon() {}

void CommonFunction::initAppFlood(const std::string& a, const std::string& b) {
  callVoid("initAppFlood", {arg(a), arg(b)});
}

void CommonFunction::showAppFloodFullScreen() { callVoid("showAppFloodFullScreen", {}); }

void CommonFunction::initNendInterstitial(const std::string& apiKey, const std::string& spotId) {
  callVoid("initNendInterstitial", {arg(apiKey), arg(spotId)});
}

void CommonFunction::showNendInterstitial() { callVoid("showNendInterstitial", {}); }

void CommonFunction::scheduleNotification(const std::string& message, const std::string& key, int delay,
                                          int extra, bool repeat, int interval) {
  // Three kinds are mixed here: two texts, two ints, a bool and an int, in that order. The key is
  // the same text that isNotificationScheduled and cancelNotification take to name one
  // notification.
  callVoid("scheduleNotification",
           {arg(message), arg(key), arg(delay), arg(extra), arg(repeat), arg(interval)});
}

bool CommonFunction::isNotificationScheduled(const std::string& key) {
  return callBool("isNotificationScheduled", {arg(key)});
}

std::string CommonFunction::getScheduledNotifications() {
  return callString("getScheduledNotifications", {});
}

void CommonFunction::cancelNotification(const std::string& key) {
  callVoid("cancelNotification", {arg(key)});
}

void CommonFunction::cancelAllNotifications() { callVoid("cancelAllNotifications", {}); }

// The Chartboost methods work without the platform: nothing is started or shown, and the two
// queries give fixed answers.
void CommonFunction::initChartboost(const std::string& a, const std::string& b) {
  (void)a;
  (void)b;
}

void CommonFunction::showChartboostRewardVideo() {}

// Always false, so a caller that asks before showing a video never gets as far as showing one.
bool CommonFunction::hasChartboostRewardedVideo() { return false; }

void CommonFunction::resetChartboostVideoViewCount() {}

// Stays 0 whatever was shown or reset, so a caller that waits for the count to rise waits in vain.
int CommonFunction::getChartboostVideoViewCount() { return 0; }

// The Fluct banner, rectangle, interstitial and icon methods from here on ignore their arguments
// and call nothing.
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

void CommonFunction::initAdStir() { callVoid("initAdStir", {}); }

void CommonFunction::showAdStirBanner(const std::string& media, const std::string& spot,
                                      const std::string& gravity, int flag) {
  callVoid("showAdStirBanner", {arg(media), arg(spot), arg(gravity), arg(flag)});
}

void CommonFunction::removeAdStir() { callVoid("removeAdStir", {}); }

void CommonFunction::showAdStirAds(bool visible) { callVoid("showAdStirAds", {arg(visible)}); }

void CommonFunction::initAdStirIcon() { callVoid("initAdStirIcon", {}); }

void CommonFunction::addAdStirIcon(const std::string& a, const std::string& b, const std::string& c, int x,
                                   int y, int z) {
  callVoid("addAdStirIcon", {arg(a), arg(b), arg(c), arg(x), arg(y), arg(z)});
}

void CommonFunction::removeAdStirIcon() { callVoid("removeAdStirIcon", {}); }

void CommonFunction::showAdStirIcon(bool visible) { callVoid("showAdStirIcon", {arg(visible)}); }

void CommonFunction::initAdColony(const std::string& a, const std::string& b) {
  callVoid("initAdColony", {arg(a), arg(b)});
}

void CommonFunction::showAdColonyVideo(const std::string& zone) {
  callVoid("showAdColonyVideo", {arg(zone)});
}

bool CommonFunction::hasAdColonyVideo() { return callBool("hasAdColonyVideo", {}); }

void CommonFunction::resetAdColonyVideoShown() { callVoid("resetAdColonyVideoShown", {}); }

bool CommonFunction::getAdColonyVideoShown() { return callBool("getAdColonyVideoShown", {}); }

int CommonFunction::getAdColonyReward() { return callInt("getAdColonyReward", {}); }

void CommonFunction::resetAdColonyReward() { callVoid("resetAdColonyReward", {}); }

void CommonFunction::initUnityAds(const std::string& id) { callVoid("initUnityAds", {arg(id)}); }

void CommonFunction::showUnityAdsVideo(const std::string& zone) {
  callVoid("showUnityAdsVideo", {arg(zone)});
}

bool CommonFunction::hasUnityAdsVideo(const std::string& zone) {
  return callBool("hasUnityAdsVideo", {arg(zone)});
}

void CommonFunction::resetUnityAdsVideoShown() { callVoid("resetUnityAdsVideoShown", {}); }

bool CommonFunction::getUnityAdsVideoShown() { return callBool("getUnityAdsVideoShown", {}); }

void CommonFunction::initWebViewAds(int count, float width, float height, bool flag) {
  (void)width;   // not passed to the platform
  (void)height;  // not passed to the platform
  // What was remembered describes the views before this call. Without the reset, a show, hide or
  // position equal to the last one sent would be held back and the newly initialised views would
  // miss it.
  for (WebViewAdSent& sent : sentSlots_) sent = WebViewAdSent{};
  callVoid("initWebViewAds", {arg(count), arg(flag)});
}

// Gives the remembered state of a slot, or null for a negative slot or one from kRememberedSlots
// up. Callers take null to mean that nothing is known and pass the request on every time, so such
// slots still work, only without the saving.
CommonFunction::WebViewAdSent* CommonFunction::sentSlot(int slot) {
  return slot >= 0 && slot < kRememberedSlots ? &sentSlots_[slot] : nullptr;
}

void CommonFunction::showWebViewAds(int slot) {
  WebViewAdSent* sent = sentSlot(slot);
  // A repeat stops here. Of show, show, hide on slot 0, the first and the third reach the platform
  // and the second does not.
  if (sent && sent->shown == 1) return;
  // Set before the call, so a show of the same slot made while the platform is still answering is
  // also held back. The platform's answer is not looked at.
  if (sent) sent->shown = 1;
  callVoid("showWebViewAds", {arg(slot)});
}

void CommonFunction::hideWebViewAds(int slot) {
  WebViewAdSent* sent = sentSlot(slot);
  // The mirror of showWebViewAds on the same field: each one overwrites the other's mark, so a
  // change of state always gets through.
  if (sent && sent->shown == 0) return;
  if (sent) sent->shown = 0;
  callVoid("hideWebViewAds", {arg(slot)});
}

void CommonFunction::setWebViewAdsUrl(int slot, const std::string& url) {
  // The slot goes last on the platform's side, though it comes first here. The address is not
  // remembered, so setting the same one again is sent again.
  callVoid("setWebViewAdsUrl", {arg(url), arg(slot)});
}

void CommonFunction::setWebViewAdsSize(int slot, float width, float height) {
  // Sent on every call too, unlike the position, and again with the slot last.
  callVoid("setWebViewAdsSize", {arg(width), arg(height), arg(slot)});
}

void CommonFunction::setWebViewAdsPos(int slot, float x, float y) {
  // The placed mark is needed because the stored coordinates mean nothing before the first
  // position. Without it, a first position that happened to equal the initial values would never
  // be sent.
  WebViewAdSent* sent = sentSlot(slot);
  // Compared as the floats they are: a position that is not a number is always passed on.
  if (sent && sent->placed && sent->x == x && sent->y == y) return;
  // Replaces the whole entry but carries the shown state over, so moving a view does not disturb
  // what showWebViewAds and hideWebViewAds hold back.
  if (sent) *sent = WebViewAdSent{true, x, y, sent->shown};
  callVoid("setWebViewAdsPos", {arg(x), arg(y), arg(slot)});
}

void CommonFunction::initAdfurikunReward(const std::string& appId) {
  callVoid("initAdfurikunReward", {arg(appId)});
}

// The spelling is part of the name looked up in the table. Changing the text here alone would
// leave the call without a row.
void CommonFunction::showAdfurikunVedio() { callVoid("showAdfurikunVedio", {}); }

void CommonFunction::resetMovieReward() { callVoid("resetMovieReward", {}); }

bool CommonFunction::isAdfurikunVideoShown() { return callBool("isAdfurikunVideoShown", {}); }

bool CommonFunction::isAdfurikunVideoPrepared() { return callBool("isAdfurikunVideoPrepared", {}); }

void CommonFunction::initAppliPromotionVideo(const std::string& a, const std::string& b, const std::string& c,
                                             const std::string& d) {
  // Goes out before the init call, so the platform has these four numbers by the time it
  // initialises. Keep the two calls in this order.
  callVoid("setAppliPromotionVideoStatus", {arg(0), arg(1), arg(2), arg(3)});
  callVoid("initAppliPromotionVideo", {arg(a), arg(b), arg(c), arg(d)});
}
