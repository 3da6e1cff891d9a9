/*
 * Stands in for the phone's platform side on a desktop: it answers the game's bridge calls and
 * supplies two simulated banner networks. Most calls either write a log line or change a small
 * piece of state, and whatever a person should see becomes a Panel in one shared list. Panels are
 * keyed by id and go through setPanel and removePanel, and revision_ rises when the list changes.
 * Input comes back through handleTap and handleBackKey, while update moves the clock that the
 * reward video runs on. install must come first, since it stores the options and then registers
 * the answers and plug-ins that use them.
 */
#include "SimulatedPlatform.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "base/GameTexts.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/OutsideText.h"
#include "engine/services/PlatformBridge.h"
#include "persistence/WallClock.h"

#ifndef KESTRUNE_VERSION
// Used when the build defines no version; the value ends up as the package version the game is
// told.
#define KESTRUNE_VERSION "0.0.0"
#endif

namespace platform {

using ke::BridgeArgs;
using ke::BridgeValue;

namespace {

// Outside text on a panel or in a log line is cut to this many characters.
constexpr size_t kMaxShownChars = 300;

// A missing argument or one of another type gives "", so the bridge answers below can read their
// arguments without checking the count. The readers after it follow the same rule with 0, 0.0 and
// false.
std::string textArg(const BridgeArgs& a, size_t i) {
  if (i < a.size())
    if (auto p = std::get_if<std::string>(&a[i])) return *p;
  return "";
}
int32_t intArg(const BridgeArgs& a, size_t i) {
  if (i < a.size()) {
    if (auto p = std::get_if<int32_t>(&a[i])) return *p;
    // Integers may arrive in either width. Other types, a float included, fall through to 0.
    if (auto p = std::get_if<int64_t>(&a[i])) return static_cast<int32_t>(*p);
  }
  return 0;
}
float floatArg(const BridgeArgs& a, size_t i) {
  if (i < a.size()) {
    // NaN and infinity become 0, so they cannot reach the size or position of a panel.
    if (auto p = std::get_if<float>(&a[i])) return std::isfinite(*p) ? *p : 0.0f;
    if (auto p = std::get_if<int32_t>(&a[i])) return static_cast<float>(*p);
  }
  return 0.0f;
}
bool boolArg(const BridgeArgs& a, size_t i) {
  if (i < a.size())
    if (auto p = std::get_if<bool>(&a[i])) return *p;
  return false;
}

// Text from the game or a server goes into one log line: control characters become spaces.
std::string printable(std::string s) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative there, compare
  // below 0x20 and turn every non-ASCII letter into spaces.
  for (auto& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return ke::cutText(s, kMaxShownChars);
}

// The same for a panel's text, which keeps its line breaks.
std::string panelText(std::string s) {
  for (auto& c : s)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) c = ' ';
  return ke::cutText(s, kMaxShownChars);
}

// A file that is missing or cannot be read gives "", which fromMachine takes as "no product name".
std::string readFirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
  return line;
}

}  // namespace

// Picks the model name from the most telling source there is: the product name of the machine,
// else the hardware name from uname, else "desktop". A language other than "ja" becomes "en".
DeviceFacts DeviceFacts::fromMachine(bool tablet, const std::string& language) {
  DeviceFacts d;
  d.packageVersion = KESTRUNE_VERSION;
  utsname u{};
  if (::uname(&u) == 0) {
    d.osVersion = std::string(u.sysname) + " " + u.release;
    d.modelName = u.machine;
  }
  std::string product = readFirstLine("/sys/devices/virtual/dmi/id/product_name");
  if (!product.empty()) d.modelName = product;
  if (d.modelName.empty()) d.modelName = "desktop";
  d.tablet = tablet;
  d.language = language == "ja" ? "ja" : "en";
  return d;
}

// ---------------------------------------------------------------------------------------------
// Simulated banner networks of the ad plug-in layer.

class SimulatedBannerPlugin : public ke::AdsPlugin {
 public:
  // The name is the key the plug-in is registered under and part of its panel's id; the label is
  // just the text shown in the panel's title.
  SimulatedBannerPlugin(const std::string& name, std::string label)
      : AdsPlugin(name), label_(std::move(label)) {}

  // An empty set of parameters counts as not configured. The banner still appears then, with ",
  // not configured" in its detail.
  void configDeveloperInfo(const ke::AdsParams& info) override {
    configured_ = !info.empty();
    // The identifiers are configuration of the build: named, never shown.
    std::string keys;
    // Puts a comma before every key but the first: keys "a" and "b" give "a,b".
    for (const auto& [k, v] : info) keys += (keys.empty() ? "" : ",") + k;
    ke::log("Ads: %s configured (%s)", name().c_str(), printable(keys).c_str());
  }

  void showAds(const ke::AdsParams& info, ke::AdsPosition position) override {
    auto& p = SimulatedPlatform::current();
    bool large = false;
    // A value of "2" under either network's size key selects the 120-high banner; otherwise it is
    // 100 high.
    for (const char* key : {"AdmobSizeEnum", "AdstirSizeEnum"})
      if (auto it = info.find(key); it != info.end() && it->second == "2") large = true;
    Panel panel;
    // One fixed id per network: showing again replaces the banner instead of stacking a second
    // one, and hideAds finds it by the same id.
    panel.id = "banner:" + name();
    panel.kind = PanelKind::Banner;
    panel.title = label_ + " banner";
    // The count shows a person each new choice of the rotation, even of the same network.
    panel.detail = std::string("simulated, ") + ke::adsPositionName(position) + ", #" +
                   std::to_string(++shows_) + (configured_ ? "" : ", not configured");
    panel.rect = p.bannerRect(position, large ? ke::Size(640, 120) : ke::Size(640, 100));
    p.setPanel(panel);
    // The panel is in the list before either result is reported, and "received" comes before
    // "shown".
    reportResult(ke::kAdsReceived, "simulated banner ready");
    reportResult(ke::kAdsShown, "simulated banner shown");
  }

