#pragma once
// Mixes the sounds playing and the looping voices into 16-bit samples. Muting silences
// the output but every voice goes on, so a run sounds the same after unmuting as if it
// had never been muted.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/loop_voice.h"
#include "engine/audio/sound.h"

namespace engine {

class Mixer {
 public:
  Mixer() = default;
  // m_lastLoop points into the mixer's own loops.
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Sounds playing at once; a new one beyond this ends the oldest.
  static constexpr std::size_t MAX_PLAYING = 32;
  // The level of the sum before the soft limiter.
  static constexpr float MASTER_GAIN = 0.8f;

  // Starts sound from its beginning at gain (0 to 1). Throws std::invalid_argument.
  void Play(std::shared_ptr<const Sound> sound, float gain = 1.0f);
  // Starts or steers the looping voice called name; volume 0 starts none. Throws
  // std::invalid_argument for a pitch or volume out of range.
  void SetLoop(std::string_view name, float hz, float volume);
  // Every loop glides to silence and ends there.
  void FadeOutLoops();

  bool Muted() const { return m_muted; }
  void SetMuted(bool muted) { m_muted = muted; }

  // Writes the next out.size() samples and advances every voice by as many.
  void Render(std::span<std::int16_t> out);

  std::size_t PlayingCount() const { return m_playing.size(); }
  std::size_t LoopCount() const { return m_loops.size(); }
  // The loop called name, or nullptr.
  const LoopVoice* Loop(const std::string& name) const;

 private:
  struct Playing {
    std::shared_ptr<const Sound> sound;
    std::size_t position = 0;
    float gain = 1.0f;
  };

  void MixPlaying(std::size_t count);
  void MixLoops(std::size_t count);

  std::vector<Playing> m_playing;
  // Ordered by name, so that the sum is added up in the same order on every run.
  using Loops = std::map<std::string, LoopVoice, std::less<>>;
  Loops m_loops;  // found by any string, unmade
  // The loop SetLoop steered last, while it sounds: a game steers the same one every
  // frame, found again by one comparison of its name instead of a search.
  Loops::value_type* m_lastLoop = nullptr;
  std::vector<float> m_sum;
  bool m_muted = false;
};

}  // namespace engine
