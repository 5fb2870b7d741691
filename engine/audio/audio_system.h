#pragma once
// The engine's sound: at the end of every frame it mixes one frame's worth of samples
// (1/60 s, whatever time the frame took) and hands them to every sink, so that a run of
// N frames sounds for exactly N/60 s, headless or not. Loops fade out when a scene
// unloads; the sounds playing go on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_sink.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/engine.h"

namespace engine {

class AudioSystem final : public System {
 public:
  // Every engine gets one, with the stored mute choice restored before the first scene.
  static void Register();

  // Plays a sound for whoever listens; with no sink nothing is heard, built or mixed.
  // Throws std::invalid_argument for a sound that was never defined.
  void Play(const std::string& name, float gain);
  Mixer& GetMixer() { return m_mixer; }

  // The first sink has every defined sound built, so that none is built during play.
  void AddSink(std::shared_ptr<AudioSink> sink);
  void RemoveSink(const std::shared_ptr<AudioSink>& sink);

  void MixSound() override;
  void SceneUnloading() override { m_mixer.FadeOutLoops(); }

 private:
  Mixer m_mixer;
  SoundBank m_bank;
  std::vector<std::shared_ptr<AudioSink>> m_sinks;
  std::vector<std::int16_t> m_frame = std::vector<std::int16_t>(Sound::SAMPLES_PER_FRAME);
};

}  // namespace engine
