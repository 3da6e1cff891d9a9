/*
 * Decides which advertisement is on screen and when, for banners, rotating icons, a full-screen
 * house ad and a native dialog. The setters load plug-ins or start picture downloads, the can-show
 * switches are set by the scenes, and tick() moves the timers and does the showing. A downloaded
 * picture passes fetchPicture(), checkPicture() and storePicture() before a menu item is built
 * from it. The kinds are tied together by the house ad, which hides the banner and the web-view
 * icons and holds banners back while it is up.
 */
#include "services/AdvertisementManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/app/SceneRunner.h"
#include "engine/backend/Image.h"
#include "engine/backend/ImageCodec.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/TextureCache.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/OutsideText.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "persistence/LocalizedString.h"
#include "persistence/SaveKeys.h"
#include "persistence/WallClock.h"
#include "services/CommonFunction.h"
#include "services/GameConfig.h"

namespace {

constexpr int kFluctSlot = 3;
constexpr int kIconZOrder = 10000;
constexpr int kHouseZOrder = 10001;
// Pictures are scaled to these widths whatever their own size: a house picture 1040 wide gets the
// scale 0.5.
constexpr float kHouseWidth = 520.0f;
constexpr float kIconWidth = 100.0f;
constexpr const char* kHouseTag = "HOUSEADS";

ke::SettingsStore& store() { return ke::context().store(); }

void logFailure(const ke::HttpResponse& response) {
  ke::log("response failed");
  ke::log("error buffer: %s", ke::quoted(response.error).c_str());
}

// The width of a menu item's picture, 0 when it has none.
float pictureWidth(ke::MenuItem* item) { return item ? item->contentSize().width : 0.0f; }

}  // namespace

AdvertisementManager::AdvertisementManager() { CommonFunction::getInstance()->initWebViewIcon(); }

AdvertisementManager::~AdvertisementManager() {
  // Plug-ins outlive the manager: they must not call its listeners afterwards.
  for (ke::AdsPlugin* plugin : bannerPlugins)
    if (plugin && plugin->listener() == &adsListener) plugin->setListener(nullptr);
  // The listener is compared first, here and for the banners, so one that somebody else has set in
  // the meantime stays in place.
  if (greeAdsRewardPlugin && greeAdsListener && greeAdsRewardPlugin->listener() == greeAdsListener.get())
    greeAdsRewardPlugin->setListener(nullptr);
  // A scene may still hold these menus, and their item callbacks capture this manager. Taking them
  // out of the scene keeps a later tap from reaching a deleted object.
  if (houseAdsMenu) houseAdsMenu->removeFromParent(true);
  if (iconAdsMenu) iconAdsMenu->removeFromParent(true);
}

// House ads go first: one that appears in this tick takes the banner down, and processBannerAds()
// then sees it and draws no new banner. The layer may be null; house ads then wait, and so do
// icons whose menu has no parent yet.
void AdvertisementManager::tick(float dt, ke::Node* layer) {
  processHouseAds(dt, layer);
  processIconAds(dt, layer);
  processDialogAds(dt);
  processBannerAds(dt);
}

// --- banners ---

int AdvertisementManager::chooseBannerSlot(const std::array<int, kBannerSlots>& ratios,
                                           const std::array<bool, kBannerSlots>& filled, long draw) {
  // Walks the filled slots and takes each weight off the draw until the rest falls inside a slot's
  // share. With all slots filled and weights 30, 0, 50 and 20 in slots 0 to 3, a draw of 85
  // becomes 55, stays 55, becomes 5, and 5 < 20 picks slot 3. The draw must lie below the sum of
  // the filled slots' weights; a larger one can end in -1.
  for (int slot = 0; slot < kBannerSlots; ++slot) {
    if (!filled[slot]) continue;
    long weight = std::max(0, ratios[slot]);
    if (weight > 0 && draw < weight) return slot;
    draw -= weight;
  }
  return -1;
}

bool AdvertisementManager::hasBannerAds() const {
  return std::any_of(bannerPlugins.begin(), bannerPlugins.end(),
                     [](ke::AdsPlugin* p) { return p != nullptr; });
}

bool AdvertisementManager::isBannerSlotFilled(int slot) const {
  // The range test lets callers pass currentBanner while it is -1: showing or hiding "no banner"
  // then does nothing.
  return slot >= 0 && slot < kBannerSlots && bannerPlugins[slot] != nullptr;
}

int AdvertisementManager::getBannerRatio(int slot) const {
  return slot >= 0 && slot < kBannerSlots ? bannerRatio[slot] : 0;
}

