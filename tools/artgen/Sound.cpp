/*
 * Synthesises sound effects and looping tunes from code and turns the samples into MP3 bytes. A
 * recipe function layers tone, noise and pluck into one mono buffer; these extend it through
 * ensure and add to what is there, so layers may overlap. finish comes last in each recipe,
 * because it sets the level from the loudest sample and fades the true ends. Random choices come
 * from a local Rng, so a seed gives the same sound and recipes can run on several threads.
 * soundRecipes ties paths to functions and seeds; the caller passes the samples to encodeMp3.
 */
#include "Sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Xorshift generator. A state of zero would stay zero for ever, and the added constant makes seed
// 0 start at 12345 instead. Each draw advances the state, so adding or reordering draws in a
// recipe changes its sound.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  uint32_t next() {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return s;
  }
  // 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  float uniform() { return (next() & 0xffffff) / float(0x1000000); }  // 0..1
  float noise() { return uniform() * 2.f - 1.f; }
  // n must be above zero; the result is 0 to n - 1.
  int below(int n) { return int(next() % uint32_t(n)); }
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Phase counts cycles, not radians, and only its fraction matters. Duty is the share of a square
// cycle spent high: 0.25 gives one quarter at 1 and the rest at -1.
float osc(Wave w, float phase, Rng& rng, float duty = 0.5f) {
  float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(2 * kPi * p);
    case Wave::Square:
      return p < duty ? 1.f : -1.f;
    case Wave::Triangle:
      // Starts at 1, crosses 0 at p = 0.25 and reaches -1 at p = 0.5.
      return 4.f * std::fabs(p - 0.5f) - 1.f;
    case Wave::Saw:
      return 2.f * p - 1.f;
    case Wave::Noise:
      return rng.noise();
  }
  return 0.f;
}

// Only ever grows the buffer, with silence, so a short layer added after a long one cuts nothing
// off.
void ensure(Samples& s, size_t n) {
  if (s.size() < n) s.resize(n, 0.f);
}

// One note: frequency glides from f0 to f1, attack/release in seconds, optional vibrato.
void tone(Samples& out, float start, float dur, float f0, float f1, Wave w, float vol, float attack = 0.005f,
          float release = 0.05f, float duty = 0.5f, float vib = 0.f, uint32_t seed = 1) {
  Rng rng(seed);
  size_t a = size_t(start * kSampleRate), n = size_t(dur * kSampleRate);
  ensure(out, a + n);
  float phase = 0.f;
  for (size_t i = 0; i < n; ++i) {
    float t = float(i) / kSampleRate, u = float(i) / std::max<size_t>(n, 1);
    // The glide is geometric, so equal times cover equal musical intervals: from 200 to 800 Hz the
    // midpoint is 400, not 500. Both frequencies must be above zero.
    float f = f0 * std::pow(f1 / f0, u);
    // Vibrato runs at 6 Hz, and vib is its depth as a fraction: 0.05 swings the pitch 5% either
    // way.
    if (vib > 0) f *= 1.f + vib * std::sin(2 * kPi * 6.f * t);
    // Phase is summed step by step because the frequency changes; computing it as f * t would bend
    // the glide wrongly.
    phase += f / kSampleRate;
    float env = std::min(1.f, t / std::max(attack, 1e-4f));
    float tail = dur - t;
    // The release counts back from the end of the note. If it is longer than dur, it already
    // lowers the first samples and the note never reaches vol.
    if (tail < release) env *= std::max(0.f, tail / std::max(release, 1e-4f));
    out[a + i] += osc(w, phase, rng, duty) * vol * env;
  }
}

