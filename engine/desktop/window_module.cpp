/*
 * Runs the window loop for a caller that must not receive exceptions, turning each failure into an
 * end kind with a message or a stored exception.
 */
#include "engine/desktop/window_module.h"

#include "engine/desktop/desktop_window.h"
#include "engine/desktop/font_atlas.h"
#include "engine/desktop/screenshot.h"
#include "engine/desktop/shader_program.h"

namespace {

using engine::desktop::WindowRunEnd;
using engine::desktop::WindowRunResult;

void Ended(WindowRunResult& result, WindowRunEnd end, const std::exception& error) {
  result.end = end;
  // Copied into the result, since the text of what() goes away with the exception.
  result.message = error.what();
}

}  // namespace

extern "C" void wingline_run_window(engine::Engine& engine, const engine::desktop::WindowLoopConfig& config,
                                    WindowRunResult& result) noexcept {
  try {
    // Assigned only when the loop returns, so after a failure frames keeps the value the caller
    // passed in.
    result.frames = engine::desktop::RunWindowLoop(engine, config);
    result.end = WindowRunEnd::Ran;
  } catch (const engine::desktop::ScreenshotError& e) {
    Ended(result, WindowRunEnd::ScreenshotFailed, e);
  } catch (const engine::desktop::WindowError& e) {
    Ended(result, WindowRunEnd::NoWindow, e);
  } catch (const engine::desktop::FontError& e) {
    Ended(result, WindowRunEnd::NotReady, e);
  } catch (const engine::desktop::ShaderError& e) {
    Ended(result, WindowRunEnd::NotReady, e);
  } catch (...) {
    result.end = WindowRunEnd::Threw;
    // Keeps the exception itself, whatever its type, so that the caller can rethrow it.
    result.error = std::current_exception();
  }
}
