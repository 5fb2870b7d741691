#pragma once
// Static access to the current engine's sound, as the game uses it:
//
//   engine::Audio::Play("click");
//   engine::Audio::SetLoop("engine", 120.0f, 0.2f);  // every frame, as the speed changes
//
// The muted choice is kept in the preferences store under "Muted" (0 or 1).
#include <string>
#include <string_view>

namespace engine {

class Audio {
 public:
  static constexpr const char* MUTED_KEY = "Muted";

  // Plays the sound called name (see SoundBank) once, at gain (0 to 1). Throws
  // std::invalid_argument for an unknown name or a gain out of range.
  static void Play(const std::string& name, float gain = 1.0f);
  // Starts or steers the looping voice called name; volume 0 lets it fall silent.
  static void SetLoop(std::string_view name, float hz, float volume);

  static bool Muted();
  // Mutes or unmutes and stores the choice.
  static void SetMuted(bool muted);
  // Takes the stored choice; a stored value other than 0 or 1 is reported and leaves
  // the sound on, without rewriting what is stored. The engine does this at boot.
  static void RestoreMuted();
};

}  // namespace engine
