#include "engine/desktop/frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.h"

namespace engine::desktop {

namespace {

// Behind the viewport of a camera that does not fill the window, and with no camera.
const Color BACKDROP{0.08f, 0.09f, 0.11f, 1.0f};
constexpr int WANTED_SAMPLES = 4;

}  // namespace

MultisampleTarget::MultisampleTarget(GlState& gl) : m_gl(gl) {
#ifdef __EMSCRIPTEN__
  // The page's canvas is multisampled itself (its context asks for antialiasing), and
  // WebGL blits a multisampled buffer only into one of the very same format.
  return;
#endif
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  m_samples = std::min(WANTED_SAMPLES, static_cast<int>(most));
  if (m_samples < 2) {
    m_samples = 0;
    return;
  }
  glGenFramebuffers(1, &m_framebuffer);
  glGenRenderbuffers(1, &m_colour);
  glGenRenderbuffers(1, &m_depthStencil);
}

MultisampleTarget::~MultisampleTarget() { Drop(); }

void MultisampleTarget::Drop() {
  if (m_samples == 0) return;
  m_gl.ForgetName(m_framebuffer);
  glDeleteRenderbuffers(1, &m_depthStencil);
  glDeleteRenderbuffers(1, &m_colour);
  glDeleteFramebuffers(1, &m_framebuffer);
  m_samples = 0;
}

GLuint MultisampleTarget::Bind(glm::ivec2 screen) {
  if (m_samples == 0) {
    m_gl.BindFramebuffer(0);
    return 0;
  }
  if (screen != m_size) {
    m_size = screen;
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, screen.x, screen.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH24_STENCIL8, screen.x, screen.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    m_gl.BindFramebuffer(m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    // A context that lists samples but cannot draw into them draws without.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      m_gl.BindFramebuffer(0);
      Drop();
      return 0;
    }
  }
  m_gl.BindFramebuffer(m_framebuffer);
  return m_framebuffer;
}

void MultisampleTarget::Resolve() {
  if (m_samples == 0) return;
  // The window's framebuffer for drawing, this target for reading: then the window's for both.
  m_gl.Set(GL_SCISSOR_TEST, false);
  m_gl.BindFramebuffer(0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
  glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

FrameRenderer::FrameRenderer(const std::filesystem::path& fontFile, const std::filesystem::path& assetsDir)
    : m_target(m_gl), m_scene(m_gl), m_lines(m_gl), m_ui(m_gl, fontFile, assetsDir / "textures") {}

void FrameRenderer::Render(glm::ivec2 screen) {
  const int screenWidth = screen.x, screenHeight = screen.y;
  // Other code may have used the context since the last frame.
  m_gl.Forget();
  m_gl.ResetStats();
  const Camera* camera = Camera::Main().Get();
  const GLuint target = m_target.Bind(screen);
  if (camera) m_scene.DrawShadows(*camera, target);
  m_gl.Set(GL_SCISSOR_TEST, false);
  m_gl.Viewport({0, 0, screenWidth, screenHeight});
  m_gl.DepthMask(true);
  glClearColor(BACKDROP.r, BACKDROP.g, BACKDROP.b, 1.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  m_lines.BeginFrame(screenWidth, screenHeight);
  m_ui.BeginFrame(screenWidth, screenHeight);

  if (camera) {
    const glm::vec4 rect = camera->PixelRect();
    const auto x = static_cast<GLint>(std::lround(rect.x)), y = static_cast<GLint>(std::lround(rect.y));
    const auto w = static_cast<GLsizei>(std::lround(rect.z)), h = static_cast<GLsizei>(std::lround(rect.w));
    if (w > 0 && h > 0) {
      m_gl.Viewport({x, y, w, h});
      m_gl.Set(GL_SCISSOR_TEST, true);
      m_gl.Scissor({x, y, w, h});
      m_scene.Draw(*camera);
      m_gl.Set(GL_SCISSOR_TEST, false);
      m_gl.Viewport({0, 0, screenWidth, screenHeight});
      m_lines.DrawWorldLines(*camera);
    }
  }
  m_scene.EndFrame();
  if (UISystem* ui = UISystem::Find()) m_ui.Draw(ui->BuildDrawLists(), m_lines);
  m_target.Resolve();
}

}  // namespace engine::desktop
