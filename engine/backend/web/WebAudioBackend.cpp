/*
 * Passes each audio call on to the JavaScript functions declared below, with strings as C strings
 * and flags as ints, and keeps no sound state on this side. The object's lifetime brackets the
 * JavaScript side: the constructor starts it and the destructor stops it.
 */
#include "engine/backend/web/WebAudioBackend.h"

#include <algorithm>
#include <cmath>

// WebAudio.js
extern "C" {
void kestrune_audio_start();
void kestrune_audio_stop();
unsigned kestrune_audio_effect(const char* path, int loop, float pitch, float pan, float gain);
void kestrune_audio_effects(int what);
void kestrune_audio_music(const char* path, int loop);
void kestrune_audio_music_control(int what);
}

namespace ke {

namespace {
// What kestrune_audio_effects and kestrune_audio_music_control do.
enum Control { kPause = 0, kResume = 1, kStop = 2, kStopAndRelease = 3 };

// std::clamp lets a NaN through, since each comparison with it is false, so values that are not
// finite are replaced before clamping.
float finiteOr(float v, float otherwise) { return std::isfinite(v) ? v : otherwise; }
}  // namespace

WebAudioBackend::WebAudioBackend() { kestrune_audio_start(); }
WebAudioBackend::~WebAudioBackend() { kestrune_audio_stop(); }

unsigned WebAudioBackend::playEffect(const std::string& fullPath, bool loop, float pitch, float pan,
                                     float gain) {
  // The browser plays from a quarter to four times the speed; the game asks for its own.
  pitch = std::clamp(finiteOr(pitch, 1.0f), 0.25f, 4.0f);
  // A pan of -3 becomes -1, while NaN or an infinity becomes 0, the centre, and not an end of the
  // range.
  pan = std::clamp(finiteOr(pan, 0.0f), -1.0f, 1.0f);
  gain = std::clamp(finiteOr(gain, 1.0f), 0.0f, 1.0f);
  return kestrune_audio_effect(fullPath.c_str(), loop ? 1 : 0, pitch, pan, gain);
}

void WebAudioBackend::pauseAllEffects() { kestrune_audio_effects(kPause); }
void WebAudioBackend::resumeAllEffects() { kestrune_audio_effects(kResume); }
void WebAudioBackend::stopAllEffects() { kestrune_audio_effects(kStop); }

void WebAudioBackend::playMusic(const std::string& fullPath, bool loop) {
  kestrune_audio_music(fullPath.c_str(), loop ? 1 : 0);
}
void WebAudioBackend::pauseMusic() { kestrune_audio_music_control(kPause); }
void WebAudioBackend::resumeMusic() { kestrune_audio_music_control(kResume); }
// Music has two ways to stop, and `releaseData` picks the code sent; effects are stopped with
// kStop alone.
void WebAudioBackend::stopMusic(bool releaseData) {
  kestrune_audio_music_control(releaseData ? kStopAndRelease : kStop);
}

}  // namespace ke