// Filtered noise burst; the one-pole low-pass cut-off glides from c0 to c1 (0..1).
void noise(Samples& out, float start, float dur, float c0, float c1, float vol, float decay, bool highPass,
           uint32_t seed) {
  Rng rng(seed);
  size_t a = size_t(start * kSampleRate), n = size_t(dur * kSampleRate);
  ensure(out, a + n);
  float lp = 0.f;
  for (size_t i = 0; i < n; ++i) {
    float u = float(i) / std::max<size_t>(n, 1);
    float c = c0 + (c1 - c0) * u;
    float x = rng.noise();
    // Moves lp the fraction c of the way to the new sample: a small c gives a dull rumble, and c =
    // 1 follows the input exactly. The high-pass output is what remains after this update, so it
    // shrinks as c rises and is silent at 1.
    lp += c * (x - lp);
    float y = highPass ? x - lp : lp;
    // Decay is measured over the whole burst, not in seconds: 4 leaves about 2% at the end
    // whatever the length. The 40-sample ramp, about 1.8 ms, softens the onset.
    float env = std::exp(-decay * u) * std::min(1.f, float(i) / 40.f);
    out[a + i] += y * vol * env;
  }
}

// Plucked string (Karplus-Strong).
void pluck(Samples& out, float start, float dur, float freq, float vol, uint32_t seed) {
  Rng rng(seed);
  size_t a = size_t(start * kSampleRate), n = size_t(dur * kSampleRate);
  ensure(out, a + n);
  // The buffer length sets the pitch and is cut to whole samples: 196 Hz gives 112. The minimum of
  // 2 keeps the neighbour below a different cell.
  size_t period = std::max<size_t>(2, size_t(kSampleRate / freq));
  std::vector<float> buf(period);
  for (auto& b : buf) b = rng.noise();
  for (size_t i = 0; i < n; ++i) {
    size_t k = i % period;
    float v = buf[k];
    // Averaging neighbours on every pass wears away the high partials first, as in a real string,
    // and 0.996 drains the rest. There is no other envelope, so the string rings until dur ends.
    buf[k] = 0.5f * (v + buf[(k + 1) % period]) * 0.996f;
    out[a + i] += v * vol;
  }
}

// Note 69 is 440 Hz, and each 12 notes double it: 81 gives 880.
float midi(int note) { return 440.f * std::pow(2.f, (note - 69) / 12.f); }

// Scales the loudest sample to 1.2 before tanh, which squeezes peaks more than quiet parts. With
// peak 0.85 the loudest sample ends near 0.71, since tanh(1.2) is about 0.83. A silent buffer
// skips this, which avoids dividing by zero.
void finish(Samples& s, float peak = 0.85f) {
  float m = 0.f;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0) {
    for (auto& v : s) v = std::tanh(v / m * 1.2f) * peak;
  }
  // Short fades stop clicks at both ends.
  size_t f = std::min<size_t>(s.size() / 4, 64);
  // At most a quarter of the buffer is faded at each end, so the two fades never meet; an empty
  // buffer gives f = 0 and no pass.
  for (size_t i = 0; i < f; ++i) {
    s[i] *= float(i) / f;
    s[s.size() - 1 - i] *= float(i) / f;
  }
}

// ---- effects ----

Samples slash(uint32_t seed) {
  Samples s;
  Rng r(seed);
  float len = 0.16f + r.uniform() * 0.08f;
  noise(s, 0, len, 0.9f, 0.15f, 0.9f, 4.f, true, seed);
  tone(s, 0.01f, len + 0.1f, 1800.f + r.uniform() * 900.f, 900.f, Wave::Sine, 0.25f, 0.002f, 0.15f);
  finish(s);
  return s;
}

Samples bigSlash(uint32_t seed) {
  // slash returns a finished sound, so the low layers are added on top and finish runs again to
  // bring the sum back to level. The noise takes seed + 7 so that it does not repeat the noise
  // inside slash.
  Samples s = slash(seed);
  tone(s, 0.02f, 0.35f, 160.f, 50.f, Wave::Sine, 0.9f, 0.003f, 0.2f);
  noise(s, 0.0f, 0.4f, 0.2f, 0.05f, 0.5f, 5.f, false, seed + 7);
  finish(s);
  return s;
}

Samples zap(uint32_t seed) {
  Samples s;
  Rng r(seed);
  // Three overlapping falling tones start at 0, 0.07 and 0.14 s, from 1200, 1050 and 900 Hz.
  for (int i = 0; i < 3; ++i)
    tone(s, i * 0.07f, 0.18f, 1200.f - i * 150.f, 200.f + r.uniform() * 100.f, Wave::Square, 0.35f, 0.002f,
         0.06f, 0.3f);
  noise(s, 0, 0.3f, 0.6f, 0.2f, 0.3f, 3.f, true, seed);
  finish(s);
  return s;
}

