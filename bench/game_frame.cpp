// The real game scene: one frame mid-flight on the flight level and on a landing level,
// and a reload of the scene (the restart button's Scenes::Load(0) and the frame that
// carries it out). Each also counts the heap allocations the measured work makes, as
// allocations per iteration, through the counting operator new it links.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int FLIGHT_FRAMES = 300;  // five seconds into the flight

// The engine on the game scene at a stored level, with one stroke drawn along the
// bottom of the pad (length in pixels of the 540 x 960 screen) and flown for a while.
class GameInFlight {
 public:
  GameInFlight(int level, float strokePixels) {
    std::filesystem::remove(m_prefs);
    engine::EngineConfig config;
    config.prefsPath = m_prefs;
    m_engine = std::make_unique<engine::Engine>(config);
    m_engine->GetPrefs().SetInt("Level", level);
    m_engine->Boot();
    Frames(10);
    Pointer({20, 20}, true);
    Pointer({20 + strokePixels, 20}, true);
    Pointer({20 + strokePixels, 20}, false);
    Frames(FLIGHT_FRAMES);
  }
  ~GameInFlight() {
    m_engine.reset();
    std::filesystem::remove(m_prefs);
  }
  engine::Engine& Engine() { return *m_engine; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) m_engine->Frame(FRAME_SECONDS);
  }

 private:
  void Pointer(glm::vec2 at, bool held) {
    m_engine->device.SetPointer(at, held);
    m_engine->Frame(FRAME_SECONDS);
  }
  // Named after the process: benchmarks of other checkouts may run at the same time.
  const std::filesystem::path m_prefs =
      std::filesystem::temp_directory_path() / ("wingline-bench-game-prefs-" + std::to_string(getpid()) + ".sqlite");
  std::unique_ptr<engine::Engine> m_engine;
};

void CountAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(testing_support::AllocationsSoFar() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_GameFrameFlight(benchmark::State& state) {
  GameInFlight game(0, 384.5f);  // the climb over the rocks
  const std::uint64_t before = testing_support::AllocationsSoFar();
  for (auto _ : state) game.Engine().Frame(FRAME_SECONDS);
  CountAllocations(state, before);
}

void BM_GameFrameLanding(benchmark::State& state) {
  GameInFlight game(1, 248.0f);  // the glide towards the beach strip
  const std::uint64_t before = testing_support::AllocationsSoFar();
  for (auto _ : state) game.Engine().Frame(FRAME_SECONDS);
  CountAllocations(state, before);
}

void BM_GameReload(benchmark::State& state) {
  GameInFlight game(0, 384.5f);
  const std::uint64_t before = testing_support::AllocationsSoFar();
  for (auto _ : state) {
    engine::Scenes::Load(0);
    game.Engine().Frame(FRAME_SECONDS);
  }
  CountAllocations(state, before);
}

}  // namespace

BENCHMARK(BM_GameFrameFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameLanding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameReload)->Unit(benchmark::kMillisecond);
