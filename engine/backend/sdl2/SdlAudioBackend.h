#pragma once
// Sound through SDL2_mixer: effects on mixing channels (pan and gain per channel), one music
// stream. Sounds are decoded once and kept. Pitch is accepted and ignored: the mixer plays every
// sound at its own speed, and the game only ever asks for 1.0.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/services/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace ke {

class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the audio device; null (after one log line) when there is none, and the shell keeps
  // the null backend.
  static std::unique_ptr<SdlAudioBackend> open();
  ~SdlAudioBackend() override;

  unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void playMusic(const std::string& fullPath, bool loop) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void stopMusic(bool releaseData) override;

 private:
  SdlAudioBackend() = default;
  Mix_Chunk* chunk(const std::string& fullPath);

  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> unreadable_;
  Mix_Music* music_ = nullptr;
  std::string musicPath_;
};

}  // namespace ke
