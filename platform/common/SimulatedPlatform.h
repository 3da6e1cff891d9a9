#pragma once
// The desktop side of the native bridge and of the ad plug-ins, shared by the desktop and the
// headless shells. What a phone's SDKs would do is simulated visibly and safely:
//   - device facts from the build and the machine, tablet and language from the shell's flags;
//   - banners, interstitials, dialogs, the web view and the web-view ad slots as labelled
//     placeholder panels (design-space rectangles the shell draws over the running scene);
//   - a reward video that is ready a few seconds after start, plays as a labelled overlay for
//     about five seconds and then reports "watched" until reset; its close button ends it early
//     with no reward (nothing is reported, as on the phone);
//   - notifications appended to notifications.jsonl in the data folder and logged;
//   - sharing logged and shown as a panel with the text, the link and the picture's path;
//   - openUrl logged, and opened only as an http or https address through the shell's URL opener
//     when it gave one (never through a shell).
// A shell whose platform has some of these services for real (the browser shares a picture and
// shows notifications) hands them in as PlatformServices; the rest stays simulated.
// Identifiers and keys the game passes to the ad networks are configuration values and are
// never logged. Everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/services/AdsPlugin.h"
#include "services/BridgeMethods.h"

namespace platform {

// The class whose static methods the game calls.
inline constexpr const char* kCommonFunctionClass = BridgeMethods::kClassPath;

// Opens an http or https address in the desktop's browser (the desktop shell gives SDL's opener).
using UrlOpener = std::function<void(const std::string& url)>;

struct DeviceFacts {
  std::string packageName = "com.pellvane.kestrune";
  std::string packageVersion;  // the build's version
  std::string osVersion;       // "Linux 6.1.0" from uname
  std::string modelName;       // the machine's product name, else its architecture
  bool tablet = false;
  std::string language = "en";  // "ja" or "en"
  // The build and the machine, with the given tablet flag and language.
  static DeviceFacts fromMachine(bool tablet, const std::string& language);
};

// What was set to be shared (setGameShareInfo): the picture is a path in the writable folder, or "".
struct ShareContent {
  std::string title, description, url, image;
};

// Services a shell's platform has for real. Each is optional; what is missing stays simulated.
struct PlatformServices {
  // Shares the content (`where` names the target the game asked for: "Twitter", "chooser" ...).
  // True when the platform took it; false shows the simulated share panel instead.
  std::function<bool(const ShareContent& content, const std::string& where)> share;
  // A reminder scheduled under `key`, after it is logged and written to notifications.jsonl.
  std::function<void(const std::string& key, const std::string& message, int delayMinutes, bool repeat,
                     int intervalMinutes)>
      scheduleReminder;
  // A reminder cancelled: its key, or "" for every one.
  std::function<void(const std::string& key)> cancelReminder;
};

struct SimulatedPlatformOptions {
  DeviceFacts device;
  std::string dataDir;  // where notifications.jsonl goes; "" = ke::context().files().writableDir()
  float rewardPrepareSeconds = 3.0f;
  float rewardPlaySeconds = 5.0f;
  UrlOpener urlOpener;  // null: links are only logged
  PlatformServices services;
};

enum class PanelKind { Banner, IconAds, WebViewAd, Interstitial, Dialog, WebView, RewardVideo };

// A button on a panel. Its rectangle is measured from the panel's centre, so it follows a panel
// that is placed again (a modal panel follows the visible area).
struct PanelButton {
  std::string label;
  ke::Rect rect;
  // OpenLink closes the panel and opens the panel's link (as a dialog ad's install button).
  enum class Action { Close, Quit, OpenLink } action = Action::Close;
};

struct Panel {
  std::string id;  // "banner:AdsAdmob", "webviewad:0", "interstitial", "reward" ...
  PanelKind kind = PanelKind::Banner;
  std::string title;   // first line of the label
  std::string detail;  // second line (may be empty)
  ke::Rect rect;       // design space
  bool modal = false;  // covers the screen and takes every tap
  bool closesOnTap = false;
  // A close button drawn on the panel (design space, empty = none): a tap on it ends the panel
  // early, as a phone's video player lets a viewer give up before the reward.
  ke::Rect closeButton;
  std::string closeLabel;
  std::vector<PanelButton> buttons;  // a panel with buttons answers only to them
  std::string link;                  // what an OpenLink button opens
  // A button's rectangle in design space.
  ke::Rect buttonRect(const PanelButton& button) const;
};

class SimulatedPlatform {
 public:
  // The simulated platform of the engine context (made on first use, gone with the context).
  static SimulatedPlatform& current();

