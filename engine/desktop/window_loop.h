#pragma once
// The windowed frame loop: opens the game's window, and per frame reads the mouse or
// touch screen into the engine's device, runs Engine::Frame, draws the world, the UI
// and the tools (F1 or a three-finger tap: debug options; F3: frame times; M: mute),
// plays the mixed sound, presents and waits for the next frame at the game's target
// frame rate. Closing the window or Escape ends it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace engine::desktop {

struct WindowLoopConfig {
  std::string title = "Wingline";
  int width = 540;
  int height = 960;
  // Stop after this many frames.
  std::optional<long> frames;
  // Written from the last frame when the loop stops after its frames.
  std::optional<std::filesystem::path> screenshot;
  // Every frame advances exactly 1/60 s, as a headless run does, so that scripted runs
  // repeat; otherwise frames take the time that really passed.
  bool fixedFrameTime = false;
  // False while something else (a replay) drives the pointer.
  bool pointerFromDevices = true;
  // After the devices were read and before each Engine::Frame.
  std::function<void(Engine&)> beforeFrame;
  // The font of the UI texts.
  std::filesystem::path fontFile;
};

// Returns the number of frames run. Throws WindowError, FontError or ShaderError when
// the window cannot be made ready, ScreenshotError when the screenshot cannot be written.
long RunWindowLoop(Engine& engine, const WindowLoopConfig& config);

}  // namespace engine::desktop
