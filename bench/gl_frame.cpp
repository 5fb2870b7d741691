// The windowed frames of the game scene counted in GL calls by the tests' counter
// (tests/support/gl_call_counter.h): the benchmarks report per frame the GL calls made,
// the uploads among them (buffer data and texture images), the draw calls and their
// triangles.
//
// BM_GlCallsPerFlightFrame runs the window loop on the flight level along its winning
// replay and counts a window of frames in the air, then a window of frames with the
// game paused, where nothing on screen moves. BM_GlPerLevel draws every level of the
// game along its replay around the moments the level render test checks (frames 100,
// 400 and 900), each level's figures as counters named after it. Both draw with SDL's
// offscreen driver unless a display is chosen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "app/replay_player.h"
#include "bench/support/booted_game.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/font_atlas.h"
#include "engine/desktop/frame_renderer.h"
#include "engine/desktop/gl.h"
#include "engine/desktop/window_loop.h"
#include "tests/support/gl_call_counter.h"

namespace {

constexpr const char* FLIGHT_LEVEL = "Flight";
constexpr long FLIGHT_START = 300;  // the climb over the rocks, as the headless frame benchmark
constexpr long FLIGHT_FRAMES = 200;
constexpr long PAUSE_FRAME = FLIGHT_START + FLIGHT_FRAMES + 10;
constexpr long PAUSED_START = PAUSE_FRAME + 10;  // the pause panel has come in
constexpr long PAUSED_FRAMES = 30;
// Per level: frames drawn before each counted stretch, so that its first frame uploads
// only what changed since the frame before; then the counted stretch.
constexpr std::array<long, 3> LEVEL_MOMENTS{100, 400, 900};
constexpr long WARM_FRAMES = 5;
constexpr long COUNTED_FRAMES = 20;
// A level without a replay flies one stroke along the bottom of the pad.
constexpr long STROKE_FRAME = 10;
constexpr float STROKE_PIXELS = 384.5f;

using testing_support::GlCallsSoFar;
using testing_support::GlCounts;

// A level of the game and the replay that flies it.
struct Level {
  int index = 0;
  std::string name;
  app::Replay replay;
  bool replayed = false;  // the level's winning replay, not the one stroke
};

// Every level the game lists, in its order, each with its winning replay where there is
// one. Throws app::ReplayError for a replay that cannot be read or is made for another
// screen than the window's.
std::vector<Level> GameLevels() {
  std::vector<Level> levels;
  const std::vector<std::string>& names = bench_support::LevelNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    Level level;
    level.index = static_cast<int>(i);
    level.name = names[i];
    std::array<char, 16> number{};
    std::snprintf(number.data(), number.size(), "%02d", level.index);
    const std::filesystem::path file = std::filesystem::path(WINGLINE_LEVEL_REPLAYS_DIR) /
                                       ("level" + std::string(number.data()) + "-" + level.name + ".json");
    if (std::filesystem::exists(file)) {
      level.replay = app::ReadReplayFile(file);
      level.replayed = true;
      if (level.replay.screenWidth != engine::DEFAULT_SCREEN_WIDTH ||
          level.replay.screenHeight != engine::DEFAULT_SCREEN_HEIGHT)
        throw app::ReplayError(file.string() + ": made for another screen than the benchmark's window");
    } else {
      level.replay.pointer = {{STROKE_FRAME, 20, 20, true},
                              {STROKE_FRAME + 1, 20 + STROKE_PIXELS, 20, true},
                              {STROKE_FRAME + 2, 20 + STROKE_PIXELS, 20, false}};
    }
    levels.push_back(std::move(level));
  }
  return levels;
}

// The game's levels, or none after the benchmark was told why.
std::vector<Level> GameLevels(benchmark::State& state) {
  try {
    return GameLevels();
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return {};
  }
}

double PerFrame(std::uint64_t count, long frames) { return static_cast<double>(count) / static_cast<double>(frames); }