void AdvertisementManager::processBannerAds(float dt) {
  if (!canShowBannerAds || !hasBannerAds()) return;
  // Returns before the timer is touched, so the banner clock stands still under a house ad.
  if (houseAdsShowing()) return;
  bannerTimer -= dt;
  if (bannerTimer > 0) return;
  // Adding instead of assigning carries the overshoot over: a timer at -0.1 restarts 0.1 s short
  // of the full interval, so late frames do not add up.
  bannerTimer += kBannerSeconds;

  std::array<bool, kBannerSlots> filled{};
  long total = 0;
  for (int slot = 0; slot < kBannerSlots; ++slot) {
    filled[slot] = bannerPlugins[slot] != nullptr;
    if (filled[slot]) total += std::max(0, bannerRatio[slot]);
  }
  // Weights that add up to nothing show nothing (negative weights count as none).
  if (total <= 0) return;
  // The remainder lies in 0..total-1, the range chooseBannerSlot() needs; the test above also
  // keeps the divisor from being zero.
  int chosen = chooseBannerSlot(bannerRatio, filled, lrand48() % total);
  if (chosen < 0) return;
  ke::log("Banner Ads Show: %d->%d", currentBanner, chosen);
  // Drawing the same slot again still hides and shows it, so its banner gets a new show call each
  // round.
  if (chosen == currentBanner) {
    hideBanner(chosen);
    showBanner(chosen);
    return;
  }
  hideBanner(currentBanner);
  currentBanner = chosen;
  showBanner(chosen);
}

void AdvertisementManager::showBanner(int slot) {
  if (!isBannerSlotFilled(slot)) return;
  if (slot == kFluctSlot) {
    // The fluct banner takes a yes or no instead of a position: gravity 1 passes false, any other
    // value true.
    CommonFunction::getInstance()->showFluctBanner(bannerGravity != 1);
    return;
  }
  bannerPlugins[slot]->showAds(bannerInfo[slot], ke::adsPositionFromInt(bannerGravity));
}

void AdvertisementManager::hideBanner(int slot) {
  if (!isBannerSlotFilled(slot)) return;
  if (slot == kFluctSlot) {
    // Slot 3 only borrows a plug-in to count as filled; its banner lives on the platform side.
    CommonFunction::getInstance()->hideFluctBanner();
    return;
  }
  bannerPlugins[slot]->hideAds(bannerInfo[slot]);
}

void AdvertisementManager::setCanShowBannerAds(bool on) {
  // A scene may repeat the current setting on entry. Without this return, a repeated "on" would
  // zero the timer and change the banner early.
  if (on == canShowBannerAds) return;
  canShowBannerAds = on;
  if (on) {
    // An expired timer makes the next processBannerAds() that gets past its checks draw a banner
    // at once.
    bannerTimer = 0;
    return;
  }
  hideBanner(currentBanner);
  currentBanner = -1;
}

void AdvertisementManager::setBannerGravity(int gravity) {
  bannerGravity = gravity;
  // A visible banner is hidden and shown again, because the position is handed over only when it
  // is shown. The timer keeps running.
  if (canShowBannerAds && currentBanner >= 0) {
    hideBanner(currentBanner);
    showBanner(currentBanner);
  }
}

// Fills a slot at most once: a filled one keeps its first plug-in, parameters and ratio, and the
// call returns false. Nothing is stored when the plug-in fails to load, so a later call may try
// again. The slot number is not checked here; the callers pass fixed ones.
bool AdvertisementManager::fillBannerSlot(int slot, const char* pluginName,
                                          const ke::AdsParams& developerInfo, ke::AdsParams adParams,
                                          int ratio) {
  if (bannerPlugins[slot]) return false;
  ke::AdsPlugin* plugin = ke::context().ads().load(pluginName);
  if (!plugin) {
    ke::log("AdvertisementManager: no ad plug-in %s; banner slot %d stays empty", pluginName, slot);
    return false;
  }
  if (slot != kFluctSlot) {
    plugin->configDeveloperInfo(developerInfo);
    plugin->setListener(&adsListener);
  }
  bannerInfo[slot] = std::move(adParams);
  bannerPlugins[slot] = plugin;
  bannerRatio[slot] = ratio;
  return true;
}

void AdvertisementManager::setAdmob(const std::string& publisherId, int ratio) {
  const char* size = CommonFunction::getInstance()->isTablet() ? "2" : "1";
  fillBannerSlot(0, "AdsAdmob", {{"AdmobID", publisherId}}, {{"AdmobType", "1"}, {"AdmobSizeEnum", size}},
                 ratio);
}

void AdvertisementManager::setAdmediation(const std::string& key, int ratio) {
  const char* size = CommonFunction::getInstance()->isTablet() ? "2" : "1";
  fillBannerSlot(1, "AdsAdmob", {{"AdmobID", key}}, {{"AdmobType", "1"}, {"AdmobSizeEnum", size}}, ratio);
}

