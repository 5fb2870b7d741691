#pragma once
// The windowed frame loop: opens the game's window, and per frame reads the mouse or
// touch screen and the window's focus into the engine's device, runs Engine::Frame,
// draws the world, the UI and the tools (F1 or a three-finger tap: debug options; F3:
// frame times; M: mute; F11 or Alt+Enter: full screen; Space or Enter: the submit key
// for the game), plays the mixed sound,
// presents and waits for the next frame at the game's target frame rate. Closing the
// window or Escape ends it.
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace engine::desktop {

struct WindowLoopConfig {
  std::string title = "Wingline";
  int width = DEFAULT_SCREEN_WIDTH;
  int height = DEFAULT_SCREEN_HEIGHT;
  // Stop after this many frames.
  std::optional<long> frames;
  // Written from the last frame when the loop stops after its frames.
  std::optional<std::filesystem::path> screenshot;
  // Every frame advances exactly 1/60 s, as a headless run does, so that scripted runs
  // repeat; otherwise frames take the time that really passed.
  bool fixedFrameTime = false;
  // False while something else (a replay) drives the pointer and the window's focus.
  bool pointerFromDevices = true;
  // The window keeps width x height: a replay's pointer is in pixels of its screen.
  bool fixedSize = false;
  // After the devices were read and before each Engine::Frame.
  std::function<void(Engine&)> beforeFrame;
  // The font of the UI texts.
  std::filesystem::path fontFile;
  // Opens the window where the preferences store says it was and as large, when that
  // fits the displays (window_placement.h), and keeps its place and size there when
  // the loop ends (not while it is full screen).
  bool keepPlacement = false;
};

// How a window loop ended. The backend's own error types stay inside the backend; the
// game sees their kind and message.
enum class WindowRunEnd {
  Ran,               // the loop ran its frames, or the window was closed
  ScreenshotFailed,  // the screenshot could not be written
  NoDisplay,         // there is no display to show a window on
  NoWindow,          // no window or OpenGL context could be made
  NotReady,          // the window opened, but its font or its shaders could not be made ready
  Threw,             // the game's own code threw during a frame; error holds what it threw
};

struct WindowRunResult {
  WindowRunEnd end = WindowRunEnd::Ran;
  long frames = 0;
  std::string message;
  std::exception_ptr error;
};

// What an exception thrown by the loop means for the game: the backend's errors by
// kind and message, anything else as Threw with the exception kept.
WindowRunResult WindowRunResultOf(std::exception_ptr error);

// Returns the number of frames run. Throws WindowError, FontError or ShaderError when
// the window cannot be made ready, ScreenshotError when the screenshot cannot be written.
long RunWindowLoop(Engine& engine, const WindowLoopConfig& config);

#ifdef __EMSCRIPTEN__
// The browser owns the frame loop: opens the window and returns at once; from then on
// each display refresh runs a frame (a fixed-time run, as many as fit in a few
// milliseconds). ended is called once, when the loop stopped or could not start, and
// must not throw. The window stays open after the end, showing the last frame, so the
// engine must outlive the page's loop.
void StartWindowLoop(Engine& engine, const WindowLoopConfig& config, std::function<void(WindowRunResult)> ended);
#endif

}  // namespace engine::desktop
