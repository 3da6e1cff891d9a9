/*
 * Holds the table of platform methods and routes calls and answers through it, so both sides use
 * the same signature for a name. The table is built on first use and never changes; find keeps an
 * index of pointers into it. answer and call first make sure the bridge knows the table, then look
 * up the row and pass its signature along with the name. argumentsFit and resultKind work on a
 * signature text alone and need neither table nor bridge.
 */
#include "services/BridgeMethods.h"

#include <map>
#include <string_view>

namespace {

// Each constant holds the variant alternative that belongs to one result type; the explicit
// int32_t and int64_t keep the 'I' and 'J' answers apart. makeTable reads these objects, so all()
// should not be first called during static initialization of another source file, which may run
// before they are built.
const ke::BridgeValue kNothing{};
const ke::BridgeValue kNo{false};
const ke::BridgeValue kZero{int32_t{0}};
const ke::BridgeValue kZeroLong{int64_t{0}};
const ke::BridgeValue kNoText{std::string()};

// What the shell's class offers the game, by Java name. Names and signatures are the platform's:
// "initPlayServices" is reached by initLeaderboard, "showAmazonDialog" by ShowAmazonDialog, and
// "setAppliPromotionVideoStatus" by initAppliPromotionVideo.
std::vector<ke::BridgeMethodInfo> makeTable() {
  // Each row gives the name, the signature and the fallback answer. The signature lists the
  // parameter types in parentheses, then the result type: "(ILjava/lang/String;)V" takes an int
  // and a text and returns nothing. The fallback must match the result: kNothing for V, kNo for Z,
  // kZero for I, kZeroLong for J and kNoText for a text. Names must stay unique, because find
  // looks up by name alone and would see only the later of two rows.
  return {
      {"getPackageName", "()Ljava/lang/String;", kNoText},
      {"getPackageVersion", "()Ljava/lang/String;", kNoText},
      {"getOSVersion", "()Ljava/lang/String;", kNoText},
      {"getModelName", "()Ljava/lang/String;", kNoText},
      {"getApplicationLanguage", "()Ljava/lang/String;", kNoText},
      {"getCurrentTime", "()J", kZeroLong},
      {"isAppInstalled", "(Ljava/lang/String;)Z", kNo},
      {"isTablet", "()Z", kNo},
      {"showDialogAds",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
       kNothing},
      {"initWebViewIcon", "()V", kNothing},
      {"showWebViewIcon", "()V", kNothing},
      {"hideWebViewIcon", "()V", kNothing},
      {"setWebViewGravity", "(I)V", kNothing},
      {"initWebView", "()V", kNothing},
      {"hideWebView", "()V", kNothing},
      {"isWebViewVisible", "()Z", kNo},
      {"openUrl", "(Ljava/lang/String;Z)V", kNothing},
      {"preLoadUrl", "(Ljava/lang/String;)V", kNothing},
      {"isUrlPreLoaded", "()Z", kNo},
      {"showPreLoadedUrl", "()V", kNothing},
      {"initGameShare", "()V", kNothing},
      {"setGameShareInfo", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
       kNothing},
      {"showGameShare", "()V", kNothing},
      {"showGameShareMail", "()V", kNothing},
      {"showGameShareTwitter", "()V", kNothing},
      {"showGameShareFacebook", "()V", kNothing},
      {"showGameShareLine", "()V", kNothing},
      {"isGameShared", "()Z", kNo},
      {"resetGameShared", "()V", kNothing},
      {"initAidSDK", "(Ljava/lang/String;)V", kNothing},
      {"startAidSDKLoading", "()V", kNothing},
      {"stopAidSDKLoading", "()V", kNothing},
      {"showAidSDKDialog", "()V", kNothing},
      {"initAppExTrade", "(ILjava/lang/String;)V", kNothing},
      {"showAppExTrade", "(I)V", kNothing},
      {"showGameFeat", "(Ljava/lang/String;)V", kNothing},
      {"initAdlantis", "(Ljava/lang/String;)V", kNothing},
      {"initAdlantisIcon", "(IFFZ)V", kNothing},
      {"showAdlantisIcon", "(I)V", kNothing},
      {"hideAdlantisIcon", "(I)V", kNothing},
      {"initSmartMad", "(Ljava/lang/String;Ljava/lang/String;Z)V", kNothing},
      {"showSmartMad", "()V", kNothing},
      {"hideSmartMad", "()V", kNothing},
      {"initPlayServices", "()V", kNothing},
      {"signInGooglePlayServices", "()V", kNothing},
      {"signOutGooglePlayServices", "()V", kNothing},
      {"hasSignedInGooglePlayServices", "()Z", kNo},
      {"showLeaderboard", "(Ljava/lang/String;)V", kNothing},
      {"addRanking", "(ILjava/lang/String;)V", kNothing},
      {"showAchievements", "()V", kNothing},
      {"addAchievement", "(Ljava/lang/String;)V", kNothing},
      {"addAchievementWithPercentage", "(Ljava/lang/String;I)V", kNothing},
      {"showPlayHaven", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", kNothing},
      {"initFacebook", "(Z)V", kNothing},
      {"logoutFacebook", "()V", kNothing},
      {"isFacebookLogin", "()Z", kNo},
      {"getFacebookID", "()Ljava/lang/String;", kNoText},
      {"getFacebookUserName", "()Ljava/lang/String;", kNoText},
      {"getFacebookAccessToken", "()Ljava/lang/String;", kNoText},
      {"getFacebookFriendCount", "()I", kZero},
      {"getFacebookFriendID", "(I)Ljava/lang/String;", kNoText},
      {"findFacebookFriendID", "(Ljava/lang/String;)I", kZero},
      {"getFacebookFriendName", "(I)Ljava/lang/String;", kNoText},
      {"initAmazon", "(Ljava/lang/String;Z)V", kNothing},
      {"showAmazon", "()V", kNothing},
      {"hideAmazon", "()V", kNothing},
      {"showAmazonDialog", "()V", kNothing},
      {"initAdfurikun", "()V", kNothing},
      {"addAdfurikun", "(Ljava/lang/String;IIII)V", kNothing},
      {"showAdfurikun", "(I)V", kNothing},
      {"hideAdfurikun", "(I)V", kNothing},
      {"initAdfurikunInterstitial", "(Ljava/lang/String;)V", kNothing},
      {"showAdfurikunInterstitial", "()V", kNothing},
      {"canUseAppliPromotionVideoAds", "()Z", kNo},
      {"showAppliPromotionVideoAds", "()V", kNothing},
      {"resetAppliPromotionVideoAds", "()V", kNothing},
      {"getAppliPromotionVideoAdsStatus", "()I", kZero},
      {"initAppFlood", "(Ljava/lang/String;Ljava/lang/String;)V", kNothing},
      {"showAppFloodFullScreen", "()V", kNothing},
      {"initNendInterstitial", "(Ljava/lang/String;Ljava/lang/String;)V", kNothing},
      {"showNendInterstitial", "()V", kNothing},
      {"scheduleNotification", "(Ljava/lang/String;Ljava/lang/String;IIZI)V", kNothing},
      {"isNotificationScheduled", "(Ljava/lang/String;)Z", kNo},
      {"getScheduledNotifications", "()Ljava/lang/String;", kNoText},
      {"cancelNotification", "(Ljava/lang/String;)V", kNothing},
      {"cancelAllNotifications", "()V", kNothing},
      {"initAdStir", "()V", kNothing},
      {"showAdStirBanner", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", kNothing},
      {"removeAdStir", "()V", kNothing},
      {"showAdStirAds", "(Z)V", kNothing},
      {"initAdStirIcon", "()V", kNothing},
      {"addAdStirIcon", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;III)V", kNothing},
      {"removeAdStirIcon", "()V", kNothing},
      {"showAdStirIcon", "(Z)V", kNothing},
      {"initAdColony", "(Ljava/lang/String;Ljava/lang/String;)V", kNothing},
      {"showAdColonyVideo", "(Ljava/lang/String;)V", kNothing},
      {"hasAdColonyVideo", "()Z", kNo},
      {"resetAdColonyVideoShown", "()V", kNothing},
      {"getAdColonyVideoShown", "()Z", kNo},
      {"getAdColonyReward", "()I", kZero},
      {"resetAdColonyReward", "()V", kNothing},
      {"initUnityAds", "(Ljava/lang/String;)V", kNothing},
      {"showUnityAdsVideo", "(Ljava/lang/String;)V", kNothing},
      {"hasUnityAdsVideo", "(Ljava/lang/String;)Z", kNo},
      {"resetUnityAdsVideoShown", "()V", kNothing},
      {"getUnityAdsVideoShown", "()Z", kNo},
      {"initWebViewAds", "(IZ)V", kNothing},
      {"showWebViewAds", "(I)V", kNothing},
      {"hideWebViewAds", "(I)V", kNothing},
      {"setWebViewAdsUrl", "(Ljava/lang/String;I)V", kNothing},
      {"setWebViewAdsSize", "(FFI)V", kNothing},
      {"setWebViewAdsPos", "(FFI)V", kNothing},
      {"initAdfurikunReward", "(Ljava/lang/String;)V", kNothing},
      {"showAdfurikunVedio", "()V", kNothing},
      {"resetMovieReward", "()V", kNothing},
      {"isAdfurikunVideoShown", "()Z", kNo},
      {"isAdfurikunVideoPrepared", "()Z", kNo},
      {"setAppliPromotionVideoStatus", "(IIII)V", kNothing},
      {"initAppliPromotionVideo",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", kNothing},
  };
}

// The closing semicolon belongs to the type, so skipping this many characters lands exactly on the
// next parameter.
constexpr std::string_view kText = "Ljava/lang/String;";

// The parameter letters of a signature ('L' for a text); false when it is not "(...)R".
bool parameterKinds(const std::string& signature, std::string& kinds) {
  // Walks the parameters from just after the opening parenthesis. For "(Ljava/lang/String;Z)V" the
  // text type takes 18 characters, moving i from 1 to 19; 'Z' moves it to 20, where ')' ends the
  // loop, and kinds is "LZ". On failure kinds may hold a partial result, so callers must check the
  // return value first.
  kinds.clear();
  if (signature.empty() || signature[0] != '(') return false;
  size_t i = 1;
  while (i < signature.size() && signature[i] != ')') {
    // compare clips the range at the end of the signature, so a truncated type simply does not
    // match and nothing is read past the end.
    if (signature.compare(i, kText.size(), kText) == 0) {
      kinds += 'L';
      i += kText.size();
    } else {
      // Any other character is taken as a kind of its own without a check here. An array such as
      // "[I" therefore yields '[' and 'I', and fits later refuses the '['.
      kinds += signature[i++];
    }
  }
  // The loop also stops at the end of the text; only a ')' that was found leaves i inside it.
  return i < signature.size();
}

// Matches the exact alternative without converting: an int32_t does not fit 'J', nor an int64_t
// 'I'. Kinds outside these five are refused, so a new parameter type in the table needs a case
// here before argumentsFit can accept it.
bool fits(char kind, const ke::BridgeValue& v) {
  switch (kind) {
    case 'L':
      return std::holds_alternative<std::string>(v);
    case 'I':
      return std::holds_alternative<int32_t>(v);
    case 'J':
      return std::holds_alternative<int64_t>(v);
    case 'Z':
      return std::holds_alternative<bool>(v);
    case 'F':
      return std::holds_alternative<float>(v);
    default:
      return false;
  }
}

}  // namespace

// A function-local static is initialized once, even with several threads calling. The vector must
// stay unmodified afterwards, because find hands out pointers to its elements.
const std::vector<ke::BridgeMethodInfo>& BridgeMethods::all() {
  static const std::vector<ke::BridgeMethodInfo> table = makeTable();
  return table;
}

const ke::BridgeMethodInfo* BridgeMethods::find(const std::string& name) {
  // The lambda runs once, on the first lookup, and calls all(), so the table exists before the
  // index points into it.
  static const std::map<std::string, const ke::BridgeMethodInfo*> byName = [] {
    std::map<std::string, const ke::BridgeMethodInfo*> m;
    // The reference is essential: iterating by value would store the address of a loop copy that
    // is gone after each step.
    for (const auto& row : all()) m[row.name] = &row;
    return m;
  }();
  auto it = byName.find(name);
  // The returned row lives as long as the table, so callers may keep the pointer but do not own
  // it.
  return it == byName.end() ? nullptr : it->second;
}

void BridgeMethods::declare(ke::PlatformBridge& bridge) {
  // The question goes to the bridge instead of a flag kept here, so each bridge object that comes
  // through gets the table, such as a fresh one in a test.
  if (!bridge.isDeclared(kClassPath)) bridge.declareClass(kClassPath, all());
}

void BridgeMethods::answer(ke::PlatformBridge& bridge, const std::string& name, ke::BridgeMethod fn) {
  // The table has to be declared before the registration, since the bridge checks the name and
  // signature against it.
  declare(bridge);
  const ke::BridgeMethodInfo* row = find(name);
  // An unlisted name goes to the bridge as it is, which refuses it loudly.
  bridge.registerMethod(kClassPath, name, row ? row->signature : std::string(), std::move(fn));
}

// Mirrors answer: the same row supplies the signature on both sides, so a call meets the function
// registered under that name. For an unlisted name the signature is empty, and the bridge deals
// with it.
std::optional<ke::BridgeValue> BridgeMethods::call(ke::PlatformBridge& bridge, const std::string& name,
                                                   const ke::BridgeArgs& args) {
  declare(bridge);
  const ke::BridgeMethodInfo* row = find(name);
  return bridge.call(kClassPath, name, row ? row->signature : std::string(), args);
}

bool BridgeMethods::argumentsFit(const std::string& signature, const ke::BridgeArgs& args) {
  std::string kinds;
  // parameterKinds must run first, as it fills kinds. Equal sizes then make kinds[i] valid in the
  // loop and rule out missing or surplus arguments: "(IFFZ)V" needs exactly four, and "()V" fits
  // only an empty list.
  if (!parameterKinds(signature, kinds) || kinds.size() != args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (!fits(kinds[i], args[i])) return false;
  }
  return true;
}

// Returns just the first character after the parenthesis, so "()J" gives 'J' and
// "()Ljava/lang/String;" gives 'L'. A signature without ')' or with nothing behind it gives '?',
// which is no type letter and so cannot be mistaken for a result.
char BridgeMethods::resultKind(const std::string& signature) {
  size_t close = signature.find(')');
  if (close == std::string::npos || close + 1 >= signature.size()) return '?';
  return signature[close + 1];
}
