#include "engine/desktop/desktop_window.h"

#include <cstdlib>
#include <epoxy/gl.h>

namespace engine::desktop {

namespace {

std::string SdlFailure(const std::string& what) { return what + ": " + SDL_GetError(); }

const char* GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "unknown";
}

}  // namespace

DesktopWindow::DesktopWindow(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(SdlFailure("the video system cannot start"));
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!m_window) {
    const std::string message = SdlFailure("the window cannot be opened");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(message);
  }
  m_context = SDL_GL_CreateContext(m_window);
  if (!m_context) {
    const std::string message = SdlFailure("no OpenGL 3.3 core context");
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(message);
  }
  SDL_GL_MakeCurrent(m_window, m_context);
}

DesktopWindow::~DesktopWindow() {
  SDL_GL_DeleteContext(m_context);
  SDL_DestroyWindow(m_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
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

void DesktopWindow::Present() const { SDL_GL_SwapWindow(m_window); }

std::string DesktopWindow::VideoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "none";
}

std::string DesktopWindow::GlRenderer() const { return GlString(GL_RENDERER); }

std::string DesktopWindow::GlVersion() const { return GlString(GL_VERSION); }

}  // namespace engine::desktop
