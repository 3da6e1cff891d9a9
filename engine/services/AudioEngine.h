#pragma once
// Sound output: one-shot effects with pitch, pan and gain, one looping music track, pause, resume
// and stop. The shell picks the backend once at start (SDL2_mixer, or the null backend that only
// records what was asked). A missing or unreadable sound logs one line and stays silent.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/EngineContext.h"

namespace ke {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void stopAllEffects() = 0;
  virtual void playMusic(const std::string& fullPath, bool loop) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void stopMusic(bool releaseData) = 0;
};

// What the null backend was asked, in order ("playEffect Game/x.mp3 loop=0 ...").
class NullAudioBackend : public AudioBackend {
 public:
  unsigned playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void playMusic(const std::string& fullPath, bool loop) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void stopMusic(bool releaseData) override;
  std::vector<std::string> calls;
};

class AudioEngine {
 public:
  // Null backend until a shell sets another.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend();

  // `path` is a resource path; an unresolved path logs once and plays nothing (returns 0).
  unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();
  void playBackgroundMusic(const std::string& path, bool loop = true);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void stopBackgroundMusic(bool releaseData = false);

 private:
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace ke