  // Registers every bridge method of the class above and the "AdsAdmob" and "AdsAdstir" ad
  // plug-ins, and starts from a clean state. Installing again replaces the earlier install.
  void install(const SimulatedPlatformOptions& options);
  // Removes what install registered.
  void uninstall();
  bool installed() const { return installed_; }

  // Advances the simulated time (the shell's frame time): the reward video's timers.
  void update(float dt);
  // The part of design space on screen, for placing banners and full-screen panels.
  void setVisibleArea(ke::Vec2 origin, ke::Size size);
  ke::Rect visibleArea() const { return visible_; }

  // The panels to draw, bottom first. Changes bump revision().
  std::vector<Panel> panels() const;
  uint64_t revision() const { return revision_; }
  // A tap (touch began) at a design point: true when a panel took it, and then the game must
  // not see that touch. A tap on a panel that closes on tap closes it.
  bool handleTap(ke::Vec2 designPoint);
  // Closes, as a tap on each would, every full-screen panel that closes on a tap (an interstitial):
  // what a player looking at the screen would tap away. Dialogs with buttons stay. The number closed.
  int tapAwayCoveringPanels();
  // The back key: closes the top panel that closes on tap or has buttons (as the phone's back key
  // closes an interstitial, the web view or a dialog) and answers true; false when the game should
  // get the key.
  bool handleBackKey();
  // What the exit dialog's "yes" does after it closed: the shell saves and ends. Without a handler
  // the scene runner is asked to quit.
  void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

  // State, as the bridge reports it.
  bool rewardVideoPrepared() const;
  bool rewardVideoPlaying() const { return rewardPlaying_; }
  bool rewardVideoWatched() const { return rewardWatched_; }
  bool webViewVisible() const;
  // The address a link of the game opens as: only http and https addresses without spaces or
  // control characters; a link without a scheme is taken as http. "" for anything else.
  static std::string webAddress(const std::string& link);
  const DeviceFacts& device() const { return options_.device; }
  std::string notificationsFile() const;
  std::vector<std::string> scheduledNotificationKeys() const;

 private:
  friend class SimulatedBannerPlugin;
  void registerBridge();
  void registerPlugins();
  void setPanel(Panel panel);
  void removePanel(const std::string& id);
  bool hasPanel(const std::string& id) const;
  ke::Rect bannerRect(ke::AdsPosition position, ke::Size size) const;
  ke::Rect fullScreen() const { return visible_; }
  void showInterstitial(const std::string& network);
  void showSharePanel(const std::string& where);
  void openLink(const std::string& link);
  void showExitDialog();
  void press(const Panel& panel, const PanelButton& button);
  void appendNotificationLine(const std::string& jsonLine);
  void refreshWebViewAdPanel(int slot);
  // The reward video's close button, in the top-right corner of the screen.
  ke::Rect rewardCloseRect() const;
  void closeRewardVideo();

  struct Notification {
    std::string message;
    int delayMinutes = 0, extra = 0, intervalMinutes = 0;
    bool repeat = false;
  };
  struct WebViewAdSlot {
    std::string url;
    ke::Size size;
    ke::Vec2 centre;
    bool sizeSet = false, posSet = false, shown = false;
  };

  bool installed_ = false;
  SimulatedPlatformOptions options_;
  ke::Rect visible_{0, 0, 640, 960};
  std::vector<Panel> panels_;
  uint64_t revision_ = 0;

  double clock_ = 0;          // seconds of update() since install
  double rewardReadyAt_ = 0;  // when the next video is ready
  double rewardEndsAt_ = 0;
  bool rewardPlaying_ = false;
  bool rewardWatched_ = false;

  std::string preloadedUrl_;
  bool webViewIconsShown_ = false;
  int webViewIconGravity_ = 0;
  std::vector<WebViewAdSlot> webViewAds_;
  bool adStirBannerCreated_ = false;
  std::string adStirGravity_ = "bottom";
  ShareContent share_;
  bool shared_ = false;
  bool signedIn_ = false;
  std::map<std::string, Notification> notifications_;
  std::function<void()> quitHandler_;
};

// Shorthand for the shells: installs the simulated platform with these options.
void registerSimulatedPlatform(const SimulatedPlatformOptions& options);

}  // namespace platform
