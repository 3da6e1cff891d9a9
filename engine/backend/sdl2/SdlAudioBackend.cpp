/*
 * Plays effects and one music stream through SDL_mixer. open() starts the audio device before an
 * object exists, so the methods can count on it, and the destructor undoes that in reverse.
 * Effects are loaded on first use and kept by path, while music holds one file at a time. Both
 * share the set of paths that failed to load, so a bad file is logged once and not tried again by
 * either.
 */
#include "engine/backend/sdl2/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace ke {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("AudioEngine: no audio device (%s); playing silently", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  // A buffer of 1024 sample frames at 44100 Hz holds about 23 ms of sound, which bounds how soon a
  // new effect can be heard.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("AudioEngine: cannot open audio (%s); playing silently", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(32);
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
  // Playback stops before the data it reads is freed, and the data is freed before the mixer
  // closes.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& fullPath) {
  auto it = chunks_.find(fullPath);
  if (it != chunks_.end()) return it->second;
  if (unreadable_.count(fullPath)) return nullptr;
  Mix_Chunk* c = Mix_LoadWAV(fullPath.c_str());
  if (!c) {
    unreadable_.insert(fullPath);
    log("AudioEngine: cannot read sound %s: %s", fullPath.c_str(), Mix_GetError());
    return nullptr;
  }
  chunks_[fullPath] = c;
  return c;
}

// Returns the mixer channel plus one, so that 0 can mean nothing was played even though channels
// count from 0.
unsigned SdlAudioBackend::playEffect(const std::string& fullPath, bool loop, float /*pitch*/, float pan,
                                     float gain) {
  Mix_Chunk* c = chunk(fullPath);
  if (!c) return 0;
  int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (channel < 0) return 0;  // every channel busy: this effect is dropped
  // Constant-power pan: centre plays both sides at about 70 %, full left silences the right.
  float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * static_cast<float>(M_PI);
  // Pan 0 gives a quarter of pi and 180 on both sides; pan -1 gives 255 and 0, pan 1 gives 0 and
  // 255.
  auto left = static_cast<Uint8>(std::lround(255.0 * std::cos(angle)));
  auto right = static_cast<Uint8>(std::lround(255.0 * std::sin(angle)));
  Mix_SetPanning(channel, left, right);
  // Volume belongs to the channel and outlasts the sound, so it is set for every effect. A gain of
  // 0.5 becomes 64 of 128.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  return static_cast<unsigned>(channel) + 1;
}

void SdlAudioBackend::pauseAllEffects() { Mix_Pause(-1); }
void SdlAudioBackend::resumeAllEffects() { Mix_Resume(-1); }
void SdlAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void SdlAudioBackend::playMusic(const std::string& fullPath, bool loop) {
  // The same path again reuses the loaded music and starts it from the beginning. musicPath_ is
  // filled only while music_ is loaded, so a failed load leaves both empty.
  if (!music_ || musicPath_ != fullPath) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
    if (unreadable_.count(fullPath)) return;
    music_ = Mix_LoadMUS(fullPath.c_str());
    if (!music_) {
      unreadable_.insert(fullPath);
      log("AudioEngine: cannot read music %s: %s", fullPath.c_str(), Mix_GetError());
      return;
    }
    musicPath_ = fullPath;
  }
  // The count here is the number of plays, so once is 1; for effects it is the number of repeats,
  // so once is 0.
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

// Without releaseData the music stays loaded, and playing the same path again skips the disk.
void SdlAudioBackend::stopMusic(bool releaseData) {
  Mix_HaltMusic();
  if (releaseData && music_) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
  }
}

}  // namespace ke
