#pragma once
// Where mixed sound goes: an audio device, a WAV file. The audio system hands every
// sink the same samples, one frame's worth at a time.
#include <cstdint>
#include <span>

namespace engine {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Mono 16-bit samples at Sound::SAMPLE_RATE.
  virtual void Write(std::span<const std::int16_t> samples) = 0;
};

}  // namespace engine