  void hideAds(const ke::AdsParams&) override {
    auto& p = SimulatedPlatform::current();
    // Dismissal is reported just for a banner that was on screen, so hiding twice gives one
    // report.
    if (p.hasPanel("banner:" + name())) {
      p.removePanel("banner:" + name());
      reportResult(ke::kAdsDismissed, "simulated banner hidden");
    }
  }

  void spendPoints(int points) override {
    ke::log("Ads: %s spends %d points (simulated)", name().c_str(), points);
  }

 private:
  std::string label_;
  bool configured_ = false;
  int shows_ = 0;
};

// ---------------------------------------------------------------------------------------------

SimulatedPlatform& SimulatedPlatform::current() { return ke::context().object<SimulatedPlatform>(); }

void registerSimulatedPlatform(const SimulatedPlatformOptions& options) {
  SimulatedPlatform::current().install(options);
}

// May be called again: an earlier installation is taken down and the state starts afresh. The
// object is assigned in place and keeps its address, which the bridge answers hold as their
// captured this.
void SimulatedPlatform::install(const SimulatedPlatformOptions& options) {
  // Must come before the reset below, which also clears installed_; uninstall would then return at
  // once and leave the old answers registered.
  if (installed_) uninstall();
  // The visible area belongs to the shell's view, not to the installation. Without carrying it
  // over, panels would be laid out in the default area until the next setVisibleArea.
  ke::Rect visible = visible_;
  *this = SimulatedPlatform();
  visible_ = visible;
  options_ = options;
  // The first reward video needs its preparation time too, measured on clock_.
  rewardReadyAt_ = options_.rewardPrepareSeconds;
  installed_ = true;
  // Needs options_ filled in already, because the device answers copy the device facts while being
  // registered.
  registerBridge();
  registerPlugins();
  ke::log("Platform: simulated %s %s on %s, %s, language %s", options_.device.packageName.c_str(),
          options_.device.packageVersion.c_str(), printable(options_.device.modelName).c_str(),
          options_.device.tablet ? "tablet" : "phone", options_.device.language.c_str());
}

void SimulatedPlatform::uninstall() {
  if (!installed_) return;
  ke::context().bridge().unregisterAll();
  for (const char* name : {"AdsAdmob", "AdsAdstir"}) ke::context().ads().unregisterPlugin(name);
  installed_ = false;
  panels_.clear();
  // The list was emptied without removePanel, so the change has to be counted here.
  ++revision_;
}

// The names must match those in uninstall, or a plug-in would stay registered. Each factory call
// makes a new plug-in, with its banner count at 0 and not yet configured.
void SimulatedPlatform::registerPlugins() {
  auto& reg = ke::context().ads();
  for (const char* name : {"AdsAdmob", "AdsAdstir"}) reg.unload(name);
  reg.registerPlugin("AdsAdmob", [] { return std::make_unique<SimulatedBannerPlugin>("AdsAdmob", "AdMob"); });
  reg.registerPlugin("AdsAdstir",
                     [] { return std::make_unique<SimulatedBannerPlugin>("AdsAdstir", "AdStir"); });
}

void SimulatedPlatform::update(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative steps; a NaN
  // added to clock_ would stay there for good.
  if (!(dt > 0.0f)) return;
  clock_ += dt;
  // Rounds up, so 4.2 seconds left reads "5 s left" and the text never shows 0 while the video
  // plays.
  if (rewardPlaying_ && clock_ < rewardEndsAt_) {
    // The overlay counts down in whole seconds.
    std::string detail =
        "simulated - " + std::to_string(static_cast<int>(std::ceil(rewardEndsAt_ - clock_))) + " s left";
    for (auto& p : panels_) {
      // The text changes about once a second, so revision_ does too, rather than on every frame.
      if (p.id == "reward" && p.detail != detail) {
        p.detail = detail;
        ++revision_;
      }
    }
  }
  // Tested apart from the countdown, so one long step can go straight to the end. The next
  // preparation counts from the current clock: a video due to end at 10.0 that is noticed at 10.3
  // is followed, with 3 seconds of preparation, by one ready at 13.3.
  if (rewardPlaying_ && clock_ >= rewardEndsAt_) {
    rewardPlaying_ = false;
    // This is the one place that grants the reward. It stays granted until the game calls
    // resetMovieReward.
    rewardWatched_ = true;
    rewardReadyAt_ = clock_ + options_.rewardPrepareSeconds;
    removePanel("reward");
    ke::log("Platform: reward video watched (simulated)");
  }
}

// Can be called every frame: an unchanged area returns before revision_ is touched. Modal panels
// are stretched to the new area, while banners and other small panels keep the rectangle they were
// given when set.
void SimulatedPlatform::setVisibleArea(ke::Vec2 origin, ke::Size size) {
  ke::Rect r(origin, size);
  if (r == visible_) return;
  visible_ = r;
  // Panels that follow the screen are placed again.
  for (auto& p : panels_)
    if (p.modal) p.rect = visible_;
  // The close button's place comes from visible_, so it is worked out again after the new area is
  // stored.
  for (auto& p : panels_)
    if (p.id == "reward") p.closeButton = rewardCloseRect();
  ++revision_;
}

// Returns copies in drawing order, back to front. Callers may therefore close panels while walking
// the result, and the input handlers walk it backwards to reach the topmost first.
std::vector<Panel> SimulatedPlatform::panels() const {
  // Modal panels above everything else, each group in the order shown.
  std::vector<Panel> out;
  for (const auto& p : panels_)
    if (!p.modal) out.push_back(p);
  for (const auto& p : panels_)
    if (p.modal) out.push_back(p);
  return out;
}

