#pragma once
// Schedules every ad the game draws or triggers itself: the banner rotation over ten banner slots
// chosen by weighted chance every 30 s, the icon ads that take turns every 31 s, the full-screen
// house ad, the native dialog ad and the platform's web-view icons. Start-up and the login answer
// configure it, the scenes switch each kind on and off, and the game screen calls tick() once a
// frame with its layer, where the house and icon ads are drawn from their downloaded pictures.
//
// Downloaded pictures are taken only as PNG files that decode whole within the size their slot can
// show; they are decoded on the HTTP worker, off the frame, and only then written in place (a
// failed or fake download never replaces a good picture). Links open only as http or https
// addresses.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/services/AdsPlugin.h"
#include "services/MyAdsListener.h"

namespace ke {
class ImageCodec;
struct Image;
class Menu;
class MenuItem;
class Node;
struct HttpResponse;
}  // namespace ke

class AdvertisementManager {
 public:
  static constexpr int kBannerSlots = 10;
  static constexpr int kIconSlots = 10;
  static constexpr float kBannerSeconds = 30.0f;
  static constexpr float kIconSeconds = 31.0f;
  // Pictures larger than this are refused (a house ad is a few hundred kilobytes).
  static constexpr size_t kMaxPictureBytes = 2u * 1024u * 1024u;
  // The largest picture a slot takes, a side: the house ad is shown 520 design pixels wide and
  // an icon 100, so this leaves room for a sharp picture on a large screen while every picture
  // held for ads together stays within a few megabytes (4 MB + 10 x 256 KB decoded).
  static constexpr int kMaxHousePictureSide = 1024;
  static constexpr int kMaxIconPictureSide = 256;
  static constexpr size_t kMaxLinkBytes = 2048;
  // A dialog ad's message is cut to this many characters before it is shown or logged.
  static constexpr size_t kMaxDialogTextChars = 300;

  // Prepares the platform's web-view icon ads.
  AdvertisementManager();
  // Takes both menus out of the scene.
  ~AdvertisementManager();
  AdvertisementManager(const AdvertisementManager&) = delete;
  AdvertisementManager& operator=(const AdvertisementManager&) = delete;

  // Once per frame from the game screen, with its layer: house, icon, dialog, then banner ads.
  void tick(float dt, ke::Node* layer);

  // Switches of the scenes and the start-up.
  void setCanShowBannerAds(bool on);
  void setcanShowIconAds(bool on);
  void setCanShowHouseAds(bool on) { canShowHouseAds = on; }
  void setCanShowDialogAds(bool on) { canShowDialogAds = on; }
  void setCanShowWebViewIconAds(bool on);
  void setWebViewIconsGravity(int gravity);
  // Banner position of the ad plug-in layer: centre 0, top 1, top-left 2, top-right 3, bottom 4,
  // bottom-left 5, bottom-right 6.
  void setBannerGravity(int gravity);

  // Configuration from the start-up and the login answer.
  void setIconPos(ke::Vec2 pos) { iconPos = pos; }
  // Where the game hangs its icon ad: over the tower's left wall, just right of the floor numbers,
  // whose column passes under it as the tower scrolls (at x 100 it hid floor 1's number).
  static ke::Vec2 gameIconPos() { return {143, 600}; }
  void setIconAdsCount(int count) { iconAdsCount = count; }
  void setIconAds(int index, const std::string& imageUrl, const std::string& link);
  void setHouseAds(const std::string& imageUrl, const std::string& link, int minutes);
  void setDialogAds(const std::string& link, const std::string& text, int minutes);
  // Set once the login service announced a dialog ad; it also gates interstitials.
  void setHasDialogAds(bool on) { hasDialogAds = on; }
  // Banner slots 0-3; each does nothing when its slot is already filled.
  void setAdmob(const std::string& publisherId, int ratio);
  void setAdmediation(const std::string& key, int ratio);
  void setAdstir(const std::string& mediaId, const std::string& frameNo, int ratio);
  void setFluctBanner(const std::string& id, int ratio);

