// The windowed frame of the game scene mid-flight on the flight level, counted in GL
// calls: a counting function is put in front of each of epoxy's entry points the
// desktop backend calls, and the benchmark reports, per frame of a window of frames
// in the air, the GL calls made, the uniform look-ups by name among them and the
// buffer uploads. It draws with SDL's offscreen driver unless a display is chosen.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/desktop/gl.h"
#include "engine/desktop/window_loop.h"
#include "game/flow/progress_keys.h"

namespace {

constexpr long STROKE_FRAME = 10;
constexpr long WINDOW_START = 300;  // the climb over the rocks, as the headless frame benchmark
constexpr long WINDOW_FRAMES = 200;
constexpr float STROKE_PIXELS = 384.5f;

struct GlCounts {
  std::uint64_t calls = 0;
  std::uint64_t uniformLookups = 0;
  std::uint64_t bufferUploads = 0;
};
GlCounts g_counts;

// The counting function in front of one of epoxy's entry points. Epoxy resolves an
// entry point on its first call, and writes the driver's function over it only while
// the entry point still holds its own resolving function: so the counting function
// hands the entry point back for the call and puts itself in front again after it.
template <auto* Slot, class Function = std::remove_pointer_t<std::remove_reference_t<decltype(*Slot)>>>
struct Counted;

template <auto* Slot, class Result, class... Arguments>
struct Counted<Slot, Result(Arguments...)> {
  static inline Result (*next)(Arguments...) = nullptr;
  static inline std::uint64_t* extra = nullptr;

  static Result Call(Arguments... arguments) {
    ++g_counts.calls;
    if (extra) ++*extra;
    Result (*const target)(Arguments...) = next;
    *Slot = target;
    if constexpr (std::is_void_v<Result>) {
      target(arguments...);
      StayInFront();
    } else {
      Result result = target(arguments...);
      StayInFront();
      return result;
    }
  }
  static void StayInFront() {
    if (*Slot == &Call) return;
    next = *Slot;
    *Slot = &Call;
  }
  static void Install(std::uint64_t* alsoCount = nullptr) {
    extra = alsoCount;
    StayInFront();
  }
};

void CountGlCalls() {
#define WINGLINE_COUNT(name) (Counted<&epoxy_##name>::Install())
  WINGLINE_COUNT(glActiveTexture);
  WINGLINE_COUNT(glAttachShader);
  WINGLINE_COUNT(glBindBuffer);
  WINGLINE_COUNT(glBindTexture);
  WINGLINE_COUNT(glBindVertexArray);
  WINGLINE_COUNT(glBlendFuncSeparate);
  WINGLINE_COUNT(glClear);
  WINGLINE_COUNT(glClearColor);
  WINGLINE_COUNT(glClearStencil);
  WINGLINE_COUNT(glCompileShader);
  WINGLINE_COUNT(glCreateProgram);
  WINGLINE_COUNT(glCreateShader);
  WINGLINE_COUNT(glCullFace);
  WINGLINE_COUNT(glDeleteBuffers);
  WINGLINE_COUNT(glDeleteProgram);
  WINGLINE_COUNT(glDeleteShader);
  WINGLINE_COUNT(glDeleteTextures);
  WINGLINE_COUNT(glDeleteVertexArrays);
  WINGLINE_COUNT(glDepthFunc);
  WINGLINE_COUNT(glDepthMask);
  WINGLINE_COUNT(glDisable);
  WINGLINE_COUNT(glDrawArrays);
  WINGLINE_COUNT(glDrawElements);
  WINGLINE_COUNT(glEnable);
  WINGLINE_COUNT(glEnableVertexAttribArray);
  WINGLINE_COUNT(glFinish);
  WINGLINE_COUNT(glFrontFace);
  WINGLINE_COUNT(glGenBuffers);
  WINGLINE_COUNT(glGenTextures);
  WINGLINE_COUNT(glGenVertexArrays);
  WINGLINE_COUNT(glGenerateMipmap);
  WINGLINE_COUNT(glGetActiveUniform);
  WINGLINE_COUNT(glGetProgramInfoLog);
  WINGLINE_COUNT(glGetProgramiv);
  WINGLINE_COUNT(glGetShaderInfoLog);
  WINGLINE_COUNT(glGetShaderiv);
  WINGLINE_COUNT(glGetString);
  WINGLINE_COUNT(glLinkProgram);
  WINGLINE_COUNT(glPixelStorei);
  WINGLINE_COUNT(glReadBuffer);
  WINGLINE_COUNT(glReadPixels);
  WINGLINE_COUNT(glScissor);
  WINGLINE_COUNT(glShaderSource);
  WINGLINE_COUNT(glStencilFunc);
  WINGLINE_COUNT(glStencilOp);
  WINGLINE_COUNT(glTexImage2D);
  WINGLINE_COUNT(glTexParameteri);
  WINGLINE_COUNT(glUniform1f);
  WINGLINE_COUNT(glUniform1i);
  WINGLINE_COUNT(glUniform2fv);
  WINGLINE_COUNT(glUniform3fv);
  WINGLINE_COUNT(glUniform4fv);
  WINGLINE_COUNT(glUniformMatrix3fv);
  WINGLINE_COUNT(glUniformMatrix4fv);
  WINGLINE_COUNT(glUseProgram);
  WINGLINE_COUNT(glVertexAttribPointer);
  WINGLINE_COUNT(glViewport);
#undef WINGLINE_COUNT
  Counted<&epoxy_glGetUniformLocation>::Install(&g_counts.uniformLookups);
  Counted<&epoxy_glBufferData>::Install(&g_counts.bufferUploads);
}

void BM_GlCallsPerFlightFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  CountGlCalls();
  GlCounts before;
  GlCounts after;
  for (auto _ : state) {
    // Named after the process: benchmarks of other checkouts may run at the same time.
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("wingline-bench-gl-prefs-" + std::to_string(getpid()) + ".sqlite");
    std::filesystem::remove(prefs);
    {
      engine::EngineConfig config;
      config.prefsPath = prefs;
      engine::Engine engine(config);
      engine.GetPrefs().SetInt(LEVEL_KEY, 0);
      engine.Boot();
      engine::desktop::WindowLoopConfig window;
      window.width = engine.device.width;
      window.height = engine.device.height;
      window.frames = WINDOW_START + WINDOW_FRAMES;
      window.fixedFrameTime = true;
      window.pointerFromDevices = false;
      window.fixedSize = true;
      window.beforeFrame = [&](engine::Engine& e) {
        const long frame = e.clock.frameCount;
        if (frame == STROKE_FRAME) e.device.SetPointer({20, 20}, true);
        if (frame == STROKE_FRAME + 1) e.device.SetPointer({20 + STROKE_PIXELS, 20}, true);
        if (frame == STROKE_FRAME + 2) e.device.SetPointer({20 + STROKE_PIXELS, 20}, false);
        if (frame == WINDOW_START) before = g_counts;
      };
      engine::desktop::RunWindowLoop(engine, window);
      after = g_counts;
    }
    std::filesystem::remove(prefs);
  }
  const auto perFrame = [](std::uint64_t count) {
    return static_cast<double>(count) / static_cast<double>(WINDOW_FRAMES);
  };
  state.counters["calls"] = perFrame(after.calls - before.calls);
  state.counters["uniformLookups"] = perFrame(after.uniformLookups - before.uniformLookups);
  state.counters["bufferUploads"] = perFrame(after.bufferUploads - before.bufferUploads);
}
BENCHMARK(BM_GlCallsPerFlightFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