Samples punch(uint32_t seed) {
  Samples s;
  tone(s, 0, 0.16f, 190.f, 45.f, Wave::Sine, 1.f, 0.001f, 0.08f);
  noise(s, 0, 0.05f, 0.7f, 0.3f, 0.7f, 6.f, false, seed);
  tone(s, 0.09f, 0.12f, 150.f, 40.f, Wave::Sine, 0.6f, 0.001f, 0.08f);
  finish(s);
  return s;
}

Samples sparkle(uint32_t seed) {
  Samples s;
  Rng r(seed);
  int notes[] = {84, 88, 91, 96, 100};
  // Each note starts on pitch or one semitone above and slides down to it, as chance decides.
  for (int i = 0; i < 5; ++i)
    tone(s, i * 0.06f, 0.25f, midi(notes[i] + r.below(2)), midi(notes[i]), Wave::Sine, 0.4f, 0.002f, 0.2f);
  noise(s, 0, 0.4f, 0.9f, 0.9f, 0.08f, 5.f, true, seed);
  finish(s);
  return s;
}

Samples twang(uint32_t seed) {
  Samples s;
  pluck(s, 0, 0.35f, 196.f, 0.9f, seed);
  noise(s, 0.02f, 0.25f, 0.5f, 0.1f, 0.4f, 3.f, true, seed + 3);
  finish(s);
  return s;
}

Samples whip(uint32_t seed) {
  Samples s;
  noise(s, 0.05f, 0.06f, 1.f, 0.8f, 1.f, 8.f, true, seed);
  tone(s, 0, 0.4f, 90.f, 70.f, Wave::Saw, 0.45f, 0.02f, 0.2f, 0.5f, 0.05f);
  noise(s, 0.0f, 0.4f, 0.05f, 0.05f, 0.4f, 2.f, false, seed + 1);
  finish(s);
  return s;
}

Samples shing(uint32_t seed) {
  Samples s;
  noise(s, 0, 0.1f, 1.f, 0.6f, 0.6f, 6.f, true, seed);
  tone(s, 0.02f, 0.45f, 3100.f, 2600.f, Wave::Sine, 0.35f, 0.002f, 0.35f, 0.5f, 0.01f);
  // Both ends of this glide are 1.5 times those of the tone above, so the two stay a fifth apart
  // all the way down.
  tone(s, 0.02f, 0.45f, 4650.f, 3900.f, Wave::Sine, 0.15f, 0.002f, 0.35f);
  finish(s);
  return s;
}

Samples chime(uint32_t seed) {
  Samples s;
  Rng r(seed);
  int base = 76 + r.below(3);
  // Semitones of a major chord carried on into the next octave; base shifts the whole run by up to
  // two semitones.
  int steps[] = {0, 4, 7, 12, 16, 19};
  for (int i = 0; i < 6; ++i)
    tone(s, i * 0.05f, 0.45f, midi(base + steps[i]), midi(base + steps[i]), Wave::Triangle, 0.35f, 0.003f,
         0.35f);
  finish(s);
  return s;
}

Samples pop(uint32_t seed) {
  Samples s;
  tone(s, 0, 0.18f, 300.f, 1100.f, Wave::Square, 0.4f, 0.002f, 0.05f, 0.25f);
  tone(s, 0.15f, 0.2f, midi(88), midi(88), Wave::Sine, 0.4f, 0.002f, 0.15f);
  noise(s, 0, 0.12f, 0.9f, 0.9f, 0.15f, 4.f, true, seed);
  finish(s);
  return s;
}

Samples fall(uint32_t seed) {
  Samples s;
  (void)seed;
  tone(s, 0, 0.55f, 660.f, 90.f, Wave::Square, 0.5f, 0.002f, 0.1f, 0.5f, 0.03f);
  tone(s, 0.5f, 0.2f, 120.f, 60.f, Wave::Triangle, 0.6f, 0.002f, 0.15f);
  finish(s);
  return s;
}

