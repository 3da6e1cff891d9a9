#pragma once
// Synthesised effects and looping chiptune pieces, encoded to MP3 with libmp3lame.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

constexpr int kSampleRate = 22050;

using Samples = std::vector<float>;  // mono, -1..1

// Recipes: every effect and music piece the game plays, by file name.
enum class SoundKind { Effect, Music };
struct SoundRecipe {
  std::string path;  // "sounds/....mp3"
  SoundKind kind;
  Samples (*make)(uint32_t seed);
  uint32_t seed;
};
const std::vector<SoundRecipe>& soundRecipes();

// Encodes mono samples as a constant-bit-rate MP3; empty on failure.
std::vector<uint8_t> encodeMp3(const Samples& s, int kbps);

}  // namespace artgen
