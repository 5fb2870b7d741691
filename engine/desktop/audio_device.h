#pragma once
// The machine's audio output (SDL2), fed with the engine's mixed frames. Without an
// audio device the game plays silently: one information line says so, never an error.
#include <SDL.h>

#include "engine/audio/audio_sink.h"

namespace engine::desktop {

class AudioDevice final : public AudioSink {
 public:
  // Frames of sound kept queued ahead of the device: enough to ride out a late frame,
  // few enough that a sound starts with its event.
  static constexpr int QUEUED_FRAMES = 4;

  AudioDevice();
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return m_device != 0; }
  // Queues samples; a frame that finds the queue full is dropped rather than let the
  // sound fall further behind the picture.
  void Write(std::span<const std::int16_t> samples) override;
  // Whole frames waiting for the device.
  int QueuedFrames() const;
  // The SDL driver in use, or "none".
  const char* DriverName() const;

 private:
  // Initialises SDL's audio and opens the default device; false when there is none.
  bool Open();

  SDL_AudioDeviceID m_device = 0;
};

}  // namespace engine::desktop
