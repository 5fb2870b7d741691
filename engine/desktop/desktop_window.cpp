#include "engine/desktop/desktop_window.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/desktop/gl.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine::desktop {

namespace {

std::string SdlFailure(const std::string& what) { return what + ": " + SDL_GetError(); }

const char* GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "unknown";
}

// The video system starts with the first window and stays up until the process ends,
// so that later windows find it ready; SDL then shuts down with everything it started
// (on X11 that includes its message-bus connection).
void StartVideo() {
  static const bool started = [] {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    std::atexit(SDL_Quit);
    return true;
  }();
  if (!started) throw WindowError(SdlFailure("the video system cannot start"));
  // Without a display SDL settles on a driver that draws to nowhere: a window nobody
  // sees would play until killed. Such a driver is only taken when it was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (invisible && !(asked && *asked))
    throw NoDisplayError("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
}

#ifdef __EMSCRIPTEN__
// The browser's WebGL has no driver module to keep.
void KeepDriverLoaded() {}
#else
int CollectDriver(dl_phdr_info* info, std::size_t, void* names) {
  const std::string name = info->dlpi_name ? info->dlpi_name : "";
  if (name.find("/dri/") != std::string::npos) static_cast<std::vector<std::string>*>(names)->push_back(name);
  return 0;
}

// The system's OpenGL library unloads its driver when the process exits; what the
// driver still holds in its globals would then look leaked to a leak checker, which
// runs after that. The driver's module stays for the process's life instead.
void KeepDriverLoaded() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(CollectDriver, &drivers);
  for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

// OpenGL 3.3 core natively; OpenGL ES 3.0 (WebGL 2) in the browser.
void AskForContext() {
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  // The canvas's own antialiasing: the browser multisamples it (frame_renderer.cpp).
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
}

}  // namespace

std::vector<WindowPlacement> DesktopWindow::DisplayBounds() {
  StartVideo();
  std::vector<WindowPlacement> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) == 0) displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
  }
  return displays;
}

DesktopWindow::DesktopWindow(const std::string& title, int width, int height, bool resizable, bool highDensity,
                             std::optional<glm::ivec2> position) {
  StartVideo();
  AskForContext();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (resizable && highDensity) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  const int x = position ? position->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = position ? position->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  m_window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
  if (!m_window) throw WindowError(SdlFailure("the window cannot be opened"));
  m_context = SDL_GL_CreateContext(m_window);
  if (!m_context) {
    const std::string message = SdlFailure("no OpenGL 3.3 core context");
    SDL_DestroyWindow(m_window);
    throw WindowError(message);
  }
  SDL_GL_MakeCurrent(m_window, m_context);
  KeepDriverLoaded();
  m_offscreen = VideoDriver() == "offscreen";
}

DesktopWindow::~DesktopWindow() {
  SDL_GL_DeleteContext(m_context);
  SDL_DestroyWindow(m_window);
}

glm::ivec2 DesktopWindow::DrawableSize() const {
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(m_window, &size.x, &size.y);
  return size;
}

glm::ivec2 DesktopWindow::WindowSize() const {
  glm::ivec2 size{0};
  SDL_GetWindowSize(m_window, &size.x, &size.y);
  return size;
}

WindowPlacement DesktopWindow::Placement() const {
  WindowPlacement placement;
  SDL_GetWindowPosition(m_window, &placement.x, &placement.y);
  SDL_GetWindowSize(m_window, &placement.width, &placement.height);
  return placement;
}

bool DesktopWindow::FullScreen() const {
  return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void DesktopWindow::SetFullScreen(bool fullScreen) {
  SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool DesktopWindow::SyncToDisplay(int framesPerSecond) {
  if (framesPerSecond == m_syncedRate) return m_synced;
  m_syncedRate = framesPerSecond;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(m_window);
  const bool matches = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                       std::abs(mode.refresh_rate - framesPerSecond) <= 1;
  m_synced = matches && SDL_GL_SetSwapInterval(1) == 0;
  if (!m_synced) SDL_GL_SetSwapInterval(0);
  return m_synced;
}

void DesktopWindow::Present() const {
  SDL_GL_SwapWindow(m_window);
  // A swap of an offscreen surface shows nothing and so waits for nothing: frames drawn
  // faster than the software renderer finishes them would queue up without bound.
  if (m_offscreen) glFinish();
}

std::string DesktopWindow::VideoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "none";
}

std::string DesktopWindow::GlRenderer() const { return GlString(GL_RENDERER); }

std::string DesktopWindow::GlVersion() const { return GlString(GL_VERSION); }

}  // namespace engine::desktop