void AdvertisementManager::setAdstir(const std::string& mediaId, const std::string& frameNo, int ratio) {
  const char* size = CommonFunction::getInstance()->isTablet() ? "2" : "1";
  fillBannerSlot(2, "AdsAdstir", {{"AdstirMediaID", mediaId}, {"AdstirFrameNo", frameNo}},
                 {{"AdstirType", "1"}, {"AdstirSizeEnum", size}}, ratio);
}

void AdvertisementManager::setFluctBanner(const std::string& id, int ratio) {
  if (bannerPlugins[kFluctSlot]) return;
  // The id is passed on only after the slot has been filled. Without the "AdsAdmob" plug-in the
  // slot stays empty, and the fluct banner is not set up either.
  if (fillBannerSlot(kFluctSlot, "AdsAdmob", {}, {}, ratio))
    CommonFunction::getInstance()->initFluctBanner(id);
}

// --- pictures ---

std::string AdvertisementManager::pictureAddress(const std::string& imageUrl) {
  // The suffix is looked for anywhere, not just at the end: "icon" becomes "icon-hd.png", while
  // "icon.png?v=2" stays as it is.
  if (imageUrl.find(".png") != std::string::npos) return imageUrl;
  return imageUrl + "-hd.png";
}

bool AdvertisementManager::isAcceptablePng(const std::vector<uint8_t>& bytes, int maxSide) {
  int width = 0, height = 0;
  // Judges by size and header alone and decodes nothing, so it is cheap enough to run on the
  // frame.
  if (bytes.size() > kMaxPictureBytes || !ke::pngSize(bytes.data(), bytes.size(), width, height))
    return false;
  return width <= maxSide && height <= maxSide;
}

// Returns an empty string for an accepted picture, otherwise the reason in words for the log. The
// tests run from cheap to costly: byte count, header, side lengths, full decode. `out` is touched
// only on success.
std::string AdvertisementManager::checkPicture(const std::vector<uint8_t>& bytes, int maxSide,
                                               ke::ImageCodec& codec, ke::Image& out) {
  int width = 0, height = 0;
  if (bytes.size() > kMaxPictureBytes) return "larger than " + std::to_string(kMaxPictureBytes) + " bytes";
  if (!ke::pngSize(bytes.data(), bytes.size(), width, height)) return "no PNG picture";
  // Refused before a single pixel is decoded: the header alone tells the cost.
  if (width > maxSide || height > maxSide)
    return std::to_string(width) + "x" + std::to_string(height) + " is more than " + std::to_string(maxSide) +
           " pixels a side";
  ke::Image image;
  if (!codec.decode(bytes.data(), bytes.size(), image)) return "the picture does not decode whole";
  // The side limit was tested against the header, so the decoded picture has to have exactly that
  // size for the limit to hold.
  if (image.width != width || image.height != height) return "the picture decodes to another size";
  out = std::move(image);
  return "";
}

// Downloads a picture and hands it to `done`, already decoded if the response succeeded, else with
// a null picture. The pixels are valid only during that call, as they are dropped right after it.
void AdvertisementManager::fetchPicture(const std::string& imageUrl, const std::string& tag, int maxSide,
                                        std::function<void(const ke::HttpResponse&, const ke::Image*)> done) {
  ke::HttpRequest request;
  request.url = pictureAddress(imageUrl);
  request.tag = tag;
  request.maxBodyBytes = kMaxPictureBytes;
  request.caFile = GameConfig::get(GameConfig::SERVICE_CA_FILE);
  // The codec outlives the HTTP client (a lower slot of the context), so the worker may use it.
  ke::ImageCodec* codec = &ke::context().pictures();
  // Shared between the check, which fills it, and the completion, which reads it; both outlive
  // this function.
  auto decoded = std::make_shared<ke::Image>();
  request.check = [codec, maxSide, decoded](const std::vector<uint8_t>& body) {
    return checkPicture(body, maxSide, *codec, *decoded);
  };
  // The manager can be deleted while a request is under way, and `done` captures it. The weak
  // token tells the completion whether it may still call back.
  std::weak_ptr<int> token = alive;
  ke::context().http().send(std::move(request),
                            [token, decoded, done = std::move(done)](const ke::HttpResponse& response) {
                              if (!token.expired())
                                done(response, response.succeeded ? decoded.get() : nullptr);
                              // The pixels live on in the texture, not here.
                              *decoded = ke::Image();
                            });
}

