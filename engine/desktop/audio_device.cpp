#include "engine/desktop/audio_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/sound.h"
#include "engine/core/log.h"

namespace engine::desktop {

namespace {
constexpr Uint32 FRAME_BYTES = Sound::SAMPLES_PER_FRAME * sizeof(std::int16_t);
constexpr Uint16 DEVICE_BUFFER_SAMPLES = 1024;

// Sound libraries below SDL (ALSA on a machine without a sound card) write their own
// complaints to standard error while a device is looked for. Whether there is a device
// is ours to say, in one line, so their output is discarded for that moment.
class QuietStandardError {
 public:
#ifdef __EMSCRIPTEN__
  // The browser's audio has no libraries below it that write to standard error.
  QuietStandardError() = default;
#else
  QuietStandardError() {
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (m_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
#endif
  ~QuietStandardError() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int m_saved = -1;
};
}  // namespace

#ifdef __EMSCRIPTEN__
namespace {
// The loudest sample of the frame last queued, for the page (and its tests) to see that
// sound plays, or that a muted game is silent.
int g_lastPeak = 0;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int wingline_audio_peak() { return g_lastPeak; }
#endif

AudioDevice::AudioDevice() {
  if (!Open()) {
    Log::Info(std::string("no audio device (") + SDL_GetError() + "): the game plays silently");
    return;
  }
  const std::vector<std::int16_t> lead(std::size_t{Sound::SAMPLES_PER_FRAME} * 2, 0);
  SDL_QueueAudio(m_device, lead.data(), static_cast<Uint32>(lead.size() * sizeof(std::int16_t)));
  SDL_PauseAudioDevice(m_device, 0);
}

bool AudioDevice::Open() {
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = Sound::SAMPLE_RATE;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = DEVICE_BUFFER_SAMPLES;
  // No callback: frames are queued; SDL converts to whatever the device takes.
  m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (m_device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return m_device != 0;
}

AudioDevice::~AudioDevice() {
  if (m_device == 0) return;
  SDL_CloseAudioDevice(m_device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Write(std::span<const std::int16_t> samples) {
  if (m_device == 0) return;
  if (SDL_GetQueuedAudioSize(m_device) >= FRAME_BYTES * QUEUED_FRAMES) return;
  SDL_QueueAudio(m_device, samples.data(), static_cast<Uint32>(samples.size_bytes()));
#ifdef __EMSCRIPTEN__
  g_lastPeak = 0;
  for (const std::int16_t sample : samples) g_lastPeak = std::max(g_lastPeak, std::abs(static_cast<int>(sample)));
#endif
}

int AudioDevice::QueuedFrames() const {
  return m_device != 0 ? static_cast<int>(SDL_GetQueuedAudioSize(m_device) / FRAME_BYTES) : 0;
}

const char* AudioDevice::DriverName() const {
  const char* name = m_device != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "none";
}

}  // namespace engine::desktop