Samples explosion(uint32_t seed) {
  Samples s;
  noise(s, 0, 1.6f, 0.4f, 0.03f, 1.f, 3.f, false, seed);
  tone(s, 0, 1.2f, 90.f, 30.f, Wave::Sine, 0.9f, 0.005f, 0.6f);
  noise(s, 0.25f, 0.9f, 0.2f, 0.03f, 0.6f, 3.f, false, seed + 9);
  finish(s);
  return s;
}

Samples coinShower(uint32_t seed) {
  Samples s;
  Rng r(seed);
  for (int i = 0; i < 9; ++i) {
    // The random delay stays under 0.03 s, less than the 0.07 s spacing, so the coins keep their
    // order. Each coin is a short note followed 0.05 s later by a longer one five semitones
    // higher.
    float t = i * 0.07f + r.uniform() * 0.03f;
    int n = 93 + r.below(6);
    tone(s, t, 0.06f, midi(n), midi(n), Wave::Square, 0.25f, 0.001f, 0.02f, 0.25f);
    tone(s, t + 0.05f, 0.2f, midi(n + 5), midi(n + 5), Wave::Square, 0.22f, 0.001f, 0.15f, 0.25f);
  }
  finish(s);
  return s;
}

Samples chest(uint32_t seed) {
  Samples s;
  tone(s, 0, 0.35f, 180.f, 260.f, Wave::Saw, 0.35f, 0.02f, 0.05f, 0.5f, 0.08f);
  Samples sp = sparkle(seed);
  // The buffer must reach the end of the shifted sparkle before the loop, which writes from sample
  // 6615 (0.3 s) on without any bounds check.
  ensure(s, sp.size() + size_t(0.3f * kSampleRate));
  for (size_t i = 0; i < sp.size(); ++i) s[i + size_t(0.3f * kSampleRate)] += sp[i] * 0.8f;
  finish(s);
  return s;
}

