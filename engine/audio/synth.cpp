/*
 * Computes tones sample by sample and combines them. Tone checks the shape, then multiplies a
 * waveform or filtered noise value by the gain and the envelope. Melody makes a Tone for each note
 * and places it with Add, which sums wherever parts overlap. No state survives a call, so equal
 * shapes give equal samples.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

// One sample of a periodic waveform at phase (in cycles, [0, 1)).
float Periodic(Waveform waveform, double phase) {
  switch (waveform) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Waveform::Triangle:
      // Rises from -1 at phase 0 to 1 at 0.5, then falls back to -1.
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Saw:
      return static_cast<float>(2.0 * phase - 1.0);
    // Tone makes noise from its own generator and does not call this for it.
    case Waveform::Noise:
      break;
  }
  return 0.0f;
}

// White noise in [-1, 1] from a 32-bit xorshift generator.
class NoiseSource {
 public:
  // Xorshift would stay at 0 forever, so seed 0 becomes 1 and sounds the same as seed 1.
  explicit NoiseSource(std::uint32_t seed) : m_state(seed == 0 ? 1u : seed) {}
  float Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t m_state;
};

float Envelope(const ToneShape& shape, double t, double fadeFrom) {
  // With no attack the level starts at 1, which also avoids dividing by zero.
  double level = shape.attack > 0.0 && t < shape.attack ? t / shape.attack : 1.0;
  if (shape.decay > 0.0 && t > shape.attack) level *= std::exp(-(t - shape.attack) / shape.decay);
  // Falls from 1 to 0 over the last 4 ms. A tone shorter than that fades throughout: one of 2 ms
  // starts at half level.
  if (t > fadeFrom) level *= std::max(0.0, (shape.seconds - t) / Synth::FADE_SECONDS);
  return static_cast<float>(level);
}

void CheckShape(const ToneShape& shape) {
  // Negating the whole condition rejects NaN as well. Both pitches must be positive for the
  // logarithm in Tone.
  if (!(shape.startHz > 0.0 && shape.endHz > 0.0 && shape.startHz < Sound::SAMPLE_RATE / 2.0 &&
        shape.endHz < Sound::SAMPLE_RATE / 2.0))
    throw std::invalid_argument("Synth: a tone's pitch must lie between 0 and half the sample rate");
  if (!(shape.seconds >= 0.0) || shape.attack < 0.0 || shape.decay < 0.0)
    throw std::invalid_argument("Synth: a tone's length, attack and decay must not be negative");
}

}  // namespace

Sound Synth::Tone(const ToneShape& shape) {
  CheckShape(shape);
  Sound sound;
  const std::size_t count = Sound::SampleCount(shape.seconds);
  sound.samples.resize(count);
  // Gliding in the logarithm gives equal musical steps in equal times: from 440 to 880 Hz, the
  // halfway pitch is about 622 Hz.
  const double glide = std::log(shape.endHz / shape.startHz);
  const double fadeFrom = shape.seconds - FADE_SECONDS;
  NoiseSource noise(shape.seed);
  double phase = 0.0;
  float filtered = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / Sound::SAMPLE_RATE;
    const double hz = shape.startHz * std::exp(glide * t / std::max(shape.seconds, 1e-9));
    float value = 0.0f;
    if (shape.waveform == Waveform::Noise) {
      // One-pole low-pass; its gain is lifted so that lower cut-offs stay audible, and
      // the rare peaks the lift pushes past full scale are clipped.
      const auto k = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * hz / Sound::SAMPLE_RATE));
      filtered += k * (noise.Next() - filtered);
      // For k = 0.25 the lift is 2; from k = 1/16 downwards it stays at 4.
      value = std::clamp(filtered * std::min(4.0f, 1.0f / std::sqrt(k)), -1.0f, 1.0f);
    } else {
      value = Periodic(shape.waveform, phase);
      // The phase is accumulated rather than computed from t, so the wave stays continuous while
      // the pitch glides.
      phase += hz / Sound::SAMPLE_RATE;
      phase -= std::floor(phase);
    }
    sound.samples[i] = value * shape.gain * Envelope(shape, t, fadeFrom);
  }
  return sound;
}

Sound Synth::Melody(const ToneShape& shape, const std::vector<Note>& notes) {
  Sound tune;
  double at = 0.0;
  for (const Note& note : notes) {
    ToneShape tone = shape;
    tone.startHz = tone.endHz = note.hz;
    tone.seconds = note.seconds;
    Add(tune, Tone(tone), at);
    // Kept in seconds, so the rounding of each start to a sample does not add up over a long tune.
    at += note.seconds;
  }
  return tune;
}

void Synth::Add(Sound& sound, const Sound& part, double atSeconds) {
  const std::size_t start = Sound::SampleCount(atSeconds);
  // Grows the sound but never shortens it; a gap before the part is filled with silence.
  if (sound.samples.size() < start + part.samples.size()) sound.samples.resize(start + part.samples.size(), 0.0f);
  for (std::size_t i = 0; i < part.samples.size(); ++i) sound.samples[start + i] += part.samples[i];
}

}  // namespace engine
