/*
 * Synthesizes a drone one sample at a time. SetTarget and FadeOut only set goals; Next moves pitch
 * and volume a little towards them and advances the phase.
 */
#include "engine/audio/loop_voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/audio/sound.h"

namespace engine {

namespace {

// Share of the remaining distance covered per sample: 0.06 s is 2880 samples, so about 1/2880.
const float GLIDE = static_cast<float>(1.0 - std::exp(-1.0 / (LoopVoice::GLIDE_SECONDS * Sound::SAMPLE_RATE)));
constexpr float SILENT = 1e-4f;
// The drone repeats every four cycles of its pitch: the flutter of a propeller.
constexpr double CYCLES_PER_PERIOD = 4.0;

}  // namespace

void LoopVoice::SetTarget(float hz, float volume) {
  if (!(hz > 0.0f && hz < Sound::SAMPLE_RATE / 8.0f))
    throw std::invalid_argument("LoopVoice: the pitch must lie between 0 and an eighth of the sample rate");
  if (!(volume >= 0.0f && volume <= 1.0f)) throw std::invalid_argument("LoopVoice: the volume must lie in [0, 1]");
  m_targetHz = hz;
  m_targetVolume = volume;
}

// The glide only approaches zero, so a small threshold decides when it has arrived.
bool LoopVoice::Finished() const { return m_targetVolume == 0.0f && m_volume < SILENT; }

float LoopVoice::Next() {
  m_hz += GLIDE * (m_targetHz - m_hz);
  m_volume += GLIDE * (m_targetVolume - m_volume);
  const double p = 2.0 * std::numbers::pi * m_phase;
  const double drone = 0.55 * std::sin(p * CYCLES_PER_PERIOD) + 0.25 * std::sin(p * 2.0 * CYCLES_PER_PERIOD) +
                       0.12 * std::sin(p * 3.0 * CYCLES_PER_PERIOD) + 0.05 * std::sin(p * 5.0 * CYCLES_PER_PERIOD);
  const double flutter = 0.8 + 0.2 * std::sin(p);
  m_phase += m_hz / (CYCLES_PER_PERIOD * Sound::SAMPLE_RATE);
  // Wrapping is seamless because every sine completes whole cycles per unit of phase.
  m_phase -= std::floor(m_phase);
  return static_cast<float>(drone * flutter) * m_volume;
}

}  // namespace engine
