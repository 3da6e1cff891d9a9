#include "core/AudioManager.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"
#include "persistence/SaveKeys.h"

namespace {
constexpr const char* kSoundKey = KEY_SOUND;

// The sound state of the current engine context: the setting as last read and the mute a reward
// video puts on. A new context (a test's) starts unmuted and reads the setting afresh.
struct SoundState {
  uint64_t readAtVersion = 0;
  bool on = true;
  bool temporaryMute = false;
};

SoundState& state() { return ke::context().object<SoundState>(); }

// Sound is heard: the player's setting is on and no reward video has the game muted.
bool audible() { return !state().temporaryMute && AudioManager::loadSoundSettings(); }
}  // namespace

// Every attack plays an effect, so the setting is read far more often than it changes: it is read
// from the store again only once the store has been written since (a version is never reused, not
// even by another store).
bool AudioManager::loadSoundSettings() {
  SoundState& s = state();
  ke::SettingsStore& store = ke::context().store();
  if (store.version() != s.readAtVersion) {
    s.readAtVersion = store.version();
    s.on = store.getBool(kSoundKey, true);
  }
  return s.on;
}

void AudioManager::saveSoundSettings(bool on) {
  ke::SettingsStore& store = ke::context().store();
  store.setBool(kSoundKey, on);
  store.flush();
}

void AudioManager::setTemporaryMute(bool on) { state().temporaryMute = on; }
bool AudioManager::isTemporarilyMuted() { return state().temporaryMute; }

void AudioManager::playEff(const std::string& path) {
  if (!audible()) return;
  ke::context().audio().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void AudioManager::playBGM(const std::string& path) {
  if (!audible()) return;
  ke::context().audio().playBackgroundMusic(path, true);
}

void AudioManager::pauseSound() {
  if (!audible()) return;
  ke::AudioEngine& audio = ke::context().audio();
  audio.pauseAllEffects();
  audio.pauseBackgroundMusic();
}

void AudioManager::resumeSound() {
  if (!audible()) return;
  ke::AudioEngine& audio = ke::context().audio();
  audio.resumeAllEffects();
  audio.resumeBackgroundMusic();
}

void AudioManager::stopAllSounds() {
  if (!loadSoundSettings()) return;
  ke::AudioEngine& audio = ke::context().audio();
  audio.stopAllEffects();
  audio.stopBackgroundMusic(false);
}
