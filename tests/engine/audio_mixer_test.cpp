// The mixer and its looping voices: levels, ends of sounds, muting that keeps time,
// the cap on sounds at once, the limiter, and loops that glide and fade.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/mixer.h"

namespace {

using engine::LoopVoice;
using engine::Mixer;
using engine::Sound;

// Every sample has the same level, so one output value shows the gain applied, and the index where
// the output changes shows where the sound ended.
std::shared_ptr<const Sound> Constant(float level, std::size_t samples) {
  auto sound = std::make_shared<Sound>();
  sound->samples.assign(samples, level);
  return sound;
}

// The buffer starts at 1234, so a sample Render leaves unwritten can't pass for silence. Each call
// moves the mixer on by count samples, so successive calls give successive stretches of the same
// sounds.
std::vector<std::int16_t> Mixed(Mixer& mixer, std::size_t count) {
  std::vector<std::int16_t> out(count, 1234);
  mixer.Render(out);
  return out;
}

// The samples must not be empty, or the mean becomes 0/0. The cast makes each square a double
// product, so the sum keeps its precision over long stretches.
double MixerRms(const std::vector<std::int16_t>& samples) {
  double sum = 0.0;
  for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(MixerTest, NothingPlayingIsSilence) {
  Mixer mixer;
  for (const std::int16_t s : Mixed(mixer, 800)) ASSERT_EQ(s, 0);
}

TEST(MixerTest, ASoundPlaysAtItsGainUntilItsEndAndIsThenDropped) {
  Mixer mixer;
  mixer.Play(Constant(0.25f, 1000), 0.5f);
  const auto first = Mixed(mixer, 800);
  // This block holds samples 800 to 1599 of the mix, so index 199 is the sound's last sample,
  // number 999, and index 200 is the first one after it.
  const auto second = Mixed(mixer, 800);
  // Before MASTER_GAIN this is 0.25 * 0.5 * 32767 * 0.99, about 4055. The factor 0.99 allows for
  // the slight reduction by the limiter, and the check below accepts 2 percent either way.
  const auto expected = static_cast<std::int16_t>(std::lround(0.25f * 0.5f * Mixer::MASTER_GAIN * 32767 * 0.99));
  EXPECT_NEAR(first[0], expected, 0.02 * expected) << "low levels pass the limiter almost unchanged";
  EXPECT_EQ(first[799], first[0]);
  EXPECT_EQ(second[199], first[0]) << "the sound goes on where it stopped";
  EXPECT_EQ(second[200], 0) << "and ends after its 1000 samples";
  EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST(MixerTest, MutingSilencesTheOutputButTheSoundsGoOn) {
  Mixer mixer;
  mixer.Play(Constant(0.5f, 1000));
  mixer.SetMuted(true);
  for (const std::int16_t s : Mixed(mixer, 800)) ASSERT_EQ(s, 0);
  mixer.SetMuted(false);
  const auto after = Mixed(mixer, 800);
  EXPECT_GT(after[199], 0) << "the last 200 samples are heard";
  EXPECT_EQ(after[200], 0) << "the muted part was not held back";
}

TEST(MixerTest, LoudSumsAreLimitedWithoutWrappingAround) {
  Mixer mixer;
  // If MAX_PLAYING admits all 21 sounds, the first 100 samples add up to 20 - 1 = 19 times full
  // level, far outside what 16 bits hold. From index 100 on, only the negative sound is left.
  for (int i = 0; i < 20; ++i) mixer.Play(Constant(1.0f, 100));
  mixer.Play(Constant(-1.0f, 200));
  const auto out = Mixed(mixer, 200);
  EXPECT_GT(out[0], 32000);
  EXPECT_LE(out[0], 32767);
  EXPECT_LT(out[150], -20000) << "the negative sound alone";
}

TEST(MixerTest, BeyondItsCapANewSoundEndsTheOldest) {
  Mixer mixer;
  mixer.Play(Constant(0.5f, 10000));
  // The count starts at 1 because the audible sound already holds a place, so this fills the mixer
  // exactly to its cap. The fillers are silent, so any output comes from the first sound, and all
  // are long enough to outlast the 20 samples rendered.
  for (std::size_t i = 1; i < Mixer::MAX_PLAYING; ++i) mixer.Play(Constant(0.0f, 10000));
  EXPECT_GT(Mixed(mixer, 10)[0], 0);
  mixer.Play(Constant(0.0f, 10000));
  EXPECT_EQ(mixer.PlayingCount(), Mixer::MAX_PLAYING);
  EXPECT_EQ(Mixed(mixer, 10)[0], 0) << "the oldest, the only audible one, was ended";
}

TEST(MixerTest, RefusesNoSoundAndGainsOutOfRange) {
  Mixer mixer;
  EXPECT_THROW(mixer.Play(nullptr), std::invalid_argument);
  // NaN has its own case because it compares false with both bounds, so a check for "below 0 or
  // above 1" alone would let it through.
  for (const float gain : {-0.1f, 1.1f, std::nanf("")})
    EXPECT_THROW(mixer.Play(Constant(0.1f, 10), gain), std::invalid_argument);
  EXPECT_THROW(mixer.SetLoop("hum", 0.0f, 0.5f), std::invalid_argument);
  EXPECT_THROW(mixer.SetLoop("hum", 100.0f, 2.0f), std::invalid_argument);
}

TEST(MixerTest, ALoopRisesFromSilenceGlidesToNewValuesAndEndsWhenFadedOut) {
  Mixer mixer;
  mixer.SetLoop("hum", 100.0f, 0.5f);
  const auto start = Mixed(mixer, 48);
  EXPECT_LT(std::abs(start[0]), 50) << "no click at the start";
  Mixed(mixer, 48000);
  // This pointer is used again after the next SetLoop, so steering a running loop must keep its
  // voice object in place. It is not used after the fade, when the loop is gone.
  const LoopVoice* hum = mixer.Loop("hum");
  ASSERT_NE(hum, nullptr);
  EXPECT_NEAR(hum->Volume(), 0.5f, 1e-3f);
  const double steady = MixerRms(Mixed(mixer, 4800));
  EXPECT_GT(steady, 3000.0);

  mixer.SetLoop("hum", 200.0f, 0.5f);
  // One glide time leaves 1/e of the 100 Hz step still to go, so the expected pitch is 200 - 36.8,
  // about 163.2 Hz.
  Mixed(mixer, static_cast<std::size_t>(LoopVoice::GLIDE_SECONDS * Sound::SAMPLE_RATE));
  EXPECT_NEAR(hum->Hz(), 200.0f - 100.0f * std::exp(-1.0f), 1.0f) << "two thirds of the way in one glide time";

  mixer.FadeOutLoops();
  // Fading takes rendered time, so the loop count is read only after this stretch has been mixed.
  Mixed(mixer, 48000);
  EXPECT_EQ(mixer.LoopCount(), 0u);
  for (const std::int16_t s : Mixed(mixer, 800)) ASSERT_EQ(s, 0);
  mixer.SetLoop("hum", 100.0f, 0.0f);
  EXPECT_EQ(mixer.LoopCount(), 0u) << "silence starts no loop";
}

// Loops steered in turn, and one started again after it ended, each take their own values.
TEST(MixerTest, EachLoopSteeredTakesItsOwnValues) {
  Mixer mixer;
  // Alternating the two names would expose values going to the wrong voice, such as 300 Hz on
  // "hum".
  for (int frame = 0; frame < 3; ++frame) {
    mixer.SetLoop("hum", 100.0f, 0.5f);
    mixer.SetLoop("wind", 300.0f, 0.2f);
  }
  Mixed(mixer, 48000);
  ASSERT_NE(mixer.Loop("hum"), nullptr);
  ASSERT_NE(mixer.Loop("wind"), nullptr);
  EXPECT_NEAR(mixer.Loop("hum")->Hz(), 100.0f, 1e-3f);
  EXPECT_NEAR(mixer.Loop("hum")->Volume(), 0.5f, 1e-3f);
  EXPECT_NEAR(mixer.Loop("wind")->Hz(), 300.0f, 1e-3f);
  EXPECT_NEAR(mixer.Loop("wind")->Volume(), 0.2f, 1e-3f);

  mixer.FadeOutLoops();
  Mixed(mixer, 48000);
  ASSERT_EQ(mixer.LoopCount(), 0u);
  // Only "wind" is started again, with values unlike its earlier ones, so the checks below also
  // show that "hum" stays ended and the old volume of 0.2 is not kept.
  mixer.SetLoop("wind", 250.0f, 0.4f);
  Mixed(mixer, 48000);
  ASSERT_NE(mixer.Loop("wind"), nullptr) << "a loop that ended starts again";
  EXPECT_NEAR(mixer.Loop("wind")->Volume(), 0.4f, 1e-3f);
  EXPECT_EQ(mixer.LoopCount(), 1u);
}

TEST(MixerTest, TheSameCallsMixTheSameSamples) {
  const auto run = [] {
    Mixer mixer;
    // Float sums depend on the order of adding, so the voices must be mixed in an order that
    // repeats from one mixer to the next.
    mixer.SetLoop("b", 90.0f, 0.3f);
    mixer.SetLoop("a", 140.0f, 0.2f);
    mixer.Play(Constant(0.1f, 3000));
    return Mixed(mixer, 8000);
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