// Puts a picture on disk and into the texture cache under the same path, and returns true once the
// file is written, even if no texture could be made. Without a decoded picture it checks and
// decodes the response body itself.
bool AdvertisementManager::storePicture(const ke::HttpResponse& response, const ke::Image* decoded,
                                        int maxSide, const std::string& path, const char* what) {
  ke::Image own;
  if (!decoded) {
    const std::string why = checkPicture(response.body, maxSide, ke::context().pictures(), own);
    if (!why.empty()) {
      ke::log("AdvertisementManager: the %s is no picture for its slot (%s); not stored", what, why.c_str());
      return false;
    }
    decoded = &own;
  }
  // The received bytes, not the pixels, go to disk, so they are checked even when the caller hands
  // in a decoded picture.
  if (decoded->empty() || !isAcceptablePng(response.body, maxSide)) {
    ke::log("AdvertisementManager: the %s is no picture for its slot; not stored", what);
    return false;
  }
  // Written through a temporary file and a rename: the old picture stays whole until then.
  if (!ke::context().files().writeFile(path, response.body.data(), response.body.size())) {
    ke::log("AdvertisementManager: cannot write the %s", what);
    return false;
  }
  // Built from the pixels already at hand and cached under the file's path, so that the menu items
  // created from that path find it without decoding the file.
  ke::RefPtr<ke::Texture> texture =
      ke::currentRenderer().createTexture(decoded->width, decoded->height, decoded->rgba.data());
  if (texture) {
    texture->setSourcePath(path);
    ke::context().textures().put(path, texture.get());
  } else {
    // The file is new now, so a texture cached for the old picture must not be served under this
    // path any longer.
    ke::context().textures().remove(path);
  }
  return true;
}

std::string AdvertisementManager::houseAdsFile() {
  return ke::context().files().writableDir() + "/houseads.png";
}

std::string AdvertisementManager::iconAdsFile(int index) {
  return ke::context().files().writableDir() + "/iconads" + std::to_string(index) + ".png";
}

std::string AdvertisementManager::adLinkAddress(const std::string& link) {
  if (link.empty() || link.size() > kMaxLinkBytes) return "";
  // Refuses spaces and control characters. The cast matters where char is signed: bytes from 0x80
  // up would be negative there and be refused as well.
  for (char c : link)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "";
  // The lower-case copy serves the comparisons only. The link is returned as it came, since paths
  // can be case-sensitive.
  std::string lower = link;
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* scheme : {"http://", "https://"}) {
    if (lower.rfind(scheme, 0) != 0) continue;
    // A host must follow the scheme.
    const size_t host = std::strlen(scheme);
    return host < link.size() && link[host] != '/' ? link : "";
  }
  // The service sends links without a scheme; one that names any other ("javascript:", "file:",
  // "intent:") is refused. A colon before the path is only a port.
  const size_t colon = lower.find(':');
  const size_t pathStart = lower.find_first_of("/?#");
  if (colon != std::string::npos && (pathStart == std::string::npos || colon < pathStart)) {
    const size_t portEnd = pathStart == std::string::npos ? lower.size() : pathStart;
    // Refuses a colon with no host before it or no port after it, as in ":80" or "host:/a".
    if (colon == 0 || colon + 1 == portEnd) return "";
    for (size_t i = colon + 1; i < portEnd; ++i)
      if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return "";
  }
  if (lower[0] == '/') return "";
  return "http://" + link;
}

void AdvertisementManager::openAdLink(const std::string& link) {
  // Only http and https addresses are opened: the link comes from the service.
  const std::string url = adLinkAddress(link);
  if (url.empty()) {
    ke::log("AdvertisementManager: the link %s is no web address; not opened", ke::quoted(link).c_str());
    return;
  }
  CommonFunction::getInstance()->openUrl(url, false);
}

// --- icon ads ---

bool AdvertisementManager::hasIconAds() const {
  return std::any_of(iconAdsItems.begin(), iconAdsItems.end(), [](const auto& item) { return item; });
}

const std::string& AdvertisementManager::getIconAdsLink(int index) const {
  // The function returns a reference, so a bad index needs an empty string that outlives the call.
  static const std::string none;
  return index >= 0 && index < kIconSlots ? iconAdsLinks[index] : none;
}

ke::MenuItem* AdvertisementManager::getIconAdsItem(int index) const {
  return index >= 0 && index < kIconSlots ? iconAdsItems[index].get() : nullptr;
}

void AdvertisementManager::setIconAds(int index, const std::string& imageUrl, const std::string& link) {
  if (index < 0 || index >= kIconSlots) {
    ke::log("AdvertisementManager: icon slot %d does not exist", index);
    return;
  }
  // A slot that has its item keeps that item and its link; later calls for it are ignored.
  if (iconAdsItems[index]) return;
  iconAdsLinks[index] = link;
  fetchPicture(imageUrl, std::to_string(index), kMaxIconPictureSide,
               [this](const ke::HttpResponse& response, const ke::Image* decoded) {
                 onHttpRequestIconAdsCompleted(response, decoded);
               });
}

