/*
 * Runs the game in a window through a module loaded at run time, or refuses with status 2 in a
 * build without the desktop backend. RunWindowed opens the module, hands it a config drawn from
 * the engine and session, and maps how the loop ended to an exit status. The module reaches the
 * session during the loop through the config's beforeFrame callback.
 */
#include "app/windowed_run.h"

#include <iostream>

#ifdef WINGLINE_HAS_DESKTOP
#include "app/window_module_loader.h"
#endif

namespace app {

#ifdef WINGLINE_HAS_DESKTOP

namespace {

using engine::desktop::WindowRunEnd;

constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_NO_WINDOW = 1;

int Fail(const std::string& message, int status) {
  std::cerr << "wingline: " << message << "\n";
  return status;
}

engine::desktop::WindowLoopConfig LoopConfig(const engine::Engine& engine, RunSession& session) {
  const Options& options = session.options;
  engine::desktop::WindowLoopConfig config;
  config.width = engine.device.width;
  config.height = engine.device.height;
  config.frames = options.frames;
  config.screenshot = options.screenshot;
  // Scripted and recorded runs advance like headless ones, so that a replay repeats
  // the recorded run frame for frame.
  config.fixedFrameTime = options.replay || options.record || options.screenshot;
  // With a replay, the pointer comes from its entries instead of the mouse or touch screen.
  config.pointerFromDevices = !session.replay;
  // Holds session by reference, so the session must outlive the config and the loop using it.
  config.beforeFrame = [&session](engine::Engine& e) { session.BeforeFrame(e); };
  return config;
}

}  // namespace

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
  switch (result.end) {
    case WindowRunEnd::Ran:
      break;
    case WindowRunEnd::Threw:
      // The exception comes back inside result and continues from here to RunWindowed's caller.
      std::rethrow_exception(result.error);
    case WindowRunEnd::ScreenshotFailed:
      return Fail(result.message, EXIT_BAD_INPUT);
    case WindowRunEnd::NoWindow:
      return Fail(result.message + " (without a display, set SDL_VIDEODRIVER=offscreen or run with --headless)",
                  EXIT_NO_WINDOW);
    case WindowRunEnd::NotReady:
      return Fail(result.message, EXIT_NO_WINDOW);
  }
  // Reached only after Ran; the other endings leave framesRun untouched.
  session.framesRun = result.frames;
  const Options& options = session.options;
  // A screenshot needs options.frames to be set, as it is dereferenced here. Closing the window
  // after 45 of 120 frames gives status 1.
  if (options.screenshot && session.framesRun < *options.frames)
    return Fail("the window closed after " + std::to_string(session.framesRun) + " of " +
                    std::to_string(*options.frames) + " frames; no screenshot was written",
                EXIT_NO_WINDOW);
  return 0;
}

#else

int RunWindowed(engine::Engine&, RunSession&) {
  std::cerr << "wingline: this build has no desktop backend; run with --headless --frames N\n";
  return 2;
}

#endif

}  // namespace app
