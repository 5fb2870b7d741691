#pragma once
// The game's window and its OpenGL 3.3 core context (SDL2). Works on a real display
// and with SDL_VIDEODRIVER=offscreen, which needs no display at all.
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/desktop/window_placement.h"

namespace engine::desktop {

// The window or its OpenGL context could not be made; the message says why.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The video system found no display to show a window on and was not asked for an
// invisible one (SDL_VIDEODRIVER=offscreen).
class NoDisplayError : public WindowError {
 public:
  using WindowError::WindowError;
};

class DesktopWindow {
 public:
  // Opens a window of width x height points, resizable unless asked otherwise. A
  // resizable window asked for high density draws at the display's own pixel density
  // (more pixels than points on such a display). In the browser the window is the
  // page's canvas: a resizable one fills the page at the device's pixel ratio and
  // follows it; a fixed one keeps exactly its pixels. Without a position the window
  // opens centred. Throws WindowError, NoDisplayError.
  DesktopWindow(const std::string& title, int width, int height, bool resizable = true, bool highDensity = true,
                std::optional<glm::ivec2> position = std::nullopt);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Window* Handle() const { return m_window; }
  SDL_GLContext Context() const { return m_context; }
  // The size in pixels of what is drawn (may differ from the window's size in points).
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  // The window's place on the desktop and its size, in points.
  WindowPlacement Placement() const;
  // The bounds of every display, in points; starts the video system (Throws
  // WindowError, NoDisplayError).
  static std::vector<WindowPlacement> DisplayBounds();
  // Full screen at the desktop's resolution, or back to the window as it was.
  bool FullScreen() const;
  void SetFullScreen(bool fullScreen);

  // Asks for swaps synchronised to the display when its refresh rate is the target
  // frame rate; returns whether that is in effect.
  bool SyncToDisplay(int framesPerSecond);
  void Present() const;

  std::string VideoDriver() const;
  std::string GlRenderer() const;
  std::string GlVersion() const;

 private:
  SDL_Window* m_window = nullptr;
  SDL_GLContext m_context = nullptr;
  int m_syncedRate = 0;
  bool m_synced = false;
  bool m_offscreen = false;
};

}  // namespace engine::desktop
