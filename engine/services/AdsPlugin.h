#pragma once
// The ad plug-in layer: ad networks as plug-ins registered by name by the shell. The game loads
// one by name (nothing when the shell has none), gives it its developer information, shows and
// hides ads at a position with a parameter map, makes named calls, and hears results and points
// through a listener. Every call is made on the main thread; a plug-in answers on it too.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/EngineContext.h"

namespace ke {

using AdsParams = std::map<std::string, std::string>;

// Where a banner stands on the screen.
enum class AdsPosition {
  Center = 0,
  Top = 1,
  TopLeft = 2,
  TopRight = 3,
  Bottom = 4,
  BottomLeft = 5,
  BottomRight = 6
};
// Values outside 0..6 are taken as the bottom.
AdsPosition adsPositionFromInt(int value);
const char* adsPositionName(AdsPosition position);

class AdsPlugin;

class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void onAdsResult(int code, const std::string& message) = 0;
  // `ads` is the plug-in that granted the points.
  virtual void onPlayerGetPoints(AdsPlugin* ads, int points) = 0;
};

// Result codes a plug-in reports through onAdsResult.
enum AdsResultCode {
  kAdsReceived = 0,
  kAdsShown = 1,
  kAdsDismissed = 2,
  kAdsPointsSpent = 3,
  kAdsNetworkError = 5,
  kAdsUnknownError = 6
};

class AdsPlugin {
 public:
  explicit AdsPlugin(std::string name) : name_(std::move(name)) {}
  virtual ~AdsPlugin() = default;
  const std::string& name() const { return name_; }

  virtual void configDeveloperInfo(const AdsParams& info) = 0;
  virtual void showAds(const AdsParams& info, AdsPosition position) = 0;
  virtual void hideAds(const AdsParams& info) = 0;
  virtual void spendPoints(int /*points*/) {}
  // Named calls; a name the plug-in does not know does nothing (and answers false).
  virtual void callFunction(const std::string& /*name*/, const AdsParams& /*params*/) {}
  virtual bool callBoolFunction(const std::string& /*name*/, const AdsParams& /*params*/) { return false; }

  // Not owned; the caller keeps the listener alive while it is set.
  void setListener(AdsListener* listener) { listener_ = listener; }
  AdsListener* listener() const { return listener_; }

 protected:
  void reportResult(int code, const std::string& message) {
    if (listener_) listener_->onAdsResult(code, message);
  }
  void reportPoints(int points) {
    if (listener_) listener_->onPlayerGetPoints(this, points);
  }

 private:
  std::string name_;
  AdsListener* listener_ = nullptr;
};

class AdsPluginRegistry {
 public:
  using Factory = std::function<std::unique_ptr<AdsPlugin>()>;

  void registerPlugin(const std::string& name, Factory factory);
  // Forgets the registration and deletes the loaded plug-in of that name.
  void unregisterPlugin(const std::string& name);
  bool isRegistered(const std::string& name) const;
  // The plug-in of that name, created on the first load and the same object afterwards; null
  // when no such plug-in is registered (or its factory made nothing).
  AdsPlugin* load(const std::string& name);
  // Deletes the loaded plug-in of that name; pointers to it become invalid.
  void unload(const std::string& name);
  // Deletes every loaded plug-in and forgets every registration (tests, shell shutdown).
  void reset();

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<AdsPlugin>> loaded_;
};

}  // namespace ke
