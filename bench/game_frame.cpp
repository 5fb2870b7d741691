// The real game scene: one frame mid-flight on the flight level and on a landing level,
// and a reload of the scene (the restart button's Scenes::Load(0) and the frame that
// carries it out). Each also counts the heap allocations the measured work makes, as
// allocations per iteration, through a counting global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// The replacements pair malloc with free; g++ cannot see that through the library's own
// inlined calls and warns of a mismatch that is not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int FLIGHT_FRAMES = 300;  // five seconds into the flight

// The engine on the game scene at a stored level, with one stroke drawn along the
// bottom of the pad (length in pixels of the 540 x 960 screen) and flown for a while.
class GameInFlight {
 public:
  GameInFlight(int level, float strokePixels) {
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "wingline-bench-game-prefs.sqlite";
    std::filesystem::remove(prefs);
    engine::EngineConfig config;
    config.prefsPath = prefs;
    m_engine = std::make_unique<engine::Engine>(config);
    m_engine->GetPrefs().SetInt("Level", level);
    m_engine->Boot();
    Frames(10);
    Pointer({20, 20}, true);
    Pointer({20 + strokePixels, 20}, true);
    Pointer({20 + strokePixels, 20}, false);
    Frames(FLIGHT_FRAMES);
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
  std::unique_ptr<engine::Engine> m_engine;
};

void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_GameFrameFlight(benchmark::State& state) {
  GameInFlight game(0, 384.5f);  // the climb over the rocks
  const long before = g_allocations.load();
  for (auto _ : state) game.Engine().Frame(FRAME_SECONDS);
  CountAllocations(state, before);
}

void BM_GameFrameLanding(benchmark::State& state) {
  GameInFlight game(1, 248.0f);  // the glide towards the beach strip
  const long before = g_allocations.load();
  for (auto _ : state) game.Engine().Frame(FRAME_SECONDS);
  CountAllocations(state, before);
}

void BM_GameReload(benchmark::State& state) {
  GameInFlight game(0, 384.5f);
  const long before = g_allocations.load();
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
