#include "services/AdvertisementManager.h"

#include "services/CommonFunction.h"

AdvertisementManager::AdvertisementManager() { CommonFunction::getInstance()->initWebViewIcon(); }

AdvertisementManager::~AdvertisementManager() = default;

void AdvertisementManager::tick(float dt, ke::Layer* layer) {
  (void)layer;
  if (dt > 0) bannerTimer += dt;
}

void AdvertisementManager::setAdstir(const std::string& mediaId, const std::string& frameNo, int ratio) {
  if (adstirFilled) return;
  adstirFilled = true;
  adstirMediaId = mediaId;
  adstirFrameNo = frameNo;
  adstirRatio = ratio;
}
