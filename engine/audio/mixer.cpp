/*
 * Adds up sounds and loops in floats and turns the sum into 16-bit samples. Play and SetLoop only
 * change what is registered; Render clears m_sum, lets MixPlaying and then MixLoops add to it, and
 * limits the total. Voices that have ended leave during those two passes.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Close to x at low levels, bending smoothly towards +-1 (a rational fit of tanh).
float SoftLimit(float x) {
  // At the clamp's edge the fit gives exactly 1: 3 * (27 + 9) / (27 + 81). Beyond it the formula
  // would exceed 1.
  const float c = std::clamp(x, -3.0f, 3.0f);
  return c * (27.0f + c * c) / (27.0f + 9.0f * c * c);
}

std::int16_t ToPcm(float x) { return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

void Mixer::Play(std::shared_ptr<const Sound> sound, float gain) {
  if (!sound) throw std::invalid_argument("Mixer::Play: no sound");
  // Written as a negated range so that NaN is refused too.
  if (!(gain >= 0.0f && gain <= 1.0f)) throw std::invalid_argument("Mixer::Play: the gain must lie in [0, 1]");
  // New sounds go to the back, so the front is the oldest.
  if (m_playing.size() >= MAX_PLAYING) m_playing.erase(m_playing.begin());
  m_playing.push_back({std::move(sound), 0, gain});
}

void Mixer::SetLoop(std::string_view name, float hz, float volume) {
  if (m_lastLoop && m_lastLoop->first == name) {
    m_lastLoop->second.SetTarget(hz, volume);
    return;
  }
  auto found = m_loops.find(name);
  if (found == m_loops.end()) {
    LoopVoice voice(hz);
    // Set before the voice enters the map, so a throw here leaves no loop behind.
    voice.SetTarget(hz, volume);
    // Silence asked of a loop that is not sounding starts nothing.
    if (volume > 0.0f) m_lastLoop = &*m_loops.emplace(std::string(name), voice).first;
    return;
  }
  found->second.SetTarget(hz, volume);
  m_lastLoop = &*found;
}

void Mixer::FadeOutLoops() {
  for (auto& [name, voice] : m_loops) voice.FadeOut();
}

const LoopVoice* Mixer::Loop(const std::string& name) const {
  const auto found = m_loops.find(name);
  return found == m_loops.end() ? nullptr : &found->second;
}

void Mixer::Render(std::span<std::int16_t> out) {
  m_sum.assign(out.size(), 0.0f);
  MixPlaying(out.size());
  MixLoops(out.size());
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = m_muted ? std::int16_t{0} : ToPcm(SoftLimit(m_sum[i] * MASTER_GAIN));
}

void Mixer::MixPlaying(std::size_t count) {
  for (Playing& playing : m_playing) {
    const std::vector<float>& samples = playing.sound->samples;
    // In 800-sample frames a 1000-sample sound gives 800, then 200, and is dropped. The position
    // never passes the size, so the unsigned difference cannot wrap.
    const std::size_t n = std::min(count, samples.size() - playing.position);
    for (std::size_t i = 0; i < n; ++i) m_sum[i] += samples[playing.position + i] * playing.gain;
    playing.position += n;
  }
  std::erase_if(m_playing, [](const Playing& p) { return p.position >= p.sound->samples.size(); });
}

void Mixer::MixLoops(std::size_t count) {
  for (auto& [name, voice] : m_loops)
    for (std::size_t i = 0; i < count; ++i) m_sum[i] += voice.Next();
  // The erased loop may be the one m_lastLoop points to; SetLoop finds a survivor again by name.
  if (std::erase_if(m_loops, [](const auto& entry) { return entry.second.Finished(); }) > 0) m_lastLoop = nullptr;
}

}  // namespace engine