void AdvertisementManager::onHttpRequestIconAdsCompleted(const ke::HttpResponse& response,
                                                         const ke::Image* decoded) {
  if (!response.succeeded) {
    logFailure(response);
    return;
  }
  char* end = nullptr;
  long index = std::strtol(response.tag.c_str(), &end, 10);
  // The tag carries the slot number and must be a number from end to end. An empty tag needs its
  // own test, because strtol() would read it as 0, a valid slot.
  if (response.tag.empty() || *end != '\0' || index < 0 || index >= kIconSlots) return;
  const std::string what = "icon picture " + std::to_string(index);
  if (!storePicture(response, decoded, kMaxIconPictureSide, iconAdsFile(static_cast<int>(index)),
                    what.c_str()))
    return;
  loadIconAds(static_cast<int>(index));
}

void AdvertisementManager::loadIconAds(int index) {
  if (!iconAdsMenu) {
    iconAdsMenu = ke::Menu::create();
    if (!iconAdsMenu) return;
    iconAdsMenu->setPosition(0, 0);
  }
  // setIconAds() looks for a finished item only, so two downloads for one slot can both arrive.
  // The item built first stays.
  if (iconAdsItems[index]) return;
  // The texture cache holds the picture just checked and written.
  const std::string path = iconAdsFile(index);
  ke::ImageMenuItem* item =
      ke::ImageMenuItem::create(path, path, [this](ke::MenuItem* sender) { iconAdsClicked(sender); });
  // The width is the divisor of the scale below, so it has to be above zero; written this way, the
  // test turns down a NaN too.
  if (!item || !(pictureWidth(item) > 0)) {
    ke::log("AdvertisementManager: icon picture %d cannot be shown", index);
    return;
  }
  item->setPosition(iconPos);
  // Items start hidden, and processIconAds() reveals them one at a time.
  item->setVisible(false);
  item->setScale(kIconWidth / pictureWidth(item));
  iconAdsMenu->addItem(item);
  iconAdsItems[index] = item;
}

void AdvertisementManager::processIconAds(float dt, ke::Node* layer) {
  if (!canShowIconAds || !hasIconAds() || !iconAdsMenu) return;
  iconAdsTimer -= dt;
  if (iconAdsTimer > 0) return;
  iconAdsTimer += kIconSeconds;
  // The menu has no parent at first, and again after the icons were switched off, so it is
  // attached to whichever layer is current.
  if (!iconAdsMenu->parent()) {
    if (!layer) return;
    layer->addChild(iconAdsMenu.get(), kIconZOrder);
  }
  if (ke::MenuItem* current = getIconAdsItem(currentIconAd)) current->setVisible(false);
  // Looks for the next filled slot round the ring, starting after the current one and ending with
  // it. If slot 2 is the only one filled, the search comes back to it and shows it again.
  for (int step = 0; step < kIconSlots; ++step) {
    currentIconAd = (currentIconAd + 1) % kIconSlots;
    if (ke::MenuItem* next = iconAdsItems[currentIconAd].get()) {
      next->setVisible(true);
      next->setPosition(iconPos);
      return;
    }
  }
}

void AdvertisementManager::setcanShowIconAds(bool on) {
  canShowIconAds = on;
  if (ke::MenuItem* current = getIconAdsItem(currentIconAd)) current->setVisible(on);
  if (!on) {
    if (iconAdsMenu) iconAdsMenu->removeFromParent(true);
    // processIconAds() leaves the timer alone while icons are off, so the next icon comes one
    // second after they are switched on again.
    iconAdsTimer = 1.0f;
  }
}

void AdvertisementManager::iconAdsClicked(ke::MenuItem* sender) {
  for (int i = 0; i < kIconSlots; ++i)
    if (sender && iconAdsItems[i].get() == sender) openAdLink(iconAdsLinks[i]);
}

// --- house ad ---

bool AdvertisementManager::loadedHouseAds(const std::string& imageUrl, const std::string& link) const {
  // The stored picture counts only if its download was completed and both the link and the picture
  // address are still the ones asked for.
  return store().getBool(HOUSE_ADS_DOWNLOAD_FLAG, false) && store().getString(HOUSE_ADS_LINK) == link &&
         store().getString(HOUSE_ADS_IMAGE_LINK) == imageUrl;
}

