#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "TestSupport.h"
#include "engine/backend/sdl2/SdlAudioBackend.h"
#include "engine/base/Files.h"
#include "engine/services/AudioEngine.h"

namespace {

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoots_ = ke::context().files().resourceRoots();
    savedSearch_ = ke::context().files().searchPaths();
    ke::context().files().setResourceRoots({dir_.path()});
    ke::context().files().setSearchPaths({"hd"});
    std::filesystem::create_directories(dir_.file("hd/sounds"));
    std::ofstream(dir_.file("hd/sounds/hit.mp3")) << "not really a sound";
    auto backend = std::make_unique<ke::NullAudioBackend>();
    null_ = backend.get();
    ke::context().audio().setBackend(std::move(backend));
  }
  void TearDown() override {
    ke::context().audio().setBackend(nullptr);
    ke::context().files().setResourceRoots(savedRoots_);
    ke::context().files().setSearchPaths(savedSearch_);
  }
  kst::TempDir dir_;
  ke::NullAudioBackend* null_ = nullptr;
  std::vector<std::string> savedRoots_, savedSearch_;
};

TEST_F(AudioEngineTest, ResourcePathsAreResolvedAndEveryRequestReachesTheBackend) {
  auto& audio = ke::context().audio();
  EXPECT_NE(audio.playEffect("sounds/hit.mp3", false, 1.0f, -0.5f, 0.25f), 0u);
  audio.playBackgroundMusic("sounds/hit.mp3");
  audio.pauseAllEffects();
  audio.pauseBackgroundMusic();
  audio.resumeAllEffects();
  audio.resumeBackgroundMusic();
  audio.stopAllEffects();
  audio.stopBackgroundMusic();
  const std::string full = dir_.file("hd/sounds/hit.mp3");
  std::vector<std::string> expected = {"playEffect " + full + " loop=0 pitch=1.00 pan=-0.50 gain=0.25",
                                       "playMusic " + full + " loop=1",
                                       "pauseAllEffects",
                                       "pauseMusic",
                                       "resumeAllEffects",
                                       "resumeMusic",
                                       "stopAllEffects",
                                       "stopMusic release=0"};
  EXPECT_EQ(null_->calls, expected);
}

TEST_F(AudioEngineTest, MissingSoundLogsOnceAndPlaysNothing) {
  kst::LogCapture logs;
  auto& audio = ke::context().audio();
  EXPECT_EQ(audio.playEffect("sounds/absent-effect.mp3"), 0u);
  EXPECT_EQ(audio.playEffect("sounds/absent-effect.mp3"), 0u);
  audio.playBackgroundMusic("sounds/absent-music.mp3");
  EXPECT_TRUE(null_->calls.empty());
  int lines = 0;
  for (const auto& l : logs.lines())
    if (l.find("absent-effect") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(logs.contains("absent-music"));
}

TEST_F(AudioEngineTest, OutOfRangePanAndGainAreClamped) {
  auto& audio = ke::context().audio();
  audio.playEffect("sounds/hit.mp3", true, 0.0f, 7.0f, -3.0f);
  ASSERT_EQ(null_->calls.size(), 1u);
  EXPECT_NE(null_->calls[0].find("loop=1 pitch=1.00 pan=1.00 gain=0.00"), std::string::npos)
      << null_->calls[0];
}

// 0.1 s of a 440 Hz square wave, 8-bit mono PCM.
void writeBeepWav(const std::string& path) {
  const uint32_t rate = 8000, samples = 800;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f << "RIFF";
  u32(36 + samples);
  f << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate);
  u16(1);
  u16(8);
  f << "data";
  u32(samples);
  for (uint32_t i = 0; i < samples; ++i) f.put(static_cast<char>((i / 9) % 2 ? 200 : 56));
}

// The mixer on SDL's silent driver: an unreadable file logs once and stays silent, nothing crashes.
TEST_F(AudioEngineTest, MixerBackendPlaysWhatItCanReadAndSurvivesTheRest) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = ke::SdlAudioBackend::open();
  if (!mixer) GTEST_SKIP() << "no SDL audio driver here";
  kst::LogCapture logs;
  const std::string full = dir_.file("hd/sounds/hit.mp3");
  EXPECT_EQ(mixer->playEffect(full, false, 1.0f, 0.0f, 1.0f), 0u);
  EXPECT_EQ(mixer->playEffect(full, false, 1.0f, 0.0f, 1.0f), 0u);
  mixer->playMusic(full, true);
  mixer->pauseAllEffects();
  mixer->resumeMusic();
  mixer->stopMusic(true);
  int lines = 0;
  for (const auto& l : logs.lines())
    if (l.find("hit.mp3") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);  // one line for the file, however it is asked for

  // A real (tiny) sound plays on a channel with its pan and gain.
  const std::string wav = dir_.file("beep.wav");
  writeBeepWav(wav);
  unsigned id = mixer->playEffect(wav, false, 1.0f, -1.0f, 0.5f);
  EXPECT_NE(id, 0u);
  mixer->stopAllEffects();

  // The game's own sounds are MP3: the mixer must decode them (when the build made them).
  std::string mp3;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(KESTRUNE_RESOURCE_DIR "/hd/sounds", ec))
    if (e.path().extension() == ".mp3") mp3 = e.path().string();
  if (!mp3.empty()) {
    kst::LogCapture mp3Logs;
    EXPECT_NE(mixer->playEffect(mp3, false, 1.0f, 0.0f, 1.0f), 0u) << mp3;
    mixer->playMusic(mp3, true);
    mixer->stopMusic(true);
    mixer->stopAllEffects();
    EXPECT_TRUE(mp3Logs.lines().empty()) << mp3Logs.lines().front();
  }
}

}  // namespace