Samples levelUp(uint32_t seed) {
  Samples s;
  (void)seed;
  int n[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    tone(s, i * 0.06f, i == 3 ? 0.25f : 0.07f, midi(n[i]), midi(n[i]), Wave::Square, 0.35f, 0.002f, 0.03f,
         0.25f);
  finish(s);
  return s;
}

Samples locked(uint32_t seed) {
  Samples s;
  (void)seed;
  tone(s, 0, 0.09f, 130.f, 120.f, Wave::Square, 0.5f, 0.002f, 0.02f);
  tone(s, 0.12f, 0.14f, 110.f, 100.f, Wave::Square, 0.5f, 0.002f, 0.04f);
  finish(s, 0.7f);
  return s;
}

Samples summon(uint32_t seed) {
  Samples s;
  noise(s, 0, 0.9f, 0.05f, 0.8f, 0.7f, 1.5f, false, seed);
  tone(s, 0.3f, 0.8f, 110.f, 70.f, Wave::Saw, 0.5f, 0.1f, 0.4f, 0.5f, 0.06f);
  tone(s, 0.0f, 0.9f, 200.f, 1400.f, Wave::Sine, 0.25f, 0.05f, 0.2f);
  finish(s);
  return s;
}

Samples swoosh(uint32_t seed) {
  Samples s;
  noise(s, 0, 0.5f, 0.05f, 0.7f, 0.9f, 2.5f, false, seed);
  tone(s, 0.0f, 0.45f, 400.f, 1600.f, Wave::Sine, 0.15f, 0.05f, 0.2f);
  finish(s, 0.7f);
  return s;
}

Samples thud(uint32_t seed) {
  Samples s;
  tone(s, 0, 0.25f, 120.f, 40.f, Wave::Sine, 1.f, 0.001f, 0.15f);
  noise(s, 0, 0.08f, 0.4f, 0.1f, 0.6f, 5.f, false, seed);
  tone(s, 0.1f, 0.2f, 2400.f, 2300.f, Wave::Triangle, 0.2f, 0.001f, 0.15f);
  finish(s);
  return s;
}

// Each pair is a note and its length in beats. A note of 0 is a rest: time moves on but nothing is
// written. Each sounding note is doubled an octave lower by a triangle wave.
void fanfareNotes(Samples& s, const std::vector<std::pair<int, float>>& melody, float beat, Wave w) {
  float t = 0;
  for (auto [n, len] : melody) {
    if (n > 0) {
      tone(s, t, len * beat, midi(n), midi(n), w, 0.35f, 0.004f, 0.05f, 0.5f, 0.004f);
      tone(s, t, len * beat, midi(n - 12), midi(n - 12), Wave::Triangle, 0.3f, 0.004f, 0.05f);
    }
    t += len * beat;
  }
}

// The seed is ignored, but the parameter must stay to match SoundRecipe::make.
Samples nameFanfare(uint32_t) {
  Samples s;
  fanfareNotes(s, {{72, 1}, {72, 1}, {72, 1}, {77, 3}, {81, 2}, {84, 4}}, 0.12f, Wave::Square);
  finish(s);
  return s;
}

Samples clearFanfare(uint32_t) {
  Samples s;
  fanfareNotes(
      s, {{67, 1}, {72, 1}, {76, 1}, {79, 2}, {76, 1}, {79, 4}, {0, 1},  {68, 1}, {72, 1}, {75, 1}, {80, 2},
          {75, 1}, {80, 4}, {0, 1},  {70, 1}, {74, 1}, {77, 1}, {82, 2}, {82, 1}, {82, 1}, {84, 6}},
      0.11f, Wave::Square);
  finish(s);
  return s;
}

// ---- music: a seeded chiptune loop of whole bars ----

// The mood of each piece: tempo, key, mode, chord progression and lead voice.
struct MusicStyle {
  float bpm;
  int key;  // MIDI note of the tonic
  bool minor;
  // Row of progs in music, taken modulo 4.
  int progression;
  bool squareLead;
};

// Seeds 100 to 105 are the music seeds in soundRecipes, so renumbering one there without changing
// its case here moves that piece to the derived default.
MusicStyle styleFor(uint32_t seed) {
  switch (seed) {
    case 100:
      return {132, 60, false, 0, true};  // the climb: bright and busy
    case 101:
      return {116, 62, false, 1, true};  // the opening and the controller: heroic
    case 102:
      return {150, 57, true, 2, true};  // the hero loses his temper
    case 103:
      return {164, 64, false, 3, false};  // the leap out of the game world
    case 104:
      return {100, 65, false, 1, false};  // the tower map: easy walking
    case 105:
      return {108, 67, false, 2, false};  // the new name: gentle and a little silly
    default:
      // Seed 7, for example, gives 120 bpm, key 57, minor, progression 3 and a square lead.
      return {96.f + float(seed % 5) * 12.f, 57 + int(seed % 7), seed % 3 == 1, int(seed % 4), seed % 2 == 1};
  }
}

Samples music(uint32_t seed) {
  Rng r(seed);
  const int majorScale[] = {0, 2, 4, 5, 7, 9, 11};
  const int minorScale[] = {0, 2, 3, 5, 7, 8, 10};
  const MusicStyle style = styleFor(seed);
  const int* scale = style.minor ? minorScale : majorScale;
  int key = style.key;
  float beat = 60.f / style.bpm;
  // At 132 bpm four bars last about 7.3 s, so 16 bars (29.1 s) fit under 34 s and 20 do not.
  int bars = 0;
  while ((bars + 4) * 4 * beat <= 34.f) bars += 4;  // 20-40 s, whole four-bar phrases
  // Guards slow tempos: at 50 bpm only four bars (19.2 s) fit, so this makes it eight.
  if (bars * 4 * beat < 20.f) bars += 4;
  // Scale degrees counted from 0, one chord per bar. The row repeats every four bars, so a whole
  // number of phrases ends on its last chord.
  const int progs[4][4] = {{0, 4, 5, 3}, {0, 5, 3, 4}, {0, 3, 4, 0}, {5, 3, 0, 4}};
  const int* prog = progs[style.progression % 4];
  Wave lead = style.squareLead ? Wave::Square : Wave::Triangle;
  float duty = style.squareLead ? 0.25f : 0.5f;

  // A two-bar motif repeated with variation keeps the piece recognisable.
  std::vector<int> motif(16);
  int deg = 2 + r.below(3);
  for (auto& m : motif) {
    // A random walk of up to two degrees per eighth, held within 0 to 9. About one entry in six
    // becomes a rest, stored as -1, while the walk itself carries on underneath.
    deg += r.below(5) - 2;
    deg = std::clamp(deg, 0, 9);
    m = r.below(6) == 0 ? -1 : deg;
  }
  Samples s;
  float t = 0;
  for (int bar = 0; bar < bars; ++bar) {
    int chord = prog[bar % 4];
    int root = key - 12 + scale[chord % 7];
    // bass: root and fifth on the beats
    for (int b = 0; b < 4; ++b) {
      int n = root + ((b % 2) ? 7 : 0);
      tone(s, t + b * beat, beat * 0.9f, midi(n), midi(n), Wave::Triangle, 0.45f, 0.005f, 0.05f);
    }
    // arpeggio on eighths
    for (int e = 0; e < 8; ++e) {
      int d = chord + (e % 3) * 2;
      // Degrees of 7 and above wrap into the next octave: degree 9 in major is scale[2] + 12, or
      // 16 semitones. The arpeggio stacks thirds, so chord 5 reaches degree 9.
      int n = key + scale[d % 7] + 12 * (d / 7);
      tone(s, t + e * beat * 0.5f, beat * 0.45f, midi(n), midi(n), Wave::Square, 0.08f, 0.002f, 0.03f,
           0.125f);
    }
    // melody: motif eighths, varied every other phrase
    for (int e = 0; e < 8; ++e) {
      int m = motif[(bar % 2) * 8 + e];
      // Rests must be skipped before the variation, which would turn -1 into degree 1, and before
      // the lookup, where a negative index would read outside the scale.
      if (m < 0) continue;
      if ((bar / 4) % 2 == 1 && e % 4 == 3) m += 2;
      int n = key + 12 + scale[m % 7] + 12 * (m / 7);
      tone(s, t + e * beat * 0.5f, beat * 0.48f, midi(n), midi(n), lead, 0.22f, 0.004f, 0.06f, duty, 0.003f,
           seed + bar);
    }
    // drums: kick on 1 and 3, snare on 2 and 4, hats on eighths
    for (int b = 0; b < 4; ++b) {
      if (b % 2 == 0)
        tone(s, t + b * beat, 0.12f, 150.f, 45.f, Wave::Sine, 0.6f, 0.001f, 0.06f);
      else
        noise(s, t + b * beat, 0.12f, 0.5f, 0.3f, 0.25f, 5.f, false, seed + bar * 4 + b);
    }
    for (int e = 0; e < 8; ++e)
      noise(s, t + e * beat * 0.5f, 0.03f, 0.9f, 0.9f, 0.08f, 6.f, true, seed * 31 + bar * 8 + e);
    t += 4 * beat;
  }
  // The resize must come before finish, so that the fades land on the real ends of the loop.
  s.resize(size_t(t * kSampleRate));  // exactly whole bars: the loop point falls on a bar line
  finish(s, 0.8f);
  return s;
}

}  // namespace

