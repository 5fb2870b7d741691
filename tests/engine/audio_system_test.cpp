// The engine's sound as a run sees it: one frame's worth of samples per frame for every
// sink, named sounds, the muted choice in the preferences store, loops that fade when
// a scene unloads, and the WAV file that --audio-out writes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav_file_sink.h"
#include "engine/core/prefs.h"
#include "support/engine_fixture.h"

namespace {
// Counts how often the "test-counted" builder runs. Other banks in the same process may also run
// it, so tests compare against a value taken beforehand, not against zero.
int countedBuilds = 0;
}  // namespace

namespace audio_test {
// Must run once before the tests that use these names: definitions are shared by all banks, and
// defining a name twice throws. It sits outside the unnamed namespace so that other source files
// can call it.
void RegisterAudioTestSounds() {
  engine::SoundBank::Define("test-beep", [] {
    // 0.05 s is 2400 samples, exactly three frames of 800.
    return engine::Synth::Tone({engine::Waveform::Square, 500, 500, 0.05, 0.5f});
  });
  engine::SoundBank::Define("test-counted", [] {
    ++countedBuilds;
    return engine::Sound{};
  });
}
}  // namespace audio_test

namespace {

using engine::Audio;
using engine::AudioSystem;
using engine::Sound;

// Keeps every sample it is given.
class CaptureSink final : public engine::AudioSink {
 public:
  // The span does not own its samples, so they are copied. The size of each call is kept as well,
  // because the joined samples no longer show where one frame ended.
  void Write(std::span<const std::int16_t> samples) override {
    writes.push_back(samples.size());
    all.insert(all.end(), samples.begin(), samples.end());
  }
  std::vector<std::size_t> writes;
  std::vector<std::int16_t> all;
};

class AudioSystemTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the next line needs engine_ to be there.
    EngineTest::SetUp();
    engine_->GetSystem<AudioSystem>()->AddSink(sink_);
  }
  // Positions count from the first sample the sink received, with 800 to a frame. There is no
  // bounds check, so enough frames must have run to reach to.
  int NonZero(std::size_t from, std::size_t to) const {
    int n = 0;
    for (std::size_t i = from; i < to; ++i) n += sink_->all[i] != 0 ? 1 : 0;
    return n;
  }
  std::shared_ptr<CaptureSink> sink_ = std::make_shared<CaptureSink>();
};

TEST_F(AudioSystemTest, EveryFrameMixesOneSixtiethOfASecondWhateverTimeItTook) {
  // Two frames for each of three durations give the six writes expected below, all of the same
  // size.
  for (const double seconds : {1.0 / 60.0, 0.001, 0.25}) RunFrames(2, seconds);
  EXPECT_EQ(sink_->writes, std::vector<std::size_t>(6, Sound::SAMPLES_PER_FRAME));
}

TEST_F(AudioSystemTest, ANamedSoundIsHeardFromTheFrameItWasPlayedIn) {
  RunFrames(1);
  // One frame has already been mixed, so the beep covers samples 800 to 3199 of the 4000 captured.
  // The check for more than 700 non-zero samples leaves room for a few zeros in the wave and its
  // attack.
  Audio::Play("test-beep");
  RunFrames(4);
  EXPECT_EQ(NonZero(0, 800), 0);
  EXPECT_GT(NonZero(800, 1600), 700);
  EXPECT_EQ(NonZero(800 + 2400, 4000), 0) << "the 50 ms beep is over";
  EXPECT_THROW(Audio::Play("no-such-sound"), std::invalid_argument);
}

TEST_F(AudioSystemTest, TheMutedChoiceIsStoredAndTakenBackOnTheNextRun) {
  Audio::SetMuted(true);
  EXPECT_EQ(engine::Prefs::GetInt(Audio::MUTED_KEY), 1);
  // The stored choice outlives the engine, but the new engine's muted state does not follow it
  // until RestoreMuted is called.
  RestartEngine();
  EXPECT_FALSE(Audio::Muted()) << "a fresh engine is not muted until it restores the choice";
  Audio::RestoreMuted();
  EXPECT_TRUE(Audio::Muted());
  Audio::SetMuted(false);
  EXPECT_EQ(engine::Prefs::GetInt(Audio::MUTED_KEY), 0);
}

TEST_F(AudioSystemTest, AStoredValueOtherThanZeroOrOneLeavesTheSoundOnAndIsKept) {
  for (const int stored : {2, -1}) {
    engine::Prefs::SetInt(Audio::MUTED_KEY, stored);
    // Cleared in each round so that the count of 1 covers only the message from this RestoreMuted.
    log_->Clear();
    Audio::RestoreMuted();
    EXPECT_FALSE(Audio::Muted());
    EXPECT_EQ(engine::Prefs::GetInt(Audio::MUTED_KEY), stored);
    EXPECT_EQ(log_->Count("stored \"Muted\" = " + std::to_string(stored) + " is neither 0 nor 1; the sound stays on"),
              1);
  }
}