  bool hasBannerAds() const;
  bool hasIconAds() const;

  // Forwarders to the platform.
  void setFluctInters(const std::string& id);
  void showFluctInters();
  void hideFluctInters();
  void setFluctIcon(const std::string& id);
  void showFluctIcon(float x, float y);
  void hideFluctIcon();

  // Plug-in networks the game does not configure.
  void setAdlantisInters(const std::string& publisherId);
  void showAdlantisInters();
  void setAdlantisIcons(const std::string& publisherId);
  void setAdlantisIconsPosition(float x, float y);
  void showAdlantisIcons();
  void hideAdlantisIcons();
  void setGREEAdsReward(const std::string& siteId, const std::string& siteKey, bool sandbox);
  void showGREEAdsOfferwall(const std::string& mediaId, const std::string& identifier);
  void showGREEAdsInterstitial(const std::string& mediaId, const std::string& identifier);
  void sendGREEAdsAction(const std::string& campaignId, const std::string& advertisement);
  void setCanSendGREEAdsAction(bool on) { canSendGREEAdsAction = on; }

  // Menu callbacks.
  void houseAdsClicked(ke::MenuItem* sender);
  void houseAdsCloseClicked(ke::MenuItem* sender);
  void iconAdsClicked(ke::MenuItem* sender);
  void noneClicked(ke::MenuItem* sender) { (void)sender; }
  // Download completions. `decoded` is the picture the HTTP worker decoded from the body; without
  // it the body is decoded here.
  void onHttpRequestHouseAdsCompleted(const ke::HttpResponse& response, const ke::Image* decoded = nullptr);
  void onHttpRequestIconAdsCompleted(const ke::HttpResponse& response, const ke::Image* decoded = nullptr);

  // The slot a draw r (0 <= r < the positive weights' total) lands on among the filled slots:
  // negative weights count as 0 and an empty slot is never chosen. -1 when no filled slot has
  // a positive weight.
  static int chooseBannerSlot(const std::array<int, kBannerSlots>& ratios,
                              const std::array<bool, kBannerSlots>& filled, long draw);
  // The address a picture is fetched from: "-hd.png" appended unless it names a ".png".
  static std::string pictureAddress(const std::string& imageUrl);
  // The address an ad's link opens: "http://" + link for a link without a scheme, the link itself
  // when it is an http or https address, and "" (not opened) for any other scheme, an empty or
  // overlong link or one with spaces or control characters.
  static std::string adLinkAddress(const std::string& link);
  // True for a PNG picture (signature and header) within the byte cap and `maxSide` pixels a side.
  static bool isAcceptablePng(const std::vector<uint8_t>& bytes, int maxSide);
  // Why the bytes are no picture for a slot of `maxSide` pixels, or "" when they are one: a PNG
  // within the caps that decodes whole (into `out`) to the size its header gives. Touches no
  // engine state but the codec, so the HTTP worker runs it.
  static std::string checkPicture(const std::vector<uint8_t>& bytes, int maxSide, ke::ImageCodec& codec,
                                  ke::Image& out);

  // State, for the game and for tests.
  bool getHasDialogAds() const { return hasDialogAds; }
  bool getCanShowBannerAds() const { return canShowBannerAds; }
  bool getCanShowIconAds() const { return canShowIconAds; }
  bool getCanShowHouseAds() const { return canShowHouseAds; }
  bool getCanShowDialogAds() const { return canShowDialogAds; }
  ke::Vec2 getIconPos() const { return iconPos; }
  int getCurrentBanner() const { return currentBanner; }
  int getCurrentIconAd() const { return currentIconAd; }
  int getIconAdsCount() const { return iconAdsCount; }
  int getHouseAdsFrequency() const { return houseAdsFrequency; }
  int getDialogAdsFrequency() const { return dialogAdsFrequency; }
  const std::string& getDialogAdsText() const { return dialogAdsText; }
  const std::string& getDialogAdsLink() const { return dialogAdsLink; }
  const std::string& getHouseAdsLink() const { return houseAdsLink; }
  const std::string& getIconAdsLink(int index) const;
  int getBannerRatio(int slot) const;
  bool isBannerSlotFilled(int slot) const;
  ke::Menu* getHouseAdsMenu() const { return houseAdsMenu.get(); }
  // The house ad is on a screen that is running.
  bool houseAdsShowing() const;
  ke::MenuItem* getHouseAdsItem() const { return houseAdsItem.get(); }
  ke::Menu* getIconAdsMenu() const { return iconAdsMenu.get(); }
  ke::MenuItem* getIconAdsItem(int index) const;
  bool isHouseAdsDownloading() const { return houseAdsDownloading; }

