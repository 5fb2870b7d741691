#include "engine/desktop/frame_renderer.h"

#include <cmath>

#include "engine/ui/ui_system.h"

namespace engine::desktop {

namespace {

// Behind the viewport of a camera that does not fill the window, and with no camera.
const Color BACKDROP{0.08f, 0.09f, 0.11f, 1.0f};

}  // namespace

FrameRenderer::FrameRenderer(const std::filesystem::path& fontFile, const std::filesystem::path& assetsDir)
    : m_ui(fontFile, assetsDir / "textures") {}

void FrameRenderer::Render(glm::ivec2 screen) {
  const int screenWidth = screen.x, screenHeight = screen.y;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screenWidth, screenHeight);
  glDepthMask(GL_TRUE);
  glClearColor(BACKDROP.r, BACKDROP.g, BACKDROP.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  m_lines.BeginFrame(screenWidth, screenHeight);
  m_ui.BeginFrame(screenWidth, screenHeight);

  if (const Camera* camera = Camera::Main().Get()) {
    const glm::vec4 rect = camera->PixelRect();
    const auto x = static_cast<GLint>(std::lround(rect.x)), y = static_cast<GLint>(std::lround(rect.y));
    const auto w = static_cast<GLsizei>(std::lround(rect.z)), h = static_cast<GLsizei>(std::lround(rect.w));
    if (w > 0 && h > 0) {
      glViewport(x, y, w, h);
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, w, h);
      m_scene.Draw(*camera);
      glDisable(GL_SCISSOR_TEST);
      glViewport(0, 0, screenWidth, screenHeight);
      m_lines.DrawWorldLines(*camera);
    }
  }
  if (UISystem* ui = UISystem::Find())
    for (const CanvasDrawList& list : ui->BuildDrawLists()) m_ui.Draw(list, m_lines);
}

}  // namespace engine::desktop
