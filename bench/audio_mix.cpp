// Mixing one frame of sound (1/60 s): the engine hum alone and with as many one-shot
// sounds as the mixer holds at once (the argument is the number of sounds playing);
// and building each of the game's sounds, which happens the first time it plays.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"
#include "game/flow/game_sounds.h"

namespace {

void BM_MixFrame(benchmark::State& state) {
  const auto sound = std::make_shared<const engine::Sound>(
      engine::Synth::Tone({engine::Waveform::Noise, 3000, 300, 10.0, 0.2f, 0.01, 0.0, 9}));
  std::vector<std::int16_t> frame(engine::Sound::SAMPLES_PER_FRAME);
  engine::Mixer mixer;
  mixer.SetLoop("engine", 110.0f, 0.2f);
  for (auto _ : state) {
    // Sounds that ended are started again: a push onto the mixer's list, next to nothing.
    while (mixer.PlayingCount() < static_cast<std::size_t>(state.range(0))) mixer.Play(sound, 0.5f);
    mixer.Render(frame);
    benchmark::DoNotOptimize(frame.data());
  }
}

BENCHMARK(BM_MixFrame)
    ->Arg(0)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BuildGameSound(benchmark::State& state, const char* name) {
  for (auto _ : state) {
    engine::SoundBank bank;
    benchmark::DoNotOptimize(bank.Get(name));
  }
}

BENCHMARK_CAPTURE(BM_BuildGameSound, click, GameSounds::CLICK)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGameSound, crash, GameSounds::CRASH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGameSound, splash, GameSounds::SPLASH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildGameSound, win, GameSounds::WIN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
