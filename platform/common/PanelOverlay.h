#pragma once
// Draws the simulated platform's placeholder panels (banners, interstitials, web-view slots, the
// reward video) over whatever scene is running. The shell calls PanelOverlay::current().follow()
// once per frame before the frame runs: the overlay moves itself into the running scene, above
// everything in it, and rebuilds its pictures when the panels changed.
#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace platform {

struct Panel;

class PanelOverlay : public ke::Node {
 public:
  // The overlay of the engine context (made on first use, released with the context).
  static PanelOverlay& current();
  // Above every z-order a game uses.
  static constexpr int kZOrder = 1 << 30;

  // Re-parents into the running scene and refreshes; does nothing without a running scene.
  void follow();
  // Detaches and forgets (shutdown).
  void detach();
  int panelCount() const { return panelCount_; }
  // The line shown while saving does not work (the settings store's health), or "".
  const std::string& saveNotice() const { return shownNotice_; }

  // Frames a changed save notice stays on screen (about ten seconds).
  static constexpr int kNoticeFrames = 600;

 private:
  void rebuild();
  void addCloseButton(const Panel& panel);
  uint64_t shownRevision_ = ~uint64_t{0};
  int panelCount_ = 0;
  std::string notice_;       // the store's current health text
  std::string shownNotice_;  // what the banner shows ("" once its time is up)
  int noticeFramesLeft_ = 0;
};

}  // namespace platform
