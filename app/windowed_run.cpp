#include "app/windowed_run.h"

#include <iostream>

#ifdef WINGLINE_HAS_DESKTOP
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/font_atlas.h"
#include "engine/desktop/screenshot.h"
#include "engine/desktop/shader_program.h"
#include "engine/desktop/window_loop.h"
#endif

namespace app {

#ifdef WINGLINE_HAS_DESKTOP

namespace {

constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_NO_WINDOW = 1;

int Fail(const std::string& message, int status) {
  std::cerr << "wingline: " << message << "\n";
  return status;
}

}  // namespace

int RunWindowed(engine::Engine& engine, RunSession& session) {
  const Options& options = session.options;
  engine::desktop::WindowLoopConfig config;
  config.width = engine.device.width;
  config.height = engine.device.height;
  config.frames = options.frames;
  config.screenshot = options.screenshot;
  // Scripted and recorded runs advance like headless ones, so that a replay repeats
  // the recorded run frame for frame.
  config.fixedFrameTime = options.replay || options.record || options.screenshot;
  config.pointerFromDevices = !session.replay;
  config.beforeFrame = [&session](engine::Engine& e) { session.BeforeFrame(e); };
  try {
    session.framesRun = engine::desktop::RunWindowLoop(engine, config);
  } catch (const engine::desktop::ScreenshotError& e) {
    return Fail(e.what(), EXIT_BAD_INPUT);
  } catch (const engine::desktop::WindowError& e) {
    return Fail(std::string(e.what()) + " (without a display, set SDL_VIDEODRIVER=offscreen or run with --headless)",
                EXIT_NO_WINDOW);
  } catch (const engine::desktop::FontError& e) {
    return Fail(e.what(), EXIT_NO_WINDOW);
  } catch (const engine::desktop::ShaderError& e) {
    return Fail(e.what(), EXIT_NO_WINDOW);
  }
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
