// What ad pictures cost the frame and the memory. A picture download ends on the main thread; the
// figures are the main thread's time for one completion and the process's peak memory, for:
//   on the frame  a 4096 x 4096 picture (72 KB on the wire) decoded on the main thread, as a
//                 picture loaded there from its file is;
//   refused       the same picture as the ad manager meets it now: refused from its header;
//   taken         the largest pictures the slots take (a 1024 x 700 house ad, ten 256 x 200
//                 icons), decoded on the HTTP worker: the frame writes the file and makes the
//                 texture.
// Interleaved rounds, medians and the worst of each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/SceneRunner.h"
#include "engine/backend/Image.h"
#include "engine/backend/ImageCodec.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/null/NullRenderer.h"
#include "engine/backend/sdl2/SdlBackend.h"
#include "engine/base/Files.h"
#include "engine/context/Engine.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "services/AdvertisementManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// The process's peak resident memory so far, in MB (VmHWM).
double peakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

std::vector<uint8_t> pngOf(int width, int height, const std::string& path) {
  ke::Image img;
  img.width = width;
  img.height = height;
  img.rgba.assign(static_cast<size_t>(width) * height * 4, 180);
  ke::writeImageFile(path, img);
  return ke::context().files().readAll(path).value_or(std::vector<uint8_t>{});
}

ke::HttpResponse answer(const std::string& tag, const std::vector<uint8_t>& body) {
  ke::HttpResponse r;
  r.tag = tag;
  r.succeeded = true;
  r.statusCode = 200;
  r.body = body;
  return r;
}

double millisSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Figures {
  std::vector<double> ms;
  double median() {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
  }
  double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

int main() {
  ke::Engine engine;
  ke::installSdlBackend(engine);
  const auto dir = std::filesystem::temp_directory_path() / "kestrune-bench-ad-pictures";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ke::context().runner().setRenderer(std::make_unique<ke::NullRenderer>(640, 960));
  ke::context().files().setResourceRoots({KESTRUNE_RESOURCE_DIR});
  ke::context().files().setSearchPaths({"hd"});
  ke::context().files().setWritableDir((dir / "writable").string());
  ke::reopenStore((dir / "settings.sqlite").string());

  const std::vector<uint8_t> huge = pngOf(4096, 4096, (dir / "huge.png").string());
  const std::vector<uint8_t> house =
      pngOf(AdvertisementManager::kMaxHousePictureSide, 700, (dir / "house.png").string());
  const std::vector<uint8_t> icon =
      pngOf(AdvertisementManager::kMaxIconPictureSide, 200, (dir / "icon.png").string());
  ke::ImageCodec& codec = ke::context().pictures();
  ke::Image houseImage, iconImage;
  AdvertisementManager::checkPicture(house, AdvertisementManager::kMaxHousePictureSide, codec, houseImage);
  AdvertisementManager::checkPicture(icon, AdvertisementManager::kMaxIconPictureSide, codec, iconImage);
  const double basePeak = peakMegabytes();

  Figures onFrame, refused, taken;
  double refusedPeak = 0, takenPeak = 0;
  const int rounds = 5;
  for (int round = 0; round < rounds; ++round) {
    {
      AdvertisementManager manager;
      auto t0 = Clock::now();
      manager.onHttpRequestHouseAdsCompleted(answer("HOUSEADS", huge), nullptr);
      for (int i = 0; i < AdvertisementManager::kIconSlots; ++i)
        manager.onHttpRequestIconAdsCompleted(answer(std::to_string(i), huge), nullptr);
      refused.ms.push_back(millisSince(t0) / 11);
      refusedPeak = std::max(refusedPeak, peakMegabytes());
    }
    {
      AdvertisementManager manager;
      ke::context().textures().clear();
      auto t0 = Clock::now();
      manager.onHttpRequestHouseAdsCompleted(answer("HOUSEADS", house), &houseImage);
      taken.ms.push_back(millisSince(t0));
      for (int i = 0; i < AdvertisementManager::kIconSlots; ++i) {
        t0 = Clock::now();
        manager.onHttpRequestIconAdsCompleted(answer(std::to_string(i), icon), &iconImage);
        taken.ms.push_back(millisSince(t0));
      }
      takenPeak = std::max(takenPeak, peakMegabytes());
    }
  }
  // Last: it raises the peak for good.
  for (int round = 0; round < rounds; ++round) {
    ke::Image out;
    auto t0 = Clock::now();
    codec.decode(huge.data(), huge.size(), out);
    onFrame.ms.push_back(millisSince(t0));
  }
  const double onFramePeak = peakMegabytes();

  std::printf("a 4096 x 4096 picture of %zu KB; peak memory before any: %.0f MB\n", huge.size() / 1024,
              basePeak);
  std::printf("on the frame  %8.2f ms median, %8.2f ms worst   peak %6.0f MB\n", onFrame.median(),
              onFrame.worst(), onFramePeak);
  std::printf("refused       %8.3f ms median, %8.3f ms worst   peak %6.0f MB\n", refused.median(),
              refused.worst(), refusedPeak);
  std::printf("taken         %8.2f ms median, %8.2f ms worst   peak %6.0f MB\n", taken.median(),
              taken.worst(), takenPeak);
  // For bench/run-all: the worst frame of a picture taken now against one decoded on the frame, and
  // what taking eleven raised the peak memory by.
  std::printf("ad_picture_taken_vs_on_frame: %.4f\n",
              onFrame.worst() > 0 ? taken.worst() / onFrame.worst() : 0.0);
  std::printf("ad_picture_on_frame_ms: %.1f\n", onFrame.median());
  std::printf("ad_pictures_peak_rise_mib: %.1f\n", std::max(refusedPeak, takenPeak) - basePeak);
  ke::context().runner().reset();
  ke::context().textures().clear();
  std::filesystem::remove_all(dir);
  return 0;
}