  static std::string houseAdsFile();
  static std::string iconAdsFile(int index);

 private:
  void processHouseAds(float dt, ke::Node* layer);
  void processIconAds(float dt, ke::Node* layer);
  void processDialogAds(float dt);
  void processBannerAds(float dt);

  void showBanner(int slot);
  void hideBanner(int slot);
  // Loads, configures and stores a banner plug-in in an empty slot.
  bool fillBannerSlot(int slot, const char* pluginName, const ke::AdsParams& developerInfo,
                      ke::AdsParams adParams, int ratio);

  bool loadedHouseAds(const std::string& imageUrl, const std::string& link) const;
  void loadHouseAds();
  void loadIconAds(int index);
  // Writes a checked picture to `path` and hands its pixels to the texture cache, so building its
  // button decodes nothing on the frame. False (logged) when it is no picture for the slot.
  bool storePicture(const ke::HttpResponse& response, const ke::Image* decoded, int maxSide,
                    const std::string& path, const char* what);
  // A download of a picture for a slot of `maxSide` pixels, checked on the worker; `done` gets
  // the answer and the decoded picture.
  void fetchPicture(const std::string& imageUrl, const std::string& tag, int maxSide,
                    std::function<void(const ke::HttpResponse&, const ke::Image*)> done);
  void hideHouseAdsMenu();
  // Opens adLinkAddress(link), unless it is none.
  static void openAdLink(const std::string& link);

  // Lets download callbacks tell whether this manager still exists.
  std::shared_ptr<int> alive = std::make_shared<int>(0);

  ke::RefPtr<ke::Menu> houseAdsMenu;
  ke::RefPtr<ke::MenuItem> houseAdsItem;
  std::string houseAdsLink;
  int houseAdsFrequency = 60;
  bool canShowHouseAds = false;
  bool houseAdsDownloading = false;

  ke::RefPtr<ke::Menu> iconAdsMenu;
  std::array<ke::RefPtr<ke::MenuItem>, kIconSlots> iconAdsItems;
  std::array<std::string, kIconSlots> iconAdsLinks;
  ke::Vec2 iconPos;
  int iconAdsCount = 0;
  int currentIconAd = -1;
  float iconAdsTimer = 0;
  bool canShowIconAds = false;

  std::string dialogAdsLink;
  std::string dialogAdsText;
  int dialogAdsFrequency = 0;
  bool canShowDialogAds = false;
  bool hasDialogAds = false;

  int bannerGravity = 4;
  MyAdsListener adsListener;
  std::array<ke::AdsPlugin*, kBannerSlots> bannerPlugins{};
  std::array<ke::AdsParams, kBannerSlots> bannerInfo;
  std::array<int, kBannerSlots> bannerRatio{};
  int currentBanner = -1;
  bool canShowBannerAds = false;
  float bannerTimer = 0;

  bool canShowWebViewIconAds = false;
  int webViewIconsGravity = 0;

  ke::AdsPlugin* adlantisIntersPlugin = nullptr;
  ke::AdsPlugin* adlantisIconsPlugin = nullptr;
  ke::AdsPlugin* greeAdsRewardPlugin = nullptr;
  std::unique_ptr<MyAdsListener> greeAdsListener;
  bool canSendGREEAdsAction = false;
};
