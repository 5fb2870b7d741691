// The synthesiser: lengths, levels, pitch and glide, the fade that avoids clicks,
// deterministic noise, tunes and layers, and the specs it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/synth.h"

namespace {

using engine::Sound;
using engine::Synth;
using engine::ToneShape;
using engine::Waveform;

// Sign changes from negative to non-negative in samples [from, to).
int RisingCrossings(const Sound& sound, std::size_t from, std::size_t to) {
  // Each sample is compared with the one before it, so counting starts at from + 1. A tone that
  // starts at zero gets no crossing for its start, and N cycles can give N - 1; the callers'
  // tolerances cover this.
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += sound.samples[i - 1] < 0.0f && sound.samples[i] >= 0.0f ? 1 : 0;
  return n;
}

// Takes magnitudes, so a negative swing counts as much as a positive one; an empty sound gives 0.
float SynthPeak(const Sound& sound) {
  float peak = 0.0f;
  for (const float s : sound.samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(SynthTest, EveryWaveformLastsItsLengthStaysWithinItsGainAndEndsSilent) {
  for (const Waveform waveform :
       {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw, Waveform::Noise}) {
    SCOPED_TRACE(static_cast<int>(waveform));
    // Glides from 300 to 900 Hz for 0.25 s at gain 0.4, with a 0.01 s attack, no decay and seed 5.
    // At 48000 samples a second that makes 12000 samples.
    const Sound sound = Synth::Tone({waveform, 300, 900, 0.25, 0.4f, 0.01, 0.0, 5});
    ASSERT_EQ(sound.samples.size(), 12000u);
    EXPECT_DOUBLE_EQ(sound.Seconds(), 0.25);
    EXPECT_LE(SynthPeak(sound), 0.4f + 1e-6f);
    EXPECT_GT(SynthPeak(sound), 0.1f) << "audible";
    EXPECT_FLOAT_EQ(sound.samples.front(), 0.0f) << "rises from silence";
    EXPECT_LT(std::abs(sound.samples.back()), 0.4f * 0.01f) << "fades out instead of stopping with a click";
  }
}

TEST(SynthTest, ASineHasItsPitchAndAGlideRisesTowardsItsEnd) {
  const Sound steady = Synth::Tone({Waveform::Sine, 440, 440, 1.0, 0.5f});
  EXPECT_NEAR(RisingCrossings(steady, 0, steady.samples.size()), 440, 1);

  const Sound glide = Synth::Tone({Waveform::Sine, 200, 800, 1.0, 0.5f});
  // Each tenth lasts 0.1 s, so 21 crossings mean about 210 Hz on average and 77 mean about 770 Hz.
  const std::size_t tenth = glide.samples.size() / 10;
  const int first = RisingCrossings(glide, 0, tenth);
  const int last = RisingCrossings(glide, glide.samples.size() - tenth, glide.samples.size());
  EXPECT_NEAR(first, 21, 2) << "about 200 Hz, rising";
  EXPECT_NEAR(last, 77, 3) << "close to 800 Hz";
}

TEST(SynthTest, ADecayFallsByAboutOneOverEInItsTimeConstant) {
  // A square wave keeps its full magnitude through the cycle, so its peaks follow the decay alone;
  // the attack is zero to leave the start at full level.
  const Sound sound = Synth::Tone({Waveform::Square, 100, 100, 1.0, 1.0f, 0.0, 0.1});
  const auto levelAt = [&](double seconds) {
    const std::size_t at = Sound::SampleCount(seconds);
    float peak = 0.0f;
    // 480 samples are 10 ms, one whole cycle at 100 Hz, so the peak does not depend on the phase
    // at which the window opens.
    for (std::size_t i = at; i < at + 480; ++i) peak = std::max(peak, std::abs(sound.samples[i]));
    return peak;
  };
  EXPECT_NEAR(levelAt(0.1) / levelAt(0.0), std::exp(-1.0), 0.02);
}

TEST(SynthTest, NoiseRepeatsForItsSeedAndDiffersForAnother) {
  const ToneShape shape{Waveform::Noise, 2000, 2000, 0.1, 0.5f, 0.0, 0.0, 3};
  ToneShape other = shape;
  // Only the seed differs, so any change in the samples comes from it.
  other.seed = 4;
  EXPECT_EQ(Synth::Tone(shape).samples, Synth::Tone(shape).samples);
  EXPECT_NE(Synth::Tone(shape).samples, Synth::Tone(other).samples);
}

TEST(SynthTest, AMelodyPlaysItsNotesInTurnAndLayersAddUp) {
  // The notes supply pitch and length, overriding the shape's 1 Hz and zero seconds. Both notes
  // have 150 cycles: 300 * 0.5 and 600 * 0.25. In the wrong order, the first half second would
  // hold about 225.
  const Sound tune = Synth::Melody({Waveform::Sine, 1, 1, 0, 0.5f}, {{300, 0.5}, {600, 0.25}});
  ASSERT_EQ(tune.samples.size(), Sound::SampleCount(0.75));
  EXPECT_NEAR(RisingCrossings(tune, 0, Sound::SampleCount(0.5)), 150, 1);
  EXPECT_NEAR(RisingCrossings(tune, Sound::SampleCount(0.5), tune.samples.size()), 150, 1);

  Sound layered = Synth::Tone({Waveform::Square, 100, 100, 0.1, 0.25f});
  const Sound part = Synth::Tone({Waveform::Square, 100, 100, 0.1, 0.25f});
  // The part starts at sample 2400 and runs for 4800, so the 4800 samples of the layered sound
  // must grow to 7200.
  Synth::Add(layered, part, 0.05);
  ASSERT_EQ(layered.samples.size(), Sound::SampleCount(0.15)) << "grows to hold the part";
  // Ten samples into the overlap, index 2410 holds the old sample 2410 plus the part's sample 10.
  // The separate part still has the unmixed values for comparison.
  const std::size_t overlap = Sound::SampleCount(0.05) + 10;
  EXPECT_FLOAT_EQ(layered.samples[overlap], part.samples[overlap] + part.samples[10]);
}

TEST(SynthTest, RefusesPitchesOutsideTheAudibleRangeAndNegativeTimes) {
  // Each case spoils one field of an otherwise valid shape, so the throw can be traced to that
  // field.
  const struct {
    const char* what;
    ToneShape shape;
  } cases[] = {
      {"no pitch", {Waveform::Sine, 0, 440, 0.1, 0.5f}},
      {"at half the sample rate", {Waveform::Sine, 440, 24000, 0.1, 0.5f}},
      {"negative length", {Waveform::Sine, 440, 440, -0.1, 0.5f}},
      {"negative attack", {Waveform::Sine, 440, 440, 0.1, 0.5f, -0.01}},
      {"negative decay", {Waveform::Sine, 440, 440, 0.1, 0.5f, 0.0, -1.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(Synth::Tone(c.shape), std::invalid_argument);
  }
}

}  // namespace
