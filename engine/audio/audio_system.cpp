#include "engine/audio/audio_system.h"

#include <algorithm>
#include <memory>

#include "engine/audio/audio.h"

namespace engine {

void AudioSystem::Register() {
  Engine::AddSystemFactory([] { return std::make_unique<AudioSystem>(); });
  // A run starts muted or not as the player last chose, with its sounds ready to play.
  Engine::AddStartupHook(StartupPhase::BeforeFirstScene, [] {
    Audio::RestoreMuted();
    Engine::Current().GetSystem<AudioSystem>()->BuildSounds();
  });
}

void AudioSystem::Play(const std::string& name, float gain) { m_mixer.Play(m_bank.Get(name), gain); }

void AudioSystem::AddSink(std::shared_ptr<AudioSink> sink) { m_sinks.push_back(std::move(sink)); }

void AudioSystem::RemoveSink(const std::shared_ptr<AudioSink>& sink) { std::erase(m_sinks, sink); }

void AudioSystem::Render() {
  // Nobody listens (a headless run without a sound file, a machine without a device):
  // mixing would be most of the frame's cost for nothing.
  if (m_sinks.empty()) return;
  m_mixer.Render(m_frame);
  for (const auto& sink : m_sinks) sink->Write(m_frame);
}

}  // namespace engine