// Uses the stored picture if it belongs to this ad, otherwise starts a download unless one is
// already marked as running. The interval and the link take effect at once in either case.
void AdvertisementManager::setHouseAds(const std::string& imageUrl, const std::string& link, int minutes) {
  houseAdsFrequency = minutes;
  houseAdsLink = link;
  if (loadedHouseAds(imageUrl, link)) {
    if (!houseAdsItem) loadHouseAds();
    // A stored picture that went missing is fetched again.
    if (houseAdsItem) return;
  }
  if (!houseAdsDownloading) {
    houseAdsDownloading = true;
    fetchPicture(imageUrl, kHouseTag, kMaxHousePictureSide,
                 [this](const ke::HttpResponse& response, const ke::Image* decoded) {
                   onHttpRequestHouseAdsCompleted(response, decoded);
                 });
  }
  store().setString(HOUSE_ADS_LINK, link);
  store().setString(HOUSE_ADS_IMAGE_LINK, imageUrl);
  store().setInt(HOUSE_ADS_FREQ, minutes);
  // The flag is cleared until the new picture is on disk, so a run that ends during the download
  // fetches it again next time.
  store().setBool(HOUSE_ADS_DOWNLOAD_FLAG, false);
  store().flush();
}

void AdvertisementManager::onHttpRequestHouseAdsCompleted(const ke::HttpResponse& response,
                                                          const ke::Image* decoded) {
  // On failure the downloading flag stays set: no second download in this run.
  if (!response.succeeded) {
    logFailure(response);
    return;
  }
  // A picture that is refused or cannot be written also leaves the downloading flag set, just as a
  // failed response does.
  if (!storePicture(response, decoded, kMaxHousePictureSide, houseAdsFile(), "house-ad picture")) return;
  // Set only after the file has been written, because loadedHouseAds() takes it as proof of a
  // stored picture.
  store().setBool(HOUSE_ADS_DOWNLOAD_FLAG, true);
  store().flush();
  houseAdsDownloading = false;
  loadHouseAds();
  ke::log("write house ads file success");
}

void AdvertisementManager::loadHouseAds() {
  const std::string path = houseAdsFile();
  if (!ke::context().files().exists(path)) {
    ke::log("file not exist,%s", path.c_str());
    return;
  }
  // A cached texture under this path was put there by storePicture() after its checks, so the file
  // need not be read again.
  if (!ke::context().textures().find(path)) {
    // A picture stored by an earlier run is decoded here, on the frame: only one within the slot's
    // size is taken.
    auto bytes = ke::context().files().readAll(path);
    if (!bytes || !isAcceptablePng(*bytes, kMaxHousePictureSide)) {
      ke::log("AdvertisementManager: the stored house-ad picture is no picture for its slot; not shown");
      return;
    }
  }
  const auto& runner = ke::context().runner();
  const ke::Vec2 c(runner.visibleOrigin().x + runner.visibleSize().width * 0.5f,
                   runner.visibleOrigin().y + runner.visibleSize().height * 0.5f);
  if (!houseAdsMenu) {
    houseAdsMenu = ke::Menu::create();
    if (!houseAdsMenu) return;
    houseAdsMenu->setPosition(0, 0);
  }
  houseAdsMenu->removeAllChildren();
  // Cleared before the new items are tried: if the picture fails below, processHouseAds() finds no
  // item and shows nothing.
  houseAdsItem = nullptr;

  ke::ImageMenuItem* blocker = ke::ImageMenuItem::create(
      "Ads/none.png", "Ads/none.png", [this](ke::MenuItem* sender) { noneClicked(sender); });
  ke::ImageMenuItem* picture =
      ke::ImageMenuItem::create(path, path, [this](ke::MenuItem* sender) { houseAdsClicked(sender); });
  ke::ImageMenuItem* close =
      ke::ImageMenuItem::create("Ads/btn_close_off.png", "Ads/btn_close_on.png",
                                [this](ke::MenuItem* sender) { houseAdsCloseClicked(sender); });
  if (!picture || !(pictureWidth(picture) > 0)) {
    ke::log("AdvertisementManager: the house-ad picture cannot be shown");
    return;
  }
  if (blocker) {
    blocker->setPosition(c);
    // The blocker is stretched to twice the visible size and centred, so it covers the whole view:
    // a picture 64 wide in a view 640 wide gets the horizontal scale 20.
    ke::Size b = blocker->contentSize();
    if (b.width > 0 && b.height > 0)
      blocker->setScale(2 * runner.visibleSize().width / b.width, 2 * runner.visibleSize().height / b.height);
    blocker->setEnabled(false);
    houseAdsMenu->addItem(blocker);
  }
  picture->setPosition(c);
  const float scale = kHouseWidth / pictureWidth(picture);
  picture->setScale(scale);
  houseAdsMenu->addItem(picture);
  houseAdsItem = picture;
  if (close) {
    ke::Size p = picture->contentSize();
    // Centres the button 5 units beyond the picture's top right corner. A picture of 1040x800 has
    // the scale 0.5, which puts the button 265 to the right of the centre and 205 above it.
    close->setPosition(c.x + p.width * scale * 0.5f + 5, c.y + p.height * scale * 0.5f + 5);
    houseAdsMenu->addItem(close, 10);
  }
  ke::log("loading house ads:%s", path.c_str());
  // Loading only prepares the ad; processHouseAds() makes it visible when its interval has passed.
  houseAdsMenu->setVisible(false);
}