TEST_F(AudioSystemTest, AMutedRunIsSilentButKeepsItsLength) {
  Audio::SetMuted(true);
  Audio::Play("test-beep");
  Audio::SetLoop("hum", 100.0f, 0.5f);
  RunFrames(3);
  ASSERT_EQ(sink_->all.size(), 3u * Sound::SAMPLES_PER_FRAME);
  EXPECT_EQ(NonZero(0, sink_->all.size()), 0);
}

TEST_F(AudioSystemTest, LoopsFadeOutWhenTheSceneUnloads) {
  Audio::SetLoop("hum", 100.0f, 0.5f);
  RunFrames(10);
  // Calls the unload hook directly, without unloading a scene. The 60 frames that follow give the
  // loops one second of sound in which to fade and be dropped.
  engine_->GetSystem<AudioSystem>()->SceneUnloading();
  RunFrames(60);
  EXPECT_EQ(engine_->GetSystem<AudioSystem>()->GetMixer().LoopCount(), 0u);
}

TEST(SoundBankTest, ABankBuildsEachSoundOnceAndCanBuildThemAllAhead) {
  // The difference from this value shows how many builds the steps below cause, whatever ran
  // earlier.
  const int before = countedBuilds;
  engine::SoundBank bank;
  bank.BuildAll();
  EXPECT_EQ(countedBuilds, before + 1);
  const auto sound = bank.Get("test-counted");
  // Compares pointers, so both calls must hand out the same sound object, not equal copies.
  EXPECT_EQ(bank.Get("test-counted"), sound);
  EXPECT_EQ(countedBuilds, before + 1) << "kept, not built again";
  engine::SoundBank().Get("test-counted");
  EXPECT_EQ(countedBuilds, before + 2) << "each bank builds its own";
}

TEST(SoundBankTest, RefusesNamelessAndRepeatedDefinitions) {
  EXPECT_THROW(engine::SoundBank::Define("", [] { return Sound{}; }), std::invalid_argument);
  EXPECT_THROW(engine::SoundBank::Define("test-nothing", nullptr), std::invalid_argument);
  // Relies on "test-beep" having been registered already; the refused builder must not replace it.
  EXPECT_THROW(engine::SoundBank::Define("test-beep", [] { return Sound{}; }), std::logic_error);
  EXPECT_FALSE(engine::SoundBank::Defined("test-nothing"));
  EXPECT_TRUE(engine::SoundBank::Defined("test-beep"));
}

class WavFileSinkTest : public ::testing::Test {
 protected:
  // Reads through stream buffer iterators, which skip no whitespace bytes. A file that cannot be
  // opened gives an empty vector.
  static std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Starts at the highest byte and shifts down to the lowest, so the result does not depend on the
  // machine's byte order. The bytes 0x80 0xBB give 0xBB, then 0xBB80, which is 48000.
  static std::uint32_t Little(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
  }
  testing_support::TempDir temp_;
};

TEST_F(WavFileSinkTest, WritesA16BitMonoPcmFileThatAppearsOnlyWhenFinished) {
  const auto file = temp_.Path() / "run.wav";
  engine::WavFileSink sink(file);
  // Includes both ends of the 16-bit range, and 256, which would read back as 1 if its bytes were
  // swapped.
  const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 256};
  sink.Write(samples);
  sink.Write(samples);
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing half written under the name";
  sink.Finish();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "run.wav.part"));

  const auto b = Bytes(file);
  // Two writes of six 2-byte samples make 24 data bytes after the 44-byte header. The RIFF size
  // below leaves out the first 8 bytes, hence 36 + 24.
  ASSERT_EQ(b.size(), 44u + 24u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(Little(b, 4, 4), 36u + 24u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  // In order: format chunk size, PCM tag, channels, sample rate, bytes per second (48000 * 2),
  // bytes per sample frame, bits per sample and data size.
  const struct {
    std::size_t at;
    int bytes;
    std::uint32_t value;
  } fields[] = {{16, 4, 16},    {20, 2, 1}, {22, 2, 1},  {24, 4, 48000},
                {28, 4, 96000}, {32, 2, 2}, {34, 2, 16}, {40, 4, 24}};
  for (const auto& f : fields) EXPECT_EQ(Little(b, f.at, f.bytes), f.value) << "at byte " << f.at;
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(static_cast<std::int16_t>(Little(b, 44 + 2 * i, 2)), samples[i]);
}

TEST_F(WavFileSinkTest, AnUnfinishedFileLeavesNothingBehind) {
  const auto file = temp_.Path() / "run.wav";
  {
    // The inner scope destroys the sink without a call to Finish, so its destructor has to remove
    // the partial file before the folder is checked.
    engine::WavFileSink sink(file);
    sink.Write(std::vector<std::int16_t>(800, 5));
  }
  EXPECT_TRUE(std::filesystem::is_empty(temp_.Path()));
}

TEST_F(WavFileSinkTest, AFileThatCannotBeMadeIsReportedByName) {
  // The parent folder does not exist, so the constructor itself must throw.
  const auto file = temp_.Path() / "no-such-folder" / "run.wav";
  try {
    engine::WavFileSink sink(file);
    FAIL() << "no error";
  } catch (const engine::AudioFileError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

}  // namespace
