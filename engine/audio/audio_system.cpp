#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio.h"

namespace engine {

WINGLINE_REGISTER_SYSTEM(AudioSystem);

namespace {
// A run starts muted or not as the player last chose, with its sounds ready to play.
const bool audioReadied = (Engine::AddStartupHook(StartupPhase::BeforeFirstScene,
                                                  [] {
                                                    Audio::RestoreMuted();
                                                    Engine::Current().GetSystem<AudioSystem>()->BuildSounds();
                                                  }),
                           true);
}  // namespace

void AudioSystem::Play(const std::string& name, float gain) { m_mixer.Play(m_bank.Get(name), gain); }

void AudioSystem::AddSink(std::shared_ptr<AudioSink> sink) { m_sinks.push_back(std::move(sink)); }

void AudioSystem::RemoveSink(const std::shared_ptr<AudioSink>& sink) { std::erase(m_sinks, sink); }

void AudioSystem::Render() {
  m_mixer.Render(m_frame);
  for (const auto& sink : m_sinks) sink->Write(m_frame);
}

}  // namespace engine
