// Decodes every generated sound the way the game's audio engine will (SDL_mixer) and checks it
// is audible: a valid stream of silence would pass every header check.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A list that cannot be opened yields an empty vector, which the caller's count of 27 turns into a
// failure.
std::vector<std::string> listedSounds() {
  std::vector<std::string> out;
  std::ifstream f(fs::path(KESTRUNE_SOURCE_DIR) / "resources" / "resource-list.txt");
  std::string line;
  while (std::getline(f, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // The size test comes first so that an empty line is never indexed and size() - 4 cannot wrap
    // around.
    if (line.size() > 4 && line[0] != '#' && line.compare(line.size() - 4, 4, ".mp3") == 0)
      out.push_back(line);
  }
  return out;
}

class SoundDecode : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must be set before SDL_Init, which picks the audio driver; the dummy one needs no sound
    // card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The chain stops at the first failure and leaves ready_ false for the test to report.
    // Mix_LoadWAV converts to the format opened here, so the samples can later be read as int16_t.
    ready_ = SDL_Init(SDL_INIT_AUDIO) == 0 && (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0 &&
             Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) == 0;
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  static bool ready_;
};
bool SoundDecode::ready_ = false;

}  // namespace

TEST_F(SoundDecode, EverySoundDecodesAndIsAudible) {
  ASSERT_TRUE(ready_) << "SDL_mixer cannot decode MP3 here: " << SDL_GetError();
  auto sounds = listedSounds();
  ASSERT_EQ(sounds.size(), 27u);
  for (const auto& path : sounds) {
    fs::path file = fs::path(KESTRUNE_RESOURCE_DIR) / "hd" / path;
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    // alen counts bytes: 44100 bytes are 22050 samples.
    size_t n = chunk->alen / sizeof(int16_t);
    int peak = 0;
    size_t loud = 0;
    for (size_t i = 0; i < n; ++i) {
      // Widened to int because the magnitude of -32768 does not fit in int16_t.
      int v = std::abs(int(s[i]));
      peak = std::max(peak, v);
      loud += v > 1000;
    }
    EXPECT_GT(peak, 8000) << path << " is too quiet to hear";
    // An empty chunk gives 0 / 1 and fails instead of dividing by zero; 22050 samples need at
    // least 1103 loud ones.
    EXPECT_GT(double(loud) / std::max<size_t>(n, 1), 0.05) << path << " is mostly silence";
    Mix_FreeChunk(chunk);
  }
}
