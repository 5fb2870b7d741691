/*
 * Looks up the current engine's audio system anew on each call and forwards to it or its mixer, so
 * no engine is remembered between calls.
 */
#include "engine/audio/audio.h"

#include <stdexcept>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace engine {

namespace {
AudioSystem& CurrentAudio() {
  auto* audio = Engine::Current().GetSystem<AudioSystem>();
  if (!audio) throw std::logic_error("the engine has no audio system");
  return *audio;
}
Mixer& CurrentMixer() { return CurrentAudio().GetMixer(); }
}  // namespace

void Audio::Play(const std::string& name, float gain) { CurrentAudio().Play(name, gain); }

void Audio::SetLoop(std::string_view name, float hz, float volume) { CurrentMixer().SetLoop(name, hz, volume); }

bool Audio::Muted() { return CurrentMixer().Muted(); }

void Audio::SetMuted(bool muted) {
  CurrentMixer().SetMuted(muted);
  Prefs::SetInt(MUTED_KEY, muted ? 1 : 0);
}

void Audio::RestoreMuted() {
  const int stored = Prefs::GetInt(MUTED_KEY, 0);
  if (stored != 0 && stored != 1)
    Log::Warning(std::string("stored \"") + MUTED_KEY + "\" = " + std::to_string(stored) +
                 " is neither 0 nor 1; the sound stays on");
  // A stored 2, say, fails this test and so unmutes. Going to the mixer rather than through
  // SetMuted is what leaves the preferences untouched.
  CurrentMixer().SetMuted(stored == 1);
}

}  // namespace engine
