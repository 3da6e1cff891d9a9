#pragma once
// Sound through Web Audio (WebAudio.js): every sound file is decoded once by the browser
// (decodeAudioData, so MP3 as the browser reads it) and kept; effects play with pitch, pan and gain,
// one music track loops. Browsers let a page sound only after the player touched it: until then
// effects are not played, and music asked for waits and starts with the first touch.
#include "engine/services/AudioEngine.h"

namespace ke {

class WebAudioBackend : public AudioBackend {
 public:
  WebAudioBackend();
  ~WebAudioBackend() override;

  unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void playMusic(const std::string& fullPath, bool loop) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void stopMusic(bool releaseData) override;
};

}  // namespace ke