void AdvertisementManager::processHouseAds(float dt, ke::Node* layer) {
  (void)dt;
  if (!canShowHouseAds || !houseAdsItem || !houseAdsMenu || houseAdsShowing() || !layer) return;
  const int64_t now = wallClockNow();
  // The interval is measured by wall clock against a stored time, so it carries on across
  // restarts. With nothing stored the last time counts as 0, and the first ad is due at once. 30
  // minutes become 1800 seconds, multiplied in 64 bits so that a large setting cannot overflow.
  if (now - store().getInt64(HOUSE_ADS_LAST_TIME, 0) < int64_t{houseAdsFrequency} * 60) return;
  // The menu may still hang in the layer of an earlier scene and has to leave it before it can
  // join this one.
  if (houseAdsMenu->parent() != layer) {
    houseAdsMenu->removeFromParent(true);
    layer->addChild(houseAdsMenu.get(), kHouseZOrder);
  }
  houseAdsMenu->setVisible(true);
  hideBanner(currentBanner);
  // With no current banner and an expired timer, a new banner is drawn as soon as the house ad is
  // gone.
  currentBanner = -1;
  bannerTimer = 0;
  // Hides the icons directly and leaves canShowWebViewIconAds as it was, so that
  // hideHouseAdsMenu() can restore the scene's choice.
  CommonFunction::getInstance()->hideWebViewIcon();
  if (adlantisIconsPlugin) hideAdlantisIcons();
  store().setInt64(HOUSE_ADS_LAST_TIME, now);
}

bool AdvertisementManager::houseAdsShowing() const {
  // A house ad whose screen went away (the scene changed under it) no longer covers anything.
  return houseAdsMenu && houseAdsMenu->isVisible() && houseAdsMenu->parent();
}

void AdvertisementManager::hideHouseAdsMenu() {
  if (houseAdsMenu) houseAdsMenu->setVisible(false);
  // Brings the web-view icons back as they were.
  setCanShowWebViewIconAds(canShowWebViewIconAds);
}

void AdvertisementManager::houseAdsClicked(ke::MenuItem* sender) {
  (void)sender;
  openAdLink(houseAdsLink);
  hideHouseAdsMenu();
}

void AdvertisementManager::houseAdsCloseClicked(ke::MenuItem* sender) {
  (void)sender;
  hideHouseAdsMenu();
  ke::log("house ads closed");
}

// --- dialog ad ---

void AdvertisementManager::setDialogAds(const std::string& link, const std::string& text, int minutes) {
  dialogAdsLink = link;
  // The service's message goes into a native dialog: a few lines, never a book.
  dialogAdsText = ke::cutText(text, kMaxDialogTextChars);
  dialogAdsFrequency = minutes;
  ke::log("Dialog Ads:%s,%s,%d", ke::quoted(link).c_str(), ke::quoted(dialogAdsText).c_str(), minutes);
}

void AdvertisementManager::processDialogAds(float dt) {
  (void)dt;
  // Zero or fewer minutes turn the dialog off. Without this test the comparison below would let it
  // through on every tick.
  if (!canShowDialogAds || dialogAdsFrequency <= 0) return;
  const int64_t now = wallClockNow();
  if (now - store().getInt64(DIALOG_ADS_LAST_TIME, 0) < int64_t{dialogAdsFrequency} * 60) return;
  CommonFunction::getInstance()->showDialogAds(localizedString("NOTICE_TEXT", "dialog title"), dialogAdsText,
                                               localizedString("CANCEL_TEXT", "cancel button"),
                                               localizedString("INSTALL_TEXT", "install button"),
                                               dialogAdsLink);
  store().setInt64(DIALOG_ADS_LAST_TIME, now);
}

// --- web-view icons ---

void AdvertisementManager::setCanShowWebViewIconAds(bool on) {
  // An unchanged value is not skipped: hideHouseAdsMenu() passes the current flag to have the
  // icons shown again.
  canShowWebViewIconAds = on;
  if (on)
    CommonFunction::getInstance()->showWebViewIcon();
  else
    CommonFunction::getInstance()->hideWebViewIcon();
}

void AdvertisementManager::setWebViewIconsGravity(int gravity) {
  webViewIconsGravity = gravity;
  CommonFunction::getInstance()->setWebViewGravity(gravity);
}

// --- forwarders ---

