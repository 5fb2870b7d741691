// The machine's audio output: a device that opens and takes the mixed frames, a machine
// without one that plays silently and says so once, and the M key that mutes.
#include "desktop/window_fixture.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/sound.h"
#include "engine/core/prefs.h"
#include "engine/desktop/audio_device.h"

namespace {

// Sets SDL_AUDIODRIVER for one scope and puts back what was there.
class AudioDriverScope {
 public:
  // The old value is copied into a string before setenv runs, since the pointer from getenv may
  // dangle once the variable changes.
  explicit AudioDriverScope(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverScope() {
    if (m_old)
      setenv("SDL_AUDIODRIVER", m_old->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  AudioDriverScope(const AudioDriverScope&) = delete;
  AudioDriverScope& operator=(const AudioDriverScope&) = delete;

 private:
  // Empty when the variable was not set at all; the destructor then unsets it instead of leaving a
  // value behind.
  std::optional<std::string> m_old;
};

class AudioDeviceTest : public desktop_testing::WindowTest {
 protected:
  int NoDeviceLines() const {
    int n = 0;
    // A search from the end that may start no later than position 0 matches just at the start of
    // the message.
    for (const auto& message : log_->Messages()) n += message.rfind("no audio device (", 0) == 0 ? 1 : 0;
    return n;
  }
  int WarningsAndErrors() const {
    int n = 0;
    for (const auto& entry : log_->Entries()) n += entry.level != engine::LogLevel::Info ? 1 : 0;
    return n;
  }
};

TEST_F(AudioDeviceTest, ADeviceOpensAndTakesFramesWithoutFallingBehind) {
  // Declared before the device, so the variable is put back after the device is destroyed. SDL's
  // dummy driver opens without sound hardware.
  const AudioDriverScope driver("dummy");
  engine::desktop::AudioDevice device;
  ASSERT_TRUE(device.IsOpen());
  EXPECT_STREQ(device.DriverName(), "dummy");
  const std::vector<std::int16_t> frame(engine::Sound::SAMPLES_PER_FRAME, 1000);
  for (int i = 0; i < 50; ++i) device.Write(frame);
  EXPECT_LE(device.QueuedFrames(), engine::desktop::AudioDevice::QUEUED_FRAMES + 1)
      << "frames beyond the queue's length are dropped";
  EXPECT_EQ(NoDeviceLines(), 0);
}

TEST_F(AudioDeviceTest, WithoutADeviceTheGamePlaysSilentlyAndSaysSoOnce) {
  const AudioDriverScope driver("no-such-driver");
  engine::desktop::AudioDevice device;
  EXPECT_FALSE(device.IsOpen());
  EXPECT_STREQ(device.DriverName(), "none");
  device.Write(std::vector<std::int16_t>(engine::Sound::SAMPLES_PER_FRAME, 1000));
  EXPECT_EQ(NoDeviceLines(), 1);
  // The line about the missing device is logged at Info level, so it counts above but not here.
  EXPECT_EQ(WarningsAndErrors(), 0);
  EXPECT_EQ(RunWindow(3), 3) << "a window plays on without sound";
}

TEST_F(AudioDeviceTest, TheMKeyMutesAndUnmutesAndTheChoiceIsKept) {
  MakeCamera({0, 0, -10});
  // The second run starts from the muted state the first one left, so the same key must turn the
  // sound back on.
  for (const bool muted : {true, false}) {
    bool pressed = false;
    RunWindow(3, [&pressed](engine::Engine&) {
      // The callback runs again on later frames; without the flag the key would be pushed more
      // than once and the mute would toggle back.
      if (pressed) return;
      pressed = true;
      SDL_Event event{};
      event.type = SDL_KEYDOWN;
      event.key.keysym.sym = SDLK_m;
      SDL_PushEvent(&event);
    });
    EXPECT_EQ(engine::Audio::Muted(), muted);
    EXPECT_EQ(engine::Prefs::GetInt(engine::Audio::MUTED_KEY), muted ? 1 : 0);
  }
}

}  // namespace