// y grows upwards here, so this is the top right corner. In a 640 by 960 area at the origin the
// button starts at x = 640 - 20 - 130 = 490 and y = 960 - 20 - 60 = 880.
ke::Rect SimulatedPlatform::rewardCloseRect() const {
  const float w = 130, h = 60, margin = 20;
  return {visible_.maxX() - margin - w, visible_.maxY() - margin - h, w, h};
}

// Ends the video without setting rewardWatched_, and the next one has to prepare again. Does
// nothing when no video plays.
void SimulatedPlatform::closeRewardVideo() {
  if (!rewardPlaying_) return;
  rewardPlaying_ = false;
  rewardReadyAt_ = clock_ + options_.rewardPrepareSeconds;
  removePanel("reward");
  ke::log("Platform: reward video closed before its reward (simulated)");
}

// Button rectangles are stored relative to the panel's centre, so they follow the panel when it is
// resized. In a panel of 640 by 960 at the origin, an offset of (-220, -170) lands at (100, 310).
ke::Rect Panel::buttonRect(const PanelButton& button) const {
  return {rect.midX() + button.rect.origin.x, rect.midY() + button.rect.origin.y, button.rect.size.width,
          button.rect.size.height};
}

// Returns true when a panel took the tap, and false when it belongs to the game beneath. A modal
// panel takes every tap that reaches it, even one that misses all its buttons.
bool SimulatedPlatform::handleTap(ke::Vec2 pt) {
  // The video's close button is a field of its own and not an entry in buttons, so the walk below
  // would not find it.
  if (rewardPlaying_ && rewardCloseRect().containsPoint(pt)) {
    closeRewardVideo();
    return true;
  }
  auto ordered = panels();
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
    // A small panel takes just the taps inside its rectangle; others go on to the panel below it.
    if (!it->modal && !it->rect.containsPoint(pt)) continue;
    if (!it->buttons.empty()) {
      for (const PanelButton& button : it->buttons) {
        if (it->buttonRect(button).containsPoint(pt)) {
          // Both references point into the copied list, so they stay valid while press removes the
          // panel from panels_. The break keeps it to one button per tap.
          press(*it, button);
          break;
        }
      }
    } else if (it->closesOnTap) {
      ke::log("Platform: %s closed", it->title.c_str());
      removePanel(it->id);
    } else if (!it->modal) {
      // A tapped banner stays where it is. A modal panel with no buttons that does not close on a
      // tap, like the reward video, swallows the tap silently.
      ke::log("Platform: %s tapped (simulated, nothing is opened)", it->title.c_str());
    }
    return true;
  }
  return false;
}

// Returns an address the browser may be given, or "" when the link is refused. Refused are empty
// links, links over 2048 bytes, and links with a space or control character.
std::string SimulatedPlatform::webAddress(const std::string& link) {
  if (link.empty() || link.size() > 2048) return "";
  for (char c : link)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "";
  // The lower-case copy serves the comparisons alone. The link itself is returned as written,
  // since the path of an address can depend on case.
  std::string lower = link;
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) {
    // A host must follow the scheme.
    size_t start = lower.find("//") + 2;
    // Refuses a scheme with nothing after it and one followed by a third slash, where the host
    // would be empty.
    return start < lower.size() && lower[start] != '/' ? link : "";
  }
  // Any other scheme ("javascript:", "file:", "intent:") is refused; a bare host is taken as http.
  size_t colon = lower.find(':'), slash = lower.find('/');
  // A colon before the first slash ends a scheme or starts a port, and a digit after it decides
  // for the port: "host:8080/a" is accepted, "mailto:x" is not. In "host/a:b" the colon is part of
  // the path and is not examined.
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
    bool port = colon + 1 < lower.size() && std::isdigit(static_cast<unsigned char>(lower[colon + 1]));
    if (!port) return "";
  }
  return "http://" + link;
}

void SimulatedPlatform::openLink(const std::string& link) {
  const std::string url = webAddress(link);
  if (url.empty()) {
    ke::log("Platform: openUrl %s is no web address; not opened", printable(link).c_str());
    return;
  }
  if (!options_.urlOpener) {
    ke::log("Platform: openUrl %s (not opened on the desktop)", printable(url).c_str());
    return;
  }
  ke::log("Platform: openUrl %s, opened in the browser", printable(url).c_str());
  options_.urlOpener(url);
}

// Acts on the topmost modal panel and ignores banners; false leaves the key to the game. Closing a
// dialog this way skips press, so neither its link nor its quit action runs.
bool SimulatedPlatform::handleBackKey() {
  auto ordered = panels();
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
    if (!it->modal) continue;
    if (!it->closesOnTap && it->buttons.empty()) return true;  // the reward video cannot be skipped
    ke::log("Platform: %s closed", it->title.c_str());
    removePanel(it->id);
    return true;
  }
  return false;
}

// False while a video plays and during the preparation after it, whether it was watched or closed
// early.
bool SimulatedPlatform::rewardVideoPrepared() const { return !rewardPlaying_ && clock_ >= rewardReadyAt_; }
bool SimulatedPlatform::webViewVisible() const { return hasPanel("webview"); }

// A log of events, one JSON object per line, kept in the installed data folder or, when that is
// empty, in the engine's writable folder.
std::string SimulatedPlatform::notificationsFile() const {
  std::string dir = options_.dataDir.empty() ? ke::context().files().writableDir() : options_.dataDir;
  return dir + "/notifications.jsonl";
}