void AdvertisementManager::setFluctInters(const std::string& id) {
  CommonFunction::getInstance()->initFluctInters(id);
}
void AdvertisementManager::showFluctInters() { CommonFunction::getInstance()->showFluctInters(); }
void AdvertisementManager::hideFluctInters() { CommonFunction::getInstance()->hideFluctInters(); }
void AdvertisementManager::setFluctIcon(const std::string& id) {
  CommonFunction::getInstance()->initFluctIcon(id);
}
void AdvertisementManager::showFluctIcon(float x, float y) {
  // Showing depends on hasDialogAds, while hideFluctIcon() has no such condition.
  if (hasDialogAds) CommonFunction::getInstance()->showFluctIcon(x, y);
}
void AdvertisementManager::hideFluctIcon() { CommonFunction::getInstance()->hideFluctIcon(); }

// --- networks the game does not configure ---

void AdvertisementManager::setAdlantisInters(const std::string& publisherId) {
  // A loaded plug-in keeps its first publisher id. If loading failed, the pointer is still null
  // and the next call tries again; until then showing does nothing.
  if (adlantisIntersPlugin) return;
  adlantisIntersPlugin = ke::context().ads().load("AdsAdlantisInterstitial");
  if (adlantisIntersPlugin) adlantisIntersPlugin->configDeveloperInfo({{"AdlantisPublisherID", publisherId}});
}

void AdvertisementManager::showAdlantisInters() {
  if (adlantisIntersPlugin) adlantisIntersPlugin->showAds({}, ke::AdsPosition::Center);
}

void AdvertisementManager::setAdlantisIcons(const std::string& publisherId) {
  if (adlantisIconsPlugin) return;
  adlantisIconsPlugin = ke::context().ads().load("AdsAdlantisIcon");
  if (adlantisIconsPlugin) adlantisIconsPlugin->configDeveloperInfo({{"AdlantisPublisherID", publisherId}});
}

void AdvertisementManager::setAdlantisIconsPosition(float x, float y) {
  if (!adlantisIconsPlugin) return;
  // The plug-in takes its parameters as text, with the coordinates cut to whole numbers: 10.9 is
  // sent as "10".
  adlantisIconsPlugin->callFunction("add",
                                    {{"isTablet", CommonFunction::getInstance()->isTablet() ? "yes" : "no"},
                                     {"x", std::to_string(static_cast<int>(x))},
                                     {"y", std::to_string(static_cast<int>(y))},
                                     {"showText", "no"}});
}

void AdvertisementManager::showAdlantisIcons() {
  // The plug-in is asked first whether it can show icons now; on a "no" the request is dropped and
  // not repeated later.
  if (adlantisIconsPlugin && adlantisIconsPlugin->callBoolFunction("canCallShowAds", {}))
    adlantisIconsPlugin->showAds({}, ke::AdsPosition::Center);
}

void AdvertisementManager::hideAdlantisIcons() {
  if (adlantisIconsPlugin) adlantisIconsPlugin->hideAds({});
}

void AdvertisementManager::setGREEAdsReward(const std::string& siteId, const std::string& siteKey,
                                            bool sandbox) {
  if (greeAdsRewardPlugin) return;
  greeAdsRewardPlugin = ke::context().ads().load("AdsGREEAdsReward");
  if (greeAdsRewardPlugin)
    greeAdsRewardPlugin->configDeveloperInfo(
        {{"siteID", siteId}, {"siteKey", siteKey}, {"useSandbox", sandbox ? "yes" : "no"}});
}

void AdvertisementManager::showGREEAdsOfferwall(const std::string& mediaId, const std::string& identifier) {
  if (greeAdsRewardPlugin)
    greeAdsRewardPlugin->callFunction("showOfferwall", {{"mediaID", mediaId}, {"identifier", identifier}});
}

void AdvertisementManager::showGREEAdsInterstitial(const std::string& mediaId,
                                                   const std::string& identifier) {
  if (!greeAdsRewardPlugin) return;
  // Created with the first interstitial and kept as a member, because the plug-in is given a bare
  // pointer to it; the destructor detaches it.
  if (!greeAdsListener) {
    greeAdsListener = std::make_unique<MyAdsListener>();
    greeAdsRewardPlugin->setListener(greeAdsListener.get());
  }
  greeAdsRewardPlugin->callFunction("showInterstitial", {{"mediaID", mediaId}, {"identifier", identifier}});
}

void AdvertisementManager::sendGREEAdsAction(const std::string& campaignId,
                                             const std::string& advertisement) {
  // Both the switch and a loaded plug-in are needed; otherwise the action is dropped without a log
  // line.
  if (canSendGREEAdsAction && greeAdsRewardPlugin)
    greeAdsRewardPlugin->callFunction("sendAction",
                                      {{"campaignID", campaignId}, {"advertisement", advertisement}});
}
