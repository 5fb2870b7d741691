#pragma once
// Builds sounds from code: tones that glide in pitch, filtered noise, and tunes and
// layers made of them. Deterministic: the same recipe gives the same samples, and noise
// uses its own seeded generator, never the engine's random stream.
#include <cstdint>
#include <vector>

#include "engine/audio/sound.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

struct ToneShape {
  Waveform waveform = Waveform::Sine;
  // The pitch glides exponentially from startHz to endHz; for noise, these are the
  // cut-off of its low-pass filter.
  double startHz = 440.0;
  double endHz = 440.0;
  double seconds = 0.2;
  float gain = 0.5f;
  // Seconds of the rise to full level.
  double attack = 0.005;
  // Time constant in seconds of the exponential fall after the attack; 0 holds the level.
  double decay = 0.0;
  std::uint32_t seed = 1;
};

struct Note {
  double hz;
  double seconds;
};

class Synth {
 public:
  // Every tone ends with a short linear fade so that it never stops with a click.
  static constexpr double FADE_SECONDS = 0.004;

  static Sound Tone(const ToneShape& shape);
  // The notes one after another, each a tone of shape at the note's pitch and length.
  static Sound Melody(const ToneShape& shape, const std::vector<Note>& notes);
  // Adds part into sound from atSeconds on; sound grows to hold it.
  static void Add(Sound& sound, const Sound& part, double atSeconds);
};

}  // namespace engine
