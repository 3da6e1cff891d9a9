#include "services/ApplicationLogin.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/OutsideText.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Json.h"
#include "engine/services/SettingsStore.h"
#include "persistence/Base64.h"
#include "persistence/SaveKeys.h"
#include "services/AdvertisementManager.h"
#include "services/CommonFunction.h"
#include "services/GameConfig.h"

namespace {

constexpr int kIconEntries = 10;
constexpr size_t kLoggedAnswerChars = 4000;

// The cast to unsigned char is required because std::tolower is undefined for negative values,
// which a plain char may hold.
std::string lowered(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The host of "host", "host:port", "[::1]:port" (user information is not taken).
std::string hostOf(const std::string& authority) {
  // A bracketed IPv6 address holds colons of its own, so it ends at the bracket: "[::1]:8080"
  // gives "[::1]". Without a closing bracket the result is empty, which isLoopbackHost does not
  // accept.
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    return close == std::string::npos ? "" : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

// 127.a.b.c written as four decimal numbers.
bool isLoopbackIpv4(const std::string& host) {
  int parts = 0;
  size_t at = 0;
  // The bound is <= so that a trailing dot still gets a turn: in "127.0.0.1." the last part is
  // empty and the host is refused, where < would stop after four good parts.
  while (at <= host.size()) {
    size_t dot = host.find('.', at);
    const std::string part = host.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    // At most three digits reach std::stoi below, so it can neither throw nor overflow.
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos)
      return false;
    if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
    ++parts;
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  return parts == 4;
}

bool isLoopbackHost(const std::string& host) {
  const std::string h = lowered(host);
  return h == "localhost" || h == "[::1]" || isLoopbackIpv4(h);
}

std::optional<std::string> textMember(const ke::JsonValue& object, const std::string& name) {
  return object.getString(name);
}

}  // namespace

ApplicationLogin::ApplicationLogin(AdvertisementManager* manager) : adsManager(manager) {}

// Destruction releases the only shared_ptr behind alive, so an answer arriving later finds its
// token expired.
ApplicationLogin::~ApplicationLogin() = default;

std::optional<std::string> ApplicationLogin::requestUrl(const std::string& configuredAddress) {
  std::string address = configuredAddress;
  while (!address.empty() && std::isspace(static_cast<unsigned char>(address.back()))) address.pop_back();
  while (!address.empty() && std::isspace(static_cast<unsigned char>(address.front()))) address.erase(0, 1);
  std::string scheme = "https";
  if (size_t sep = address.find("://"); sep != std::string::npos) {
    scheme = lowered(address.substr(0, sep));
    address = address.substr(sep + 3);
  }
  while (!address.empty() && address.back() == '/') address.pop_back();
  const bool plain = scheme == "http";
  if (!plain && scheme != "https") {
    ke::log("ApplicationLogin: the service address must be an http or https address; no request");
    return std::nullopt;
  }
  // The scheme must be gone by now, since its slashes would be refused here. Excluding '@' also
  // matters to hostOf, which would read "localhost" out of "localhost:1@other".
  if (address.empty() || address.find_first_of(" \t\r\n/?#@\\") != std::string::npos) {
    ke::log("ApplicationLogin: the service address is no host; no request");
    return std::nullopt;
  }
  // Plain http would carry the credentials and the device identifier in the clear.
  if (plain && !isLoopbackHost(hostOf(address))) {
    ke::log("ApplicationLogin: plain http is only used for a service on this machine; no request");
    return std::nullopt;
  }
  return scheme + "://" + address + kPath;
}

std::string ApplicationLogin::formEncode(const std::string& value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  // Iterating as unsigned char keeps both table indexes within 0 to 15. A space, 0x20, gives 2 and
  // 0 and so "%20"; a multi-byte UTF-8 character becomes one %XX group per byte.
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> ApplicationLogin::buildBody(const std::string& packageName,
                                                       const std::string& version,
                                                       const std::string& osVersion, const std::string& lang,
                                                       const std::string& model, int deviceId) {
  std::string body = "pn=" + formEncode(packageName) + "&pv=" + formEncode(version) +
                     "&ov=" + formEncode(osVersion) + "&lang=" + formEncode(lang) +
                     "&model=" + formEncode(model) + "&json=1";
  // Zero is what login reads when no identifier is stored yet, and the field is then left out.
  if (deviceId >= 1) body += "&id=" + std::to_string(deviceId);
  // A cut body could end inside a field and change what it says: refuse instead.
  if (body.size() > kMaxBodyLength) return std::nullopt;
  return body;
}

std::optional<int> ApplicationLogin::numberMember(const ke::JsonValue& object, const char* name) {
  // An integer member is decided here: one outside the int range gives nullopt without trying the
  // text form.
  if (auto whole = object.getInt(name)) {
    if (*whole < INT_MIN || *whole > INT_MAX) return std::nullopt;
    return static_cast<int>(*whole);
  }
  auto text = object.getString(name);
  if (!text || text->empty()) return std::nullopt;
  int value = 0;
  const char* begin = text->data();
  const char* end = begin + text->size();
  // The whole text must be consumed: "30" gives 30, while "30m" stops at the 'm' and is refused.
  // from_chars also takes no leading space or plus sign, and reports overflow through ec.
  auto [at, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || at != end) return std::nullopt;
  return value;
}

// Body and address are both checked before loginRunning is set, so a refused request leaves the
// object free to try again.
void ApplicationLogin::login() {
  if (loginRunning) return;
  CommonFunction* bridge = CommonFunction::getInstance();
  const ke::Application* app = ke::Application::instance();
  const std::string lang = app && app->isJapanese() ? "ja" : "en";
  const int deviceId = ke::context().store().getInt(DEVICE_ID_KEY, 0);
  std::optional<std::string> body = buildBody(bridge->getPackageName(), bridge->getPackageVersion(),
                                              bridge->getOSVersion(), lang, bridge->getModelName(), deviceId);
  if (!body) {
    ke::log("ApplicationLogin: the request would be longer than %zu characters; not sent", kMaxBodyLength);
    return;
  }
  std::optional<std::string> url = requestUrl(GameConfig::get(GameConfig::SERVICE_HOST));
  if (!url) return;
  // Set before send, so the callback, whenever it comes, is what clears it.
  loginRunning = true;
  ke::log("%s", body->c_str());

  ke::HttpRequest request;
  request.method = ke::HttpRequest::Method::Post;
  request.url = *url;
  request.tag = kTag;
  request.body = *body;
  request.maxBodyBytes = kMaxAnswerBytes;
  request.caFile = GameConfig::get(GameConfig::SERVICE_CA_FILE);
  const std::string credentials =
      GameConfig::get(GameConfig::SERVICE_USER) + ":" + GameConfig::get(GameConfig::SERVICE_PASSWORD);
  // Basic authentication joins user and password with a colon and ends the user name at the first
  // one, so the user name must not contain a colon.
  request.headers.push_back("Authorization: Basic " + base64Encode(credentials));
  std::weak_ptr<int> token = alive;
  ke::context().http().send(std::move(request), [this, token](const ke::HttpResponse& response) {
    // Must come before any use of this, because the raw pointer captured by the lambda does not
    // keep the object alive.
    if (token.expired()) return;
    onHttpRequestCompleted(&response);
  });
}

void ApplicationLogin::onHttpRequestCompleted(const ke::HttpResponse* response) {
  loginRunning = false;
  if (!response) return;
  ke::log("TARNO login success!");
  if (loginAnswered) return;
  ke::log("response code: %ld", response->statusCode);
  if (!response->succeeded) {
    ke::log("response failed");
    // Only that the service could not be reached and why: its address is configuration.
    ke::log("ApplicationLogin: the service could not be reached (%s)", ke::quoted(response->error).c_str());
    return;
  }
  const std::string text = response->bodyText();
  ke::log("TARNO json: %s", ke::quoted(text, kLoggedAnswerChars).c_str());
  std::optional<ke::JsonDocument> answer = ke::JsonDocument::parse(text);
  if (!answer || !answer->root().isObject()) {
    ke::log("ApplicationLogin: the answer is no JSON object; nothing configured");
    return;
  }
  applyAnswer(answer->root());
  ke::context().store().flush();
  loginAnswered = true;
}

void ApplicationLogin::applyAnswer(const ke::JsonValue& root) {
  if (auto id = root.getInt("USERID")) {
    if (*id >= 1 && *id <= INT_MAX)
      ke::context().store().setInt(DEVICE_ID_KEY, static_cast<int>(*id));
    else
      ke::log("ApplicationLogin: a device identifier out of range was not kept");
  }
  if (!adsManager) return;

  if (!getHouseAds(root.member("HOUSEAD")))
    if (!getHouseAds(root.member("HOUSEAD2"))) getHouseAds(root.member("HOUSEAD3"));

  const ke::JsonValue icons = root.member("ICONAD");
  if (icons.isObject()) applyIconAds(icons);

  const ke::JsonValue dialog = root.member("DIALOGAD");
  if (dialog.isObject()) adsManager->setHasDialogAds(true);
  if (!getDialogAds(dialog))
    if (!getDialogAds(root.member("DIALOGAD2"))) getDialogAds(root.member("DIALOGAD3"));

  ke::log("getApplicationLanguage:%s",
          ke::quoted(CommonFunction::getInstance()->getApplicationLanguage()).c_str());

  const ke::JsonValue banners = root.member("AD");
  if (banners.isObject()) applyBanners(banners);
}

// Packs the usable entries into consecutive slots. If entries 1, 2 and 4 are complete and the app
// of entry 2 is installed, entries 1 and 4 land in slots 0 and 1 and the count is 2.
void ApplicationLogin::applyIconAds(const ke::JsonValue& icons) {
  int count = 0;
  char name[32];
  for (int n = 1; n <= kIconEntries; ++n) {
    std::snprintf(name, sizeof name, "IMG%d_URL", n);
    const std::string image = textMember(icons, name).value_or("");
    // Gaps in the numbering are allowed, so an entry without an image is passed over and the loop
    // goes on.
    if (image.empty()) continue;
    std::snprintf(name, sizeof name, "URL_SCHEME%d", n);
    const std::optional<std::string> scheme = textMember(icons, name);
    std::snprintf(name, sizeof name, "LINK%d_URL", n);
    const std::optional<std::string> link = textMember(icons, name);
    if (!scheme || !link) {
      ke::log("ApplicationLogin: icon ad %d lacks its scheme or link; left out", n);
      continue;
    }
    if (CommonFunction::getInstance()->isAppInstalled(*scheme)) continue;
    adsManager->setIconAds(count, image, *link);
    ++count;
  }
  // Set even when no entry was usable, so an empty ICONAD object yields a count of 0.
  adsManager->setIconAdsCount(count);
}

// The two networks are independent: one with a missing or unreadable member is logged and skipped,
// and the other is still applied.
void ApplicationLogin::applyBanners(const ke::JsonValue& banners) {
  const ke::JsonValue mediation = banners.member("ADMEDIATION");
  if (mediation.isObject()) {
    auto key = textMember(mediation, "KEY");
    auto ratio = numberMember(mediation, "RATIO");
    if (key && ratio)
      adsManager->setAdmediation(*key, *ratio);
    else
      ke::log("ApplicationLogin: ADMEDIATION lacks KEY or RATIO; left out");
  }
  const ke::JsonValue admob = banners.member("ADMOB");
  if (admob.isObject()) {
    auto publisher = textMember(admob, "PUBLISHERID");
    auto ratio = numberMember(admob, "RATIO");
    if (publisher && ratio)
      adsManager->setAdmob(*publisher, *ratio);
    else
      ke::log("ApplicationLogin: ADMOB lacks PUBLISHERID or RATIO; left out");
  }
}

bool ApplicationLogin::getHouseAds(const ke::JsonValue& object) {
  if (!object.isObject() || !adsManager) return false;
  auto scheme = textMember(object, "URL_SCHEME");
  if (!scheme) return false;
  // False here means "try the next candidate", not an error, hence no log line.
  if (CommonFunction::getInstance()->isAppInstalled(*scheme)) return false;
  auto link = textMember(object, "LINK_URL");
  auto image = textMember(object, "IMG_URL");
  auto minutes = numberMember(object, "FREQUENCY");
  if (!link || !image || !minutes) {
    ke::log("ApplicationLogin: a house ad lacks LINK_URL, IMG_URL or FREQUENCY; left out");
    return false;
  }
  // A negative interval is raised to 0, so "-5" arrives as 0. Image comes before link in this
  // call.
  adsManager->setHouseAds(*image, *link, std::max(0, *minutes));
  return true;
}

// Follows the same steps as getHouseAds but needs TEXT instead of an image, and passes the link
// first.
bool ApplicationLogin::getDialogAds(const ke::JsonValue& object) {
  if (!object.isObject() || !adsManager) return false;
  auto scheme = textMember(object, "URL_SCHEME");
  if (!scheme) return false;
  if (CommonFunction::getInstance()->isAppInstalled(*scheme)) return false;
  auto link = textMember(object, "LINK_URL");
  auto text = textMember(object, "TEXT");
  auto minutes = numberMember(object, "FREQUENCY");
  if (!link || !text || !minutes) {
    ke::log("ApplicationLogin: a dialog ad lacks LINK_URL, TEXT or FREQUENCY; left out");
    return false;
  }
  adsManager->setDialogAds(*link, *text, std::max(0, *minutes));
  return true;
}
