/*
 * Runs the windowed loop behind an unmangled entry point and turns whatever the loop throws into a
 * WindowRunResult, so that the caller gets a kind of ending instead of an exception.
 */
#include "engine/desktop/window_module.h"

#include "engine/desktop/desktop_window.h"
#include "engine/desktop/font_atlas.h"
#include "engine/desktop/screenshot.h"
#include "engine/desktop/shader_program.h"

namespace engine::desktop {

namespace {

WindowRunResult Ended(WindowRunEnd end, const std::exception& error) {
  WindowRunResult result;
  result.end = end;
  result.message = error.what();
  return result;
}

}  // namespace

// error must hold an exception, as rethrowing a null pointer is undefined. The first matching
// handler wins, so a type derived from another one listed here has to stand before it.
WindowRunResult WindowRunResultOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ScreenshotError& e) {
    return Ended(WindowRunEnd::ScreenshotFailed, e);
  } catch (const NoDisplayError& e) {
    return Ended(WindowRunEnd::NoDisplay, e);
  } catch (const WindowError& e) {
    return Ended(WindowRunEnd::NoWindow, e);
  } catch (const FontError& e) {
    return Ended(WindowRunEnd::NotReady, e);
  } catch (const ShaderError& e) {
    return Ended(WindowRunEnd::NotReady, e);
  } catch (...) {
    // What arrives here need not be a std::exception, so message stays empty and the exception
    // itself is kept.
    WindowRunResult result;
    result.end = WindowRunEnd::Threw;
    result.error = std::current_exception();
    return result;
  }
}

}  // namespace engine::desktop

extern "C" void wingline_run_window(engine::Engine& engine, const engine::desktop::WindowLoopConfig& config,
                                    engine::desktop::WindowRunResult& result) noexcept {
  try {
    result.frames = engine::desktop::RunWindowLoop(engine, config);
    result.end = engine::desktop::WindowRunEnd::Ran;
  } catch (...) {
    result = engine::desktop::WindowRunResultOf(std::current_exception());
  }
}