// The table is built once, on first use, and C++ makes that safe when several threads arrive
// together. The returned reference stays valid until the program exits.
const std::vector<SoundRecipe>& soundRecipes() {
  static const std::vector<SoundRecipe> recipes = {
      // attacks per job (the hero uses the warrior's slash)
      {"sounds/S282-39.mp3", SoundKind::Effect, slash, 1},
      {"sounds/S282-44.mp3", SoundKind::Effect, zap, 2},
      {"sounds/S101-0505.mp3", SoundKind::Effect, punch, 3},
      {"sounds/S391-014.mp3", SoundKind::Effect, sparkle, 4},
      {"sounds/S321-0826.mp3", SoundKind::Effect, twang, 5},
      {"sounds/S321-1006.mp3", SoundKind::Effect, whip, 6},
      {"sounds/S172-59.mp3", SoundKind::Effect, shing, 7},
      {"sounds/S282-46.mp3", SoundKind::Effect, chime, 8},
      {"sounds/S282-38.mp3", SoundKind::Effect, bigSlash, 9},
      // battle events
      {"sounds/S321-0916.mp3", SoundKind::Effect, pop, 10},
      {"sounds/S321-0710.mp3", SoundKind::Effect, fall, 11},
      {"sounds/S071-0101.mp3", SoundKind::Effect, explosion, 12},
      {"sounds/S302-63.mp3", SoundKind::Effect, coinShower, 13},
      {"sounds/S391-046.mp3", SoundKind::Effect, chest, 14},
      // menus and scenes
      {"sounds/S391-020.mp3", SoundKind::Effect, levelUp, 15},
      {"sounds/S391-026.mp3", SoundKind::Effect, locked, 16},
      {"sounds/S282-64.mp3", SoundKind::Effect, summon, 17},
      {"sounds/S282-18.mp3", SoundKind::Effect, swoosh, 18},
      {"sounds/S282-15.mp3", SoundKind::Effect, thud, 19},
      {"sounds/S391-175.mp3", SoundKind::Effect, nameFanfare, 20},
      {"sounds/258-56.mp3", SoundKind::Effect, clearFanfare, 21},
      // looping music
      {"sounds/378-14.mp3", SoundKind::Music, music, 100},
      {"sounds/SC-6240.mp3", SoundKind::Music, music, 101},
      {"sounds/SC-7450.mp3", SoundKind::Music, music, 102},
      {"sounds/S082-76.mp3", SoundKind::Music, music, 103},
      {"sounds/SC-7698.mp3", SoundKind::Music, music, 104},
      {"sounds/374-08.mp3", SoundKind::Music, music, 105},
  };
  return recipes;
}