void BM_GlCallsPerFlightFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  testing_support::CountGlCalls();
  const std::vector<Level> levels = GameLevels(state);
  if (levels.empty()) return;
  const auto flight =
      std::find_if(levels.begin(), levels.end(), [](const Level& level) { return level.name == FLIGHT_LEVEL; });
  if (flight == levels.end()) {
    state.SkipWithError("the game lists no level named Flight");
    return;
  }
  GlCounts flying, paused;
  for (auto _ : state) {
    bench_support::BootedGame game(flight->index);
    engine::Engine& engine = game.Engine();
    app::ReplayPlayer player(flight->replay);
    GlCounts at;
    engine::desktop::WindowLoopConfig window;
    window.width = engine.device.width;
    window.height = engine.device.height;
    window.frames = PAUSED_START + PAUSED_FRAMES;
    window.fixedFrameTime = true;
    window.pointerFromDevices = false;
    window.fixedSize = true;
    window.beforeFrame = [&](engine::Engine& e) {
      const long frame = e.clock.frameCount;
      player.Feed(frame, e.device);
      if (frame == PAUSE_FRAME) e.device.PressBack();
      if (frame == FLIGHT_START || frame == PAUSED_START) at = GlCallsSoFar();
      if (frame == FLIGHT_START + FLIGHT_FRAMES) flying = GlCallsSoFar() - at;
    };
    engine::desktop::RunWindowLoop(engine, window);
    paused = GlCallsSoFar() - at;
  }
  state.counters["calls"] = PerFrame(flying.calls, FLIGHT_FRAMES);
  state.counters["uniformLookups"] = PerFrame(flying.uniformLookups, FLIGHT_FRAMES);
  state.counters["uploads"] = PerFrame(flying.uploads, FLIGHT_FRAMES);
  state.counters["drawCalls"] = PerFrame(flying.drawCalls, FLIGHT_FRAMES);
  state.counters["triangles"] = PerFrame(flying.triangles, FLIGHT_FRAMES);
  state.counters["pausedCalls"] = PerFrame(paused.calls, PAUSED_FRAMES);
  state.counters["pausedUploads"] = PerFrame(paused.uploads, PAUSED_FRAMES);
}
BENCHMARK(BM_GlCallsPerFlightFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The means per counted frame of one level, and the most of one frame.
struct LevelFigures {
  GlCounts total;
  GlCounts most;
  long frames = 0;

  void Add(const GlCounts& frame) {
    total.calls += frame.calls;
    total.uploads += frame.uploads;
    total.drawCalls += frame.drawCalls;
    total.triangles += frame.triangles;
    most.calls = std::max(most.calls, frame.calls);
    most.drawCalls = std::max(most.drawCalls, frame.drawCalls);
    most.triangles = std::max(most.triangles, frame.triangles);
    ++frames;
  }
};

LevelFigures DrawLevel(const Level& level, engine::desktop::DesktopWindow& window) {
  bench_support::BootedGame game(level.index);
  engine::Engine& engine = game.Engine();
  app::ReplayPlayer player(level.replay);
  // Made after the engine: the renderer draws the current one.
  engine::desktop::FrameRenderer renderer(engine::desktop::FontCache::DefaultFile(), engine.Config().assetsDir);
  LevelFigures figures;
  for (long frame = 0; frame < LEVEL_MOMENTS.back() + COUNTED_FRAMES; ++frame) {
    player.Feed(frame, engine.device);
    engine.Frame(engine::Time::kSteadyFrameSeconds);
    const auto* const moment = std::find_if(LEVEL_MOMENTS.begin(), LEVEL_MOMENTS.end(), [&](long m) {
      return frame >= m - WARM_FRAMES && frame < m + COUNTED_FRAMES;
    });
    if (moment == LEVEL_MOMENTS.end()) continue;
    const GlCounts before = GlCallsSoFar();
    renderer.Render(window.DrawableSize());
    window.Present();
    if (frame >= *moment) figures.Add(GlCallsSoFar() - before);
  }
  return figures;
}

void BM_GlPerLevel(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  testing_support::CountGlCalls();
  const std::vector<Level> levels = GameLevels(state);
  if (levels.empty()) return;
  std::vector<LevelFigures> figures(levels.size());
  for (auto _ : state) {
    engine::desktop::DesktopWindow window("bench gl per level", engine::DEFAULT_SCREEN_WIDTH,
                                          engine::DEFAULT_SCREEN_HEIGHT, false, false);
    for (std::size_t i = 0; i < levels.size(); ++i) figures[i] = DrawLevel(levels[i], window);
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string name = levels[i].name;
    const LevelFigures& f = figures[i];
    state.counters[name + ".calls"] = PerFrame(f.total.calls, f.frames);
    state.counters[name + ".callsMost"] = static_cast<double>(f.most.calls);
    state.counters[name + ".uploads"] = PerFrame(f.total.uploads, f.frames);
    state.counters[name + ".drawCalls"] = PerFrame(f.total.drawCalls, f.frames);
    state.counters[name + ".drawCallsMost"] = static_cast<double>(f.most.drawCalls);
    state.counters[name + ".triangles"] = PerFrame(f.total.triangles, f.frames);
    state.counters[name + ".trianglesMost"] = static_cast<double>(f.most.triangles);
    state.counters[name + ".replayed"] = levels[i].replayed ? 1.0 : 0.0;
    state.counters[name + ".index"] = static_cast<double>(levels[i].index);
  }
}
BENCHMARK(BM_GlPerLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
