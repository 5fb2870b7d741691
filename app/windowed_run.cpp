#include "app/windowed_run.h"

#include <iostream>

#include "app/exit_status.h"

#if defined(WINGLINE_HAS_DESKTOP) || defined(__EMSCRIPTEN__)
#include "engine/desktop/window_loop.h"
#endif
#ifdef WINGLINE_HAS_DESKTOP
#include "app/window_module_loader.h"
#endif
#ifdef __EMSCRIPTEN__
#include "app/entry_point.h"
#endif

namespace app {

namespace {

constexpr int EXIT_NO_WINDOW = EXIT_UNEXPECTED;

int Fail(const std::string& message, int status) {
  std::cerr << "wingline: " << message << "\n";
  return status;
}

}  // namespace

#if defined(WINGLINE_HAS_DESKTOP) || defined(__EMSCRIPTEN__)

namespace {

using engine::desktop::WindowRunEnd;

engine::desktop::WindowLoopConfig LoopConfig(const engine::Engine& engine, RunSession& session) {
  const Options& options = session.options;
  engine::desktop::WindowLoopConfig config;
  config.width = engine.device.width;
  config.height = engine.device.height;
  config.frames = session.frames;
  config.screenshot = options.screenshot;
  // Scripted and recorded runs advance like headless ones, so that a replay repeats
  // the recorded run frame for frame.
  config.fixedFrameTime = options.replay || options.record || options.screenshot;
  config.pointerFromDevices = !session.replay;
#ifdef __EMSCRIPTEN__
  // On the desktop a replay's window is left resizable as before; the page's canvas
  // would otherwise take the page's size at once.
  config.fixedSize = session.replay.has_value();
#else
  // The player's own window keeps its place and size; a run given its screen, or one
  // that replays or takes a screenshot, opens as asked.
  config.keepPlacement = !options.screen && !session.replay && !options.screenshot;
#endif
  config.beforeFrame = [&session](engine::Engine& e) { session.BeforeFrame(e); };
  return config;
}

// The exit status of a loop that ended so; rethrows what the game threw.
int StatusOf(const engine::desktop::WindowRunResult& result, RunSession& session) {
  switch (result.end) {
    case WindowRunEnd::Ran:
      break;
    case WindowRunEnd::Threw:
      std::rethrow_exception(result.error);
    case WindowRunEnd::ScreenshotFailed:
      return Fail(result.message, EXIT_BAD_INPUT);
    case WindowRunEnd::NoDisplay:
      return Fail(result.message + "; run with --headless --frames N (or set SDL_VIDEODRIVER=offscreen)",
                  EXIT_BAD_INPUT);
    case WindowRunEnd::NoWindow:
      return Fail(result.message + " (without a display, set SDL_VIDEODRIVER=offscreen or run with --headless)",
                  EXIT_NO_WINDOW);
    case WindowRunEnd::NotReady:
      return Fail(result.message, EXIT_NO_WINDOW);
  }
  session.framesRun = result.frames;
  const Options& options = session.options;
  if (options.screenshot && session.framesRun < *options.frames)
    return Fail("the window closed after " + std::to_string(session.framesRun) + " of " +
                    std::to_string(*options.frames) + " frames; no screenshot was written",
                EXIT_NO_WINDOW);
  return 0;
}

}  // namespace

#endif

#if defined(WINGLINE_HAS_DESKTOP)

int RunWindowed(engine::Engine& engine, RunSession& session) {
  engine::desktop::WindowModuleEntry runWindow = nullptr;
  try {
    runWindow = OpenWindowModule(WindowModuleFile());
  } catch (const WindowModuleError& e) {
    return Fail(std::string(e.what()) + " (wingline --headless --frames N runs without it)", EXIT_NO_WINDOW);
  }
  const engine::desktop::WindowLoopConfig config = LoopConfig(engine, session);
  engine::desktop::WindowRunResult result;
  runWindow(engine, config, result);
  return StatusOf(result, session);
}

#elif defined(__EMSCRIPTEN__)

// The page cannot block in a loop of its own: it starts one (StartWindowed).
int RunWindowed(engine::Engine&, RunSession&) {
  return Fail("in the browser the window runs in the page's frame loop", EXIT_NO_WINDOW);
}

void StartWindowed(engine::Engine& engine, RunSession& session, std::function<void(int status)> ended) {
  engine::desktop::StartWindowLoop(engine, LoopConfig(engine, session),
                                   [&session, ended = std::move(ended)](engine::desktop::WindowRunResult result) {
                                     int status = 0;
                                     try {
                                       status = StatusOf(result, session);
                                     } catch (...) {
                                       status = ReportFailure(std::current_exception());
                                     }
                                     ended(status);
                                   });
}

#else

int RunWindowed(engine::Engine&, RunSession&) {
  return Fail("this build has no desktop backend; run with --headless --frames N", EXIT_BAD_INPUT);
}

#endif

}  // namespace app
