/*
 * Holds the process-wide tables a headless run shares (modes, play launcher, input filters,
 * shutdown hooks), each a static inside an accessor function. Other source files fill them, some
 * during static initialisation, and the run reads them later. Frames and frame hooks are passed on
 * to platform::GameSession, while scripted touches and back keys go past the filters before they
 * are queued on the scene runner. Input for a frame has to be queued by beforeFrame ahead of
 * runFrame.
 */
#include "HeadlessMode.h"

#include <cstdlib>
#include <filesystem>

#include "ShellCore.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Log.h"
#include "engine/widgets/SceneDump.h"

namespace headless {

namespace {
// Built on the first call: modes register from static initialisers of other source files, whose
// order is unspecified, so a plain global might not exist yet.
std::vector<Mode>& modes() {
  static std::vector<Mode> all;
  return all;
}
PlayLauncher& launcher() {
  static PlayLauncher l;
  return l;
}
}  // namespace

bool registerHeadlessMode(Mode mode) {
  // A name registered again keeps its place in the list and takes the later mode.
  for (auto& m : modes()) {
    if (m.name == mode.name) {
      m = std::move(mode);
      return true;
    }
  }
  modes().push_back(std::move(mode));
  return true;
}

const std::vector<Mode>& headlessModes() { return modes(); }

namespace {
std::vector<std::function<void()>>& shutdownHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

void addFrameHook(std::function<void(float)> hook) {
  platform::GameSession::current().addFrameHook(std::move(hook));
}
void addShutdownHook(std::function<void()> hook) { shutdownHooks().push_back(std::move(hook)); }

namespace {
TapFilter& tapFilterSlot() {
  static TapFilter filter;
  return filter;
}
}  // namespace

void setTapFilter(TapFilter filter) { tapFilterSlot() = std::move(filter); }
const TapFilter& tapFilter() { return tapFilterSlot(); }

namespace {
BackFilter& backFilterSlot() {
  static BackFilter filter;
  return filter;
}
}  // namespace

void setBackFilter(BackFilter filter) { backFilterSlot() = std::move(filter); }
const BackFilter& backFilter() { return backFilterSlot(); }

void ScriptedInput::beforeFrame(int frame) {
  auto& runner = ke::context().runner();
  const auto& filter = tapFilter();
  // Keeps who took each finger down until its release: a tap of frame 5 goes down at 5 and up at
  // 6. Both tests are for equality, so frame numbers must come one by one.
  tapTaken_.resize(options_.taps.size(), false);
  for (size_t i = 0; i < options_.taps.size(); ++i) {
    const auto& t = options_.taps[i];
    if (t.frame == frame) {
      tapTaken_[i] = filter && filter(t.at);
      if (!tapTaken_[i]) runner.queueTouchAtDesign(ke::TouchPhase::Began, t.at);
    }
    if (t.frame + 1 == frame && !tapTaken_[i]) runner.queueTouchAtDesign(ke::TouchPhase::Ended, t.at);
  }
  using Kind = platform::InputEvent::Kind;
  // The cursor lasts between calls, so an event is handled once, and one from an earlier frame
  // still goes in.
  for (; nextEvent_ < options_.input.size() && options_.input[nextEvent_].frame <= frame; ++nextEvent_) {
    const platform::InputEvent& e = options_.input[nextEvent_];
    switch (e.kind) {
      case Kind::Down:
        // This answer also decides the moves and the end, up to the next down.
        fingerTaken_ = filter && filter(e.at);
        if (!fingerTaken_) runner.queueTouchAtDesign(ke::TouchPhase::Began, e.at);
        break;
      case Kind::Move:
        if (!fingerTaken_) runner.queueTouchAtDesign(ke::TouchPhase::Moved, e.at);
        break;
      case Kind::Up:
        if (!fingerTaken_) runner.queueTouchAtDesign(ke::TouchPhase::Ended, e.at);
        break;
      case Kind::Cancel:
        if (!fingerTaken_) runner.queueTouchAtDesign(ke::TouchPhase::Cancelled, e.at);
        break;
      case Kind::Back:
        if (!(backFilter() && backFilter()())) runner.queueBackKey();
        break;
    }
  }
}

void runFrame(float dt) { platform::GameSession::current().frame(dt); }

void runShutdownHooks() {
  // Taken out first, so a hook may add another without disturbing the loop.
  auto hooks = std::move(shutdownHooks());
  shutdownHooks().clear();
  for (auto& h : hooks) h();
}

void runFrames(int count) {
  for (int i = 0; i < count; ++i) runFrame(1.0f / 60.0f);
}

bool saveScreenshot(const Options& options, const std::string& fileName) {
  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);
  std::string path = (std::filesystem::path(options.outDir) / fileName).string();
  if (!ke::context().runner().saveScreenshot(path)) return false;
  ke::log("headless: wrote %s", path.c_str());
  return true;
}

bool saveFrameOutputs(const Options& options, int frame, const std::string& shotName) {
  bool ok = true;
  bool shot = options.shots.empty() ? frame == options.frames : false;
  for (int s : options.shots) shot = shot || s == frame;
  // The write stands left of && so that it runs even after an earlier failure.
  if (shot) ok = saveScreenshot(options, shotName) && ok;
  for (int d : options.dumpScene) {
    if (d == frame) {
      ok = ke::SceneDump::writeRunningScene(options.outDir, frame) && ok;
      break;
    }
  }
  return ok;
}

void setPlayLauncher(PlayLauncher l) { launcher() = std::move(l); }
const PlayLauncher& playLauncher() { return launcher(); }

}  // namespace headless