std::vector<std::string> SimulatedPlatform::scheduledNotificationKeys() const {
  std::vector<std::string> keys;
  for (const auto& [k, n] : notifications_) keys.push_back(k);
  return keys;
}

// Shows a panel, or replaces the one with the same id in its old place, so that updating a panel
// does not change what lies on top.
void SimulatedPlatform::setPanel(Panel panel) {
  // A modal panel always covers the visible area, whatever rectangle the caller filled in.
  if (panel.modal) panel.rect = visible_;
  for (auto& p : panels_) {
    if (p.id == panel.id) {
      p = std::move(panel);
      ++revision_;
      return;
    }
  }
  panels_.push_back(std::move(panel));
  ++revision_;
}

// An unknown id changes nothing and leaves revision_ alone, so callers can remove a panel without
// asking whether it is there.
void SimulatedPlatform::removePanel(const std::string& id) {
  auto it = std::remove_if(panels_.begin(), panels_.end(), [&](const Panel& p) { return p.id == id; });
  if (it == panels_.end()) return;
  panels_.erase(it, panels_.end());
  ++revision_;
}

bool SimulatedPlatform::hasPanel(const std::string& id) const {
  return std::any_of(panels_.begin(), panels_.end(), [&](const Panel& p) { return p.id == id; });
}

// Places a banner at an edge, a corner or the centre of the visible area, with y growing upwards.
// In a 640 by 960 area at the origin, a 640 by 100 banner at the top gets y = 960 - 100 = 860.
ke::Rect SimulatedPlatform::bannerRect(ke::AdsPosition position, ke::Size size) const {
  // Narrows a banner that is wider than the view: 640 becomes 480 in a view 480 wide. Left, right
  // and middle then all give the same x.
  size.width = std::min(size.width, visible_.size.width);
  float left = visible_.minX(), right = visible_.maxX() - size.width;
  float midX = visible_.midX() - size.width * 0.5f;
  float bottom = visible_.minY(), top = visible_.maxY() - size.height;
  float midY = visible_.midY() - size.height * 0.5f;
  switch (position) {
    case ke::AdsPosition::Center:
      return {midX, midY, size.width, size.height};
    case ke::AdsPosition::Top:
      return {midX, top, size.width, size.height};
    case ke::AdsPosition::TopLeft:
      return {left, top, size.width, size.height};
    case ke::AdsPosition::TopRight:
      return {right, top, size.width, size.height};
    case ke::AdsPosition::Bottom:
      return {midX, bottom, size.width, size.height};
    case ke::AdsPosition::BottomLeft:
      return {left, bottom, size.width, size.height};
    case ke::AdsPosition::BottomRight:
      return {right, bottom, size.width, size.height};
  }
  // Reached for a position value outside the cases above; it is treated as the bottom centre.
  return {midX, bottom, size.width, size.height};
}

// Closes full-screen panels the way a player would, and returns how many taps were taken. The
// reward video and dialogs with buttons are passed over, as a tap in the middle is not their way
// to close.
int SimulatedPlatform::tapAwayCoveringPanels() {
  int closed = 0;
  // Walks a copy, since every tap may take a panel out of panels_. The tap lands on the topmost
  // panel and not necessarily on p; with two interstitial-like panels stacked, two taps still
  // clear both.
  for (const Panel& p : panels()) {
    if (!p.modal || !p.closesOnTap || !p.buttons.empty()) continue;
    if (handleTap({p.rect.midX(), p.rect.midY()})) ++closed;
  }
  return closed;
}

void SimulatedPlatform::showInterstitial(const std::string& network) {
  Panel p;
  // All networks share this id, so a second interstitial replaces the first and one tap is enough
  // to get back to the game.
  p.id = "interstitial";
  p.kind = PanelKind::Interstitial;
  p.title = network + " interstitial";
  p.detail = "simulated - tap to close";
  p.modal = true;
  p.closesOnTap = true;
  setPanel(p);
  ke::log("Platform: %s interstitial shown (simulated)", network.c_str());
}

void SimulatedPlatform::showSharePanel(const std::string& where) {
  // What the phone's share sheet would post: the text, the link and the picture's path. Nothing
  // is sent anywhere and nothing is opened.
  Panel p;
  p.id = "share";
  p.kind = PanelKind::Dialog;
  p.title = "share to " + where + " (simulated)";
  // The description may keep its line breaks; the link and the picture's path are forced onto one
  // line each. Each part is cut on its own, so a long description cannot push the others out.
  p.detail = panelText(share_.description) + "\n" + printable(share_.url) + "\n" + printable(share_.image) +
             "\ntap to close";
  const float w = std::min(600.0f, visible_.size.width - 20), h = 300;
  p.rect = ke::Rect(visible_.origin.x + (visible_.size.width - w) / 2,
                    visible_.origin.y + (visible_.size.height - h) / 2, w, h);
  p.modal = true;
  p.closesOnTap = true;
  setPanel(p);
}

void SimulatedPlatform::showExitDialog() {
  // The player's question in the game's own language: Japanese on a Japanese device, otherwise
  // the edition every other text of the game is shown in.
  const bool ja = options_.device.language == "ja";
  const GameTexts& t = gameTexts();
  Panel p;
  p.id = "exit";
  p.kind = PanelKind::Dialog;
  p.title = ja ? "ゲームを終了しますか？" : t.exitTitle;
  p.detail = ja ? "進行状況は保存されています。" : t.exitDetail;
  p.modal = true;
  // Offsets from the panel's centre: the two buttons span x from -220 to -20 and from 20 to 220,
  // both below the middle. The panel has no closesOnTap, so a tap beside the buttons leaves the
  // question open.
  p.buttons.push_back({ja ? "はい" : t.exitQuit, ke::Rect(-220, -170, 200, 80), PanelButton::Action::Quit});
  p.buttons.push_back(
      {ja ? "いいえ" : t.exitCancel, ke::Rect(20, -170, 200, 80), PanelButton::Action::Close});
  setPanel(p);
  ke::log("Platform: exit dialog shown (simulated)");
}

