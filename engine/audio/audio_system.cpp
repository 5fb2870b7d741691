#include "engine/audio/audio_system.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/audio/audio.h"

namespace engine {

void AudioSystem::Register() {
  Engine::AddSystemFactory([] { return std::make_unique<AudioSystem>(); });
  // A run starts muted or not as the player last chose.
  Engine::AddStartupHook(StartupPhase::BeforeFirstScene, [] { Audio::RestoreMuted(); });
}

void AudioSystem::Play(const std::string& name, float gain) {
  if (!m_sinks.empty()) {
    m_mixer.Play(m_bank.Get(name), gain);
  } else if (!SoundBank::Defined(name)) {
    throw std::invalid_argument("no sound is called \"" + name + "\"");
  }
}

void AudioSystem::AddSink(std::shared_ptr<AudioSink> sink) {
  m_sinks.push_back(std::move(sink));
  // Built now, for the first listener: the longest take milliseconds, which the frame
  // of a crash should not spend.
  m_bank.BuildAll();
}

void AudioSystem::RemoveSink(const std::shared_ptr<AudioSink>& sink) { std::erase(m_sinks, sink); }

void AudioSystem::MixSound() {
  // Nobody listens (a headless run without a sound file, a machine without a device):
  // mixing would be most of the frame's cost for nothing.
  if (m_sinks.empty()) return;
  m_mixer.Render(m_frame);
  for (const auto& sink : m_sinks) sink->Write(m_frame);
}

}  // namespace engine
