/*
 * Plays effects and music through a replaceable backend. Playing first resolves the resource path
 * to a full path, and a sound that cannot be resolved never reaches the backend; effect values are
 * brought into range on the way. Pause, resume and stop are handed straight on. The null backend
 * writes each request down as text instead of making sound.
 */
#include "engine/services/AudioEngine.h"

#include <cstdio>
#include <set>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace ke {

namespace {
std::string describe(const char* what, const std::string& path, bool loop, float pitch, float pan,
                     float gain) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " loop=%d pitch=%.2f pan=%.2f gain=%.2f", loop ? 1 : 0, pitch, pan, gain);
  return std::string(what) + " " + path + buf;
}
}  // namespace

unsigned NullAudioBackend::playEffect(const std::string& fullPath, bool loop, float pitch, float pan,
                                      float gain) {
  calls.push_back(describe("playEffect", fullPath, loop, pitch, pan, gain));
  // The number of calls recorded so far, this one included, so it is never the 0 that means
  // nothing was played.
  return static_cast<unsigned>(calls.size());
}
void NullAudioBackend::pauseAllEffects() { calls.push_back("pauseAllEffects"); }
void NullAudioBackend::resumeAllEffects() { calls.push_back("resumeAllEffects"); }
void NullAudioBackend::stopAllEffects() { calls.push_back("stopAllEffects"); }
void NullAudioBackend::playMusic(const std::string& fullPath, bool loop) {
  calls.push_back("playMusic " + fullPath + (loop ? " loop=1" : " loop=0"));
}
void NullAudioBackend::pauseMusic() { calls.push_back("pauseMusic"); }
void NullAudioBackend::resumeMusic() { calls.push_back("resumeMusic"); }
void NullAudioBackend::stopMusic(bool releaseData) {
  calls.push_back(releaseData ? "stopMusic release=1" : "stopMusic release=0");
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }

// Creates the null backend on first use, so callers get a valid reference even before setBackend.
// A later setBackend destroys the old backend and with it the reference.
AudioBackend& AudioEngine::backend() {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  return *backend_;
}

namespace {
// A sound that is missing is reported once, not on every play.
bool firstMiss(const std::string& path) {
  // Shared by all engines in the process. It only silences the log: the path is still looked up on
  // each play, so a file that appears later is played.
  static std::set<std::string> reported;
  return reported.insert(path).second;
}

std::string resolveSound(const std::string& path) {
  std::string full = ke::context().files().fullPath(path);
  if (full.empty() && firstMiss(path)) log("AudioEngine: sound not found: %s", path.c_str());
  return full;
}

// NaN is the one value unequal to itself and becomes 0: centre for pan, silence for gain.
// Otherwise the range is lo to 1, so a pan of -3 becomes -1.
float clampUnit(float v, float lo) { return v != v ? 0.0f : (v < lo ? lo : (v > 1.0f ? 1.0f : v)); }
}  // namespace

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
  std::string full = resolveSound(path);
  if (full.empty()) return 0;
  // Written as a negation so that NaN, like zero and negative pitches, falls back to 1.
  if (!(pitch > 0.0f)) pitch = 1.0f;
  return backend().playEffect(full, loop, pitch, clampUnit(pan, -1.0f), clampUnit(gain, 0.0f));
}

void AudioEngine::pauseAllEffects() { backend().pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend().resumeAllEffects(); }
void AudioEngine::stopAllEffects() { backend().stopAllEffects(); }

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  std::string full = resolveSound(path);
  if (full.empty()) return;
  backend().playMusic(full, loop);
}

void AudioEngine::pauseBackgroundMusic() { backend().pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend().resumeMusic(); }
void AudioEngine::stopBackgroundMusic(bool releaseData) { backend().stopMusic(releaseData); }

}  // namespace ke
