#pragma once
// Reports the device to the maker's ad-configuration service once per launch and configures the
// ad manager from the answer: the device identifier, the house ad, the icon ads, the dialog ad
// and the banner networks with their weights.
//
// The request is one POST to the configured service address (https unless the address says
// otherwise) with basic authentication from the configured user and password and a form body
// whose values are percent-encoded. A body that would pass the length cap is not sent. Failures
// only reach the log and leave the ad manager as it was; a second answer is ignored.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class AdvertisementManager;

namespace ke {
class JsonValue;
struct HttpResponse;
}  // namespace ke

class ApplicationLogin {
 public:
  static constexpr const char* kPath = "/tarno/post/post_android.php";
  static constexpr const char* kTag = "TARNO";
  static constexpr size_t kMaxBodyLength = 1023;
  // An answer larger than this is refused whole (a real one is a few kilobytes).
  static constexpr size_t kMaxAnswerBytes = 256u * 1024u;

  // The ad manager to configure (not owned).
  explicit ApplicationLogin(AdvertisementManager* adsManager);
  ~ApplicationLogin();
  ApplicationLogin(const ApplicationLogin&) = delete;
  ApplicationLogin& operator=(const ApplicationLogin&) = delete;

  // Sends the request; nothing while one is running.
  void login();
  // Applies the answer; null when no answer object arrived.
  void onHttpRequestCompleted(const ke::HttpResponse* response);
  // Apply one candidate; true when accepted.
  bool getHouseAds(const ke::JsonValue& object);
  bool getDialogAds(const ke::JsonValue& object);

  bool isLoginRunning() const { return loginRunning; }
  bool isLoginAnswered() const { return loginAnswered; }

  // The full address of the request for a configured service address, or nullopt when that
  // address cannot be used (another scheme, plain http to a host that is not this machine).
  static std::optional<std::string> requestUrl(const std::string& configuredAddress);
  // application/x-www-form-urlencoded value: everything but letters, digits and "-._~" as %XX.
  static std::string formEncode(const std::string& value);
  // The form body; nullopt when it would be longer than kMaxBodyLength.
  static std::optional<std::string> buildBody(const std::string& packageName, const std::string& version,
                                              const std::string& osVersion, const std::string& lang,
                                              const std::string& model, int deviceId);
  // A "FREQUENCY" or "RATIO" member: an integer, or a text holding only a number. nullopt when
  // missing or of another kind.
  static std::optional<int> numberMember(const ke::JsonValue& object, const char* name);

 private:
  void applyAnswer(const ke::JsonValue& root);
  void applyIconAds(const ke::JsonValue& icons);
  void applyBanners(const ke::JsonValue& banners);

  AdvertisementManager* adsManager;
  bool loginRunning = false;
  bool loginAnswered = false;
  // Lets the answer tell whether this object still exists.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};