// Carries out a button. Every button closes its panel first, so the panel is already gone when the
// link opens or the quit handler runs.
void SimulatedPlatform::press(const Panel& panel, const PanelButton& button) {
  // Copied before the removal, so that the id and link outlive the panel even if a caller passes
  // one that lives in panels_.
  const std::string id = panel.id, link = panel.link;
  ke::log("Platform: %s: \"%s\" pressed", panel.title.c_str(), button.label.c_str());
  removePanel(id);
  if (button.action == PanelButton::Action::OpenLink) openLink(link);
  if (button.action != PanelButton::Action::Quit) return;
  // A handler, when set, takes over the quitting completely; the scene runner is asked directly
  // only without one.
  if (quitHandler_) {
    quitHandler_();
  } else {
    ke::context().runner().requestQuit();
  }
}

// Opens the file for each line and closes it again on return, so a written event does not wait in
// a buffer for the next one. When the file cannot be opened, the event is logged as unwritten and
// the game goes on.
void SimulatedPlatform::appendNotificationLine(const std::string& jsonLine) {
  std::string path = notificationsFile();
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (!out) {
    ke::log("Platform: cannot write %s", path.c_str());
    return;
  }
  out << jsonLine << '\n';
}

// Brings a slot's panel in line with the slot's state. The size, position, show and hide calls all
// end here, so the game may make them in any order; the panel appears once the slot is shown,
// placed and has a size.
void SimulatedPlatform::refreshWebViewAdPanel(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= webViewAds_.size()) return;
  const WebViewAdSlot& s = webViewAds_[static_cast<size_t>(slot)];
  std::string id = "webviewad:" + std::to_string(slot);
  if (!s.shown || !s.posSet || s.size.empty()) {
    removePanel(id);
    return;
  }
  Panel p;
  p.id = id;
  p.kind = PanelKind::WebViewAd;
  p.title = "Web-view ad " + std::to_string(slot);
  p.detail = "simulated";
  // The slot stores its centre while a panel needs its lower left corner: centre (100, 50) with
  // size 80 by 20 gives the corner (60, 40).
  p.rect = ke::Rect(s.centre.x - s.size.width * 0.5f, s.centre.y - s.size.height * 0.5f, s.size.width,
                    s.size.height);
  // Placed every frame by the game: only a real move counts as a change.
  for (const auto& existing : panels_)
    if (existing.id == id && existing.rect == p.rect) return;
  setPanel(p);
}

// ---------------------------------------------------------------------------------------------