std::vector<uint8_t> encodeMp3(const Samples& s, int kbps) {
  std::vector<uint8_t> out;
  lame_global_flags* g = lame_init();
  if (!g) return out;
  lame_set_num_channels(g, 1);
  lame_set_in_samplerate(g, kSampleRate);
  lame_set_out_samplerate(g, kSampleRate);
  lame_set_mode(g, MONO);
  lame_set_brate(g, kbps);
  lame_set_VBR(g, vbr_off);
  lame_set_quality(g, 7);
  // With the tag on, LAME reserves a first frame that has to be filled in after encoding; the
  // bytes here are only appended.
  lame_set_bWriteVbrTag(g, 0);
  // Must follow all the setters and come before the first encode call.
  if (lame_init_params(g) < 0) {
    lame_close(g);
    return out;
  }
  std::vector<short> pcm(s.size());
  // Full scale maps to 32000, within the 32767 a short can hold. The clamp matters because
  // converting an out-of-range float is undefined.
  for (size_t i = 0; i < s.size(); ++i) pcm[i] = short(std::clamp(s[i], -1.f, 1.f) * 32000.f);
  const size_t chunk = 8192;
  // LAME's worst case of 1.25 bytes per sample plus 7200, here 17440 bytes.
  std::vector<unsigned char> buf(chunk * 5 / 4 + 7200);
  for (size_t i = 0; i < pcm.size(); i += chunk) {
    int n = int(std::min(chunk, pcm.size() - i));
    // The encoder holds samples back until a frame is full, so w may be 0 without an error.
    int w = lame_encode_buffer(g, pcm.data() + i, pcm.data() + i, n, buf.data(), int(buf.size()));
    if (w < 0) {
      // Drops the frames already collected, because callers take an empty result as failure.
      out.clear();
      lame_close(g);
      return out;
    }
    out.insert(out.end(), buf.begin(), buf.begin() + w);
  }
  // Pushes out the samples still held in the encoder; without it the end of the sound would be
  // lost.
  int w = lame_encode_flush(g, buf.data(), int(buf.size()));
  if (w > 0) out.insert(out.end(), buf.begin(), buf.begin() + w);
  lame_close(g);
  return out;
}

}  // namespace artgen
