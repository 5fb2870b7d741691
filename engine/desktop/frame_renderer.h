#pragma once
// Draws one frame of the current engine into the window: the world through the main
// camera (or a plain backdrop without one), its world lines, then every UI canvas.
#include <filesystem>

#include "engine/desktop/line_pass.h"
#include "engine/desktop/scene_pass.h"
#include "engine/desktop/ui_pass.h"

namespace engine::desktop {

class FrameRenderer {
 public:
  // Needs a current OpenGL 3.3 context. Throws FontError or ShaderError.
  FrameRenderer(const std::filesystem::path& fontFile, const std::filesystem::path& assetsDir);

  void Render(glm::ivec2 screen);

 private:
  ScenePass m_scene;
  LinePass m_lines;
  UIPass m_ui;
};

}  // namespace engine::desktop