void SimulatedPlatform::registerBridge() {
  auto& bridge = ke::context().bridge();
  // Every answer is registered under the signature of the bridge-method table; a name the table
  // does not list is refused by the bridge.
  auto reg = [&bridge](const std::string& name, std::function<BridgeValue(const BridgeArgs&)> fn) {
    BridgeMethods::answer(bridge, name, std::move(fn));
  };
  // A method whose whole desktop side is one log line.
  auto logOnly = [&reg](const char* name, const char* what) {
    // Copied into a string that the answer then owns, so the answer does not depend on the
    // caller's pointer later.
    std::string line = what;
    reg(name, [line](const BridgeArgs&) {
      ke::log("Platform: %s (simulated)", line.c_str());
      return BridgeValue{};
    });
  };
  // The answers below capture dev by value, which copies the whole set of facts. They keep
  // reporting the facts from the time of registration.
  const DeviceFacts& dev = options_.device;

  // --- device facts ---
  reg("getPackageName", [dev](const BridgeArgs&) { return BridgeValue{dev.packageName}; });
  reg("getPackageVersion", [dev](const BridgeArgs&) { return BridgeValue{dev.packageVersion}; });
  reg("getOSVersion", [dev](const BridgeArgs&) { return BridgeValue{dev.osVersion}; });
  reg("getModelName", [dev](const BridgeArgs&) { return BridgeValue{dev.modelName}; });
  reg("getApplicationLanguage", [dev](const BridgeArgs&) { return BridgeValue{dev.language}; });
  // Read from the system at each call, unlike the fixed facts around it, and independent of
  // clock_, which moves only with update.
  reg("getCurrentTime",
      [](const BridgeArgs&) { return BridgeValue{static_cast<int64_t>(std::time(nullptr))}; });
  reg("isTablet", [dev](const BridgeArgs&) { return BridgeValue{dev.tablet}; });
  // No phone apps live on a desktop: every advertised app counts as not installed.
  reg("isAppInstalled", [](const BridgeArgs&) { return BridgeValue{false}; });

  // --- dialogs and interstitials ---
  reg("showDialogAds", [this](const BridgeArgs& a) {
    Panel p;
    p.id = "dialog";
    p.kind = PanelKind::Dialog;
    // The phone's native dialog: title, message, cancel on the left, install on the right.
    // Cut before any layout, as the share panel's text is.
    p.title = printable(textArg(a, 0));
    p.detail = panelText(textArg(a, 1));
    p.modal = true;
    // The buttons lie on either side of the centre, from -250 to -10 and from 10 to 250, leaving a
    // gap of 20 between them.
    p.buttons.push_back(
        {printable(textArg(a, 2)), ke::Rect(-250, -130, 240, 76), PanelButton::Action::Close});
    p.buttons.push_back(
        {printable(textArg(a, 3)), ke::Rect(10, -130, 240, 76), PanelButton::Action::OpenLink});
    // Kept exactly as the game sent it: cutting or cleaning it could change the address. openLink
    // checks it when the button is pressed.
    p.link = textArg(a, 4);
    setPanel(p);
    ke::log("Platform: dialog ad shown for %s (simulated)", printable(textArg(a, 4)).c_str());
    return BridgeValue{};
  });
  reg("showAidSDKDialog", [this](const BridgeArgs&) {
    showExitDialog();
    return BridgeValue{};
  });
  logOnly("initAidSDK", "AidSDK ready");
  logOnly("startAidSDKLoading", "AidSDK loading started");
  logOnly("stopAidSDKLoading", "AidSDK loading stopped");
  logOnly("initNendInterstitial", "Nend interstitial ready");
  reg("showNendInterstitial", [this](const BridgeArgs&) {
    showInterstitial("Nend");
    return BridgeValue{};
  });
  // The token and secret are credentials: they stay out of the log.
  reg("showPlayHaven", [this](const BridgeArgs& a) {
    // Takes the third argument alone for the title.
    showInterstitial("PlayHaven " + printable(textArg(a, 2)));
    return BridgeValue{};
  });
  logOnly("initAdfurikunInterstitial", "Adfurikun interstitial ready");
  reg("showAdfurikunInterstitial", [this](const BridgeArgs&) {
    showInterstitial("Adfurikun");
    return BridgeValue{};
  });
  logOnly("initAppFlood", "AppFlood ready");
  reg("showAppFloodFullScreen", [this](const BridgeArgs&) {
    showInterstitial("AppFlood");
    return BridgeValue{};
  });
  logOnly("initAmazon", "Amazon ads ready");
  reg("showAmazonDialog", [this](const BridgeArgs&) {
    showInterstitial("Amazon");
    return BridgeValue{};
  });
  logOnly("showAmazon", "Amazon banner shown");
  logOnly("hideAmazon", "Amazon banner hidden");

  // --- web view, icons and links ---
  logOnly("initWebView", "web view ready");
  reg("hideWebView", [this](const BridgeArgs&) {
    removePanel("webview");
    return BridgeValue{};
  });
  reg("isWebViewVisible", [this](const BridgeArgs&) { return BridgeValue{webViewVisible()}; });
  reg("preLoadUrl", [this](const BridgeArgs& a) {
    // Nothing is fetched; the address is just remembered. Preloading "" makes isUrlPreLoaded
    // answer false again.
    preloadedUrl_ = textArg(a, 0);
    ke::log("Platform: page preloaded: %s (simulated)", printable(preloadedUrl_).c_str());
    return BridgeValue{};
  });
  reg("isUrlPreLoaded", [this](const BridgeArgs&) { return BridgeValue{!preloadedUrl_.empty()}; });
  reg("showPreLoadedUrl", [this](const BridgeArgs&) {
    Panel p;
    p.id = "webview";
    p.kind = PanelKind::WebView;
    p.title = "Web view";
    p.detail = printable(preloadedUrl_) + " - tap to close";
    p.modal = true;
    p.closesOnTap = true;
    setPanel(p);
    return BridgeValue{};
  });
  // Never handed to a shell: an http or https address goes to the shell's opener, if any.
  reg("openUrl", [this](const BridgeArgs& a) {
    openLink(textArg(a, 0));
    return BridgeValue{};
  });
  logOnly("initWebViewIcon", "web-view icons ready");
  // Rebuilds the icon panel from the two stored values, shown or not and gravity. The three calls
  // below change one value and then run this, so their order does not matter.
  auto iconPanel = [this]() {
    if (!webViewIconsShown_) {
      removePanel("webviewicons");
      return;
    }
    Panel p;
    p.id = "webviewicons";
    p.kind = PanelKind::IconAds;
    p.title = "Icon ads";
    p.detail = "simulated";
    // A gravity of 1 means the top; every other number means the bottom.
    p.rect = bannerRect(webViewIconGravity_ == 1 ? ke::AdsPosition::Top : ke::AdsPosition::Bottom,
                        ke::Size(400, 80));
    setPanel(p);
  };
  reg("showWebViewIcon", [this, iconPanel](const BridgeArgs&) {
    webViewIconsShown_ = true;
    iconPanel();
    return BridgeValue{};
  });
  reg("hideWebViewIcon", [this, iconPanel](const BridgeArgs&) {
    webViewIconsShown_ = false;
    iconPanel();
    return BridgeValue{};
  });
  reg("setWebViewGravity", [this, iconPanel](const BridgeArgs& a) {
    // Stored even while the icons are hidden, so it takes effect at the next showWebViewIcon.
    webViewIconGravity_ = intArg(a, 0);
    iconPanel();
    return BridgeValue{};
  });

  // --- web-view ad slots (the slot comes last in these signatures) ---
  reg("initWebViewAds", [this](const BridgeArgs& a) {
    // Limits the count to 0 to 16, so a negative number cannot turn into a huge size in the cast
    // below.
    int count = std::clamp(intArg(a, 0), 0, 16);
    // Runs over the old slots before they are replaced. Going from 5 slots to 2 would otherwise
    // leave the panels of slots 2 to 4 on screen with no slot to hide them.
    for (size_t i = 0; i < webViewAds_.size(); ++i) removePanel("webviewad:" + std::to_string(i));
    webViewAds_.assign(static_cast<size_t>(count), WebViewAdSlot{});
    ke::log("Platform: %d web-view ad slots ready (simulated)", count);
    return BridgeValue{};
  });
  // Null for a slot outside the list, which makes the calls below do nothing. The pointer is good
  // until initWebViewAds rebuilds the list, so it is used within one call and not kept.
  auto slotOf = [this](int slot) -> WebViewAdSlot* {
    if (slot < 0 || static_cast<size_t>(slot) >= webViewAds_.size()) return nullptr;
    return &webViewAds_[static_cast<size_t>(slot)];
  };
  reg("setWebViewAdsUrl", [slotOf](const BridgeArgs& a) {
    if (auto* s = slotOf(intArg(a, 1))) s->url = textArg(a, 0);
    return BridgeValue{};
  });
  reg("setWebViewAdsSize", [this, slotOf](const BridgeArgs& a) {
    int slot = intArg(a, 2);
    if (auto* s = slotOf(slot)) {
      // Negative sizes become 0, so a panel's rectangle cannot be turned inside out.
      s->size = ke::Size(std::max(0.0f, floatArg(a, 0)), std::max(0.0f, floatArg(a, 1)));
      s->sizeSet = true;
      refreshWebViewAdPanel(slot);
    }
    return BridgeValue{};
  });
  reg("setWebViewAdsPos", [this, slotOf](const BridgeArgs& a) {
    int slot = intArg(a, 2);
    if (auto* s = slotOf(slot)) {
      s->centre = ke::Vec2(floatArg(a, 0), floatArg(a, 1));
      s->posSet = true;
      refreshWebViewAdPanel(slot);
    }
    return BridgeValue{};
  });
  reg("showWebViewAds", [this, slotOf](const BridgeArgs& a) {
    int slot = intArg(a, 0);
    if (auto* s = slotOf(slot)) {
      s->shown = true;
      refreshWebViewAdPanel(slot);
    }
    return BridgeValue{};
  });
  reg("hideWebViewAds", [this, slotOf](const BridgeArgs& a) {
    int slot = intArg(a, 0);
    if (auto* s = slotOf(slot)) {
      // Size and position are kept, so a later showWebViewAds puts the panel back in the same
      // place.
      s->shown = false;
      refreshWebViewAdPanel(slot);
    }
    return BridgeValue{};
  });

  // --- AdStir banner through the bridge ---
  logOnly("initAdStir", "AdStir ready");
  // The banner must have been created by showAdStirBanner; asking to show it before that, or after
  // removeAdStir, removes the panel instead.
  auto adStirPanel = [this](bool visible) {
    if (!visible || !adStirBannerCreated_) {
      removePanel("banner:adstir-bridge");
      return;
    }
    Panel p;
    // Differs from the id of the AdStir plug-in's banner, so the two can be on screen together
    // without replacing each other.
    p.id = "banner:adstir-bridge";
    p.kind = PanelKind::Banner;
    p.title = "AdStir banner";
    p.detail = "simulated, " + adStirGravity_;
    p.rect = bannerRect(adStirGravity_ == "top" ? ke::AdsPosition::Top : ke::AdsPosition::Bottom,
                        ke::Size(640, 100));
    setPanel(p);
  };
  reg("showAdStirBanner", [this, adStirPanel](const BridgeArgs& a) {
    adStirBannerCreated_ = true;
    // Everything but "top" means the bottom, so the text put on the panel is one of two known
    // words.
    adStirGravity_ = textArg(a, 2) == "top" ? "top" : "bottom";
    adStirPanel(true);
    return BridgeValue{};
  });
  reg("showAdStirAds", [adStirPanel](const BridgeArgs& a) {
    adStirPanel(boolArg(a, 0));
    return BridgeValue{};
  });
  reg("removeAdStir", [this, adStirPanel](const BridgeArgs&) {
    adStirBannerCreated_ = false;
    adStirPanel(false);
    return BridgeValue{};
  });

  // --- reward video ---
  logOnly("initAdfurikunReward", "reward video network ready");
  reg("isAdfurikunVideoPrepared", [this](const BridgeArgs&) { return BridgeValue{rewardVideoPrepared()}; });
  reg("isAdfurikunVideoShown", [this](const BridgeArgs&) { return BridgeValue{rewardWatched_}; });
  reg("resetMovieReward", [this](const BridgeArgs&) {
    rewardWatched_ = false;
    return BridgeValue{};
  });
  reg("showAdfurikunVedio", [this](const BridgeArgs&) {
    // A request made too early, or while a video is already playing, opens nothing and is not
    // remembered; the game has to ask again.
    if (!rewardVideoPrepared()) {
      ke::log("Platform: no reward video ready yet (simulated)");
      return BridgeValue{};
    }
    rewardPlaying_ = true;
    // Measured on clock_, so the video stands still whenever update is not called.
    rewardEndsAt_ = clock_ + options_.rewardPlaySeconds;
    Panel p;
    p.id = "reward";
    p.kind = PanelKind::RewardVideo;
    p.title = "Reward video";
    // The same wording and rounding as the countdown in update; the first frames then find the
    // text unchanged and leave the panel alone.
    p.detail =
        "simulated - " + std::to_string(static_cast<int>(std::ceil(options_.rewardPlaySeconds))) + " s left";
    p.modal = true;
    p.closeButton = rewardCloseRect();
    p.closeLabel = "Close";
    setPanel(p);
    ke::log("Platform: reward video playing (simulated)");
    return BridgeValue{};
  });

  // --- sharing ---
  logOnly("initGameShare", "sharing ready");
  reg("setGameShareInfo", [this](const BridgeArgs& a) {
    // Replaces all four texts at once. The share calls below read them when they run, so this has
    // to be called before them.
    share_ = {textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3)};
    return BridgeValue{};
  });
  // Registers five methods: showGameShare, logged as "chooser", and one for each named target,
  // such as showGameShareMail.
  for (const char* target : {"", "Mail", "Twitter", "Facebook", "Line"}) {
    std::string name = std::string("showGameShare") + target;
    std::string where = *target ? target : "chooser";
    reg(name, [this, where](const BridgeArgs&) {
      ke::log("Platform: share to %s: \"%s\" \"%s\" %s image %s (simulated)", where.c_str(),
              printable(share_.title).c_str(), printable(share_.description).c_str(),
              printable(share_.url).c_str(), printable(share_.image).c_str());
      // Set as soon as the game asks, before the service answers, so isGameShared tells that
      // sharing was requested and not that something was posted.
      shared_ = true;
      // The service gets the first try; with none, or when it returns false, the panel shows what
      // would have been shared.
      if (!options_.services.share || !options_.services.share(share_, where)) showSharePanel(where);
      return BridgeValue{};
    });
  }
  reg("isGameShared", [this](const BridgeArgs&) { return BridgeValue{shared_}; });
  reg("resetGameShared", [this](const BridgeArgs&) {
    shared_ = false;
    return BridgeValue{};
  });

  // --- notifications ---
  reg("scheduleNotification", [this](const BridgeArgs& a) {
    // The key is argument 1 and is read separately below. Argument 5, the interval, comes before
    // argument 4, the repeat flag, to fit the order of Notification's fields.
    Notification n{textArg(a, 0), intArg(a, 2), intArg(a, 3), intArg(a, 5), boolArg(a, 4)};
    std::string key = textArg(a, 1);
    // A second notification with the same key replaces the first in memory, while the file keeps a
    // line for both.
    notifications_[key] = n;
    nlohmann::json line = {{"event", "schedule"},
                           {"key", key},
                           {"message", n.message},
                           {"delayMinutes", n.delayMinutes},
                           {"extra", n.extra},
                           {"repeat", n.repeat},
                           {"intervalMinutes", n.intervalMinutes},
                           {"at", wallClockNow()}};
    // The texts come from outside and may hold broken UTF-8, on which the JSON library's default
    // is to throw; replace writes a substitute character instead.
    appendNotificationLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    ke::log("Platform: notification %s scheduled in %d minutes%s: %s", printable(key).c_str(), n.delayMinutes,
            n.repeat ? (", every " + std::to_string(n.intervalMinutes) + " minutes").c_str() : "",
            printable(n.message).c_str());
    // Runs in addition to the record above, for shells that supplied real reminders.
    if (options_.services.scheduleReminder)
      options_.services.scheduleReminder(key, n.message, n.delayMinutes, n.repeat, n.intervalMinutes);
    return BridgeValue{};
  });
  reg("isNotificationScheduled",
      [this](const BridgeArgs& a) { return BridgeValue{notifications_.count(textArg(a, 0)) != 0}; });
  reg("getScheduledNotifications", [this](const BridgeArgs&) {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& [k, n] : notifications_) keys.push_back(k);
    // The bridge returns the keys as one JSON text, such as ["a","b"], or [] when nothing is
    // scheduled.
    return BridgeValue{keys.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
  });
  reg("cancelNotification", [this](const BridgeArgs& a) {
    std::string key = textArg(a, 0);
    // An unknown key is no error: nothing is erased, but the cancel event is still written and
    // logged.
    notifications_.erase(key);
    nlohmann::json line = {{"event", "cancel"}, {"key", key}, {"at", wallClockNow()}};
    appendNotificationLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    ke::log("Platform: notification %s cancelled", printable(key).c_str());
    // An empty key is held back because the service takes "" as "cancel everything", as the next
    // method uses it; passing it on would drop all the player's reminders.
    if (options_.services.cancelReminder && !key.empty()) options_.services.cancelReminder(key);
    return BridgeValue{};
  });
  reg("cancelAllNotifications", [this](const BridgeArgs&) {
    notifications_.clear();
    nlohmann::json line = {{"event", "cancelAll"}, {"at", wallClockNow()}};
    // Holds no text from outside, so the plain dump is enough here.
    appendNotificationLine(line.dump());
    ke::log("Platform: all notifications cancelled");
    if (options_.services.cancelReminder) options_.services.cancelReminder("");
    return BridgeValue{};
  });

  // --- play services ---
  logOnly("initPlayServices", "play services ready");
  reg("signInGooglePlayServices", [this](const BridgeArgs&) {
    // Signing in succeeds at once and lasts until the sign-out call or a new install; the
    // leaderboard and achievement calls below do not ask for it.
    signedIn_ = true;
    ke::log("Platform: signed in to play services (simulated)");
    return BridgeValue{};
  });
  reg("signOutGooglePlayServices", [this](const BridgeArgs&) {
    signedIn_ = false;
    ke::log("Platform: signed out of play services (simulated)");
    return BridgeValue{};
  });
  reg("hasSignedInGooglePlayServices", [this](const BridgeArgs&) { return BridgeValue{signedIn_}; });
  reg("showLeaderboard", [](const BridgeArgs& a) {
    ke::log("Platform: leaderboard %s shown (simulated)", printable(textArg(a, 0)).c_str());
    return BridgeValue{};
  });
  reg("addRanking", [](const BridgeArgs& a) {
    // The score comes first and the leaderboard second. Neither is stored, so the log line is the
    // only trace.
    ke::log("Platform: score %d sent to leaderboard %s (simulated)", intArg(a, 0),
            printable(textArg(a, 1)).c_str());
    return BridgeValue{};
  });
  logOnly("showAchievements", "achievements shown");
  reg("addAchievement", [](const BridgeArgs& a) {
    ke::log("Platform: achievement %s unlocked (simulated)", printable(textArg(a, 0)).c_str());
    return BridgeValue{};
  });
  reg("addAchievementWithPercentage", [](const BridgeArgs& a) {
    ke::log("Platform: achievement %s at %d%% (simulated)", printable(textArg(a, 0)).c_str(), intArg(a, 1));
    return BridgeValue{};
  });
}

}  // namespace platform
