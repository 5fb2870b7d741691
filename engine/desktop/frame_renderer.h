#pragma once
// Draws one frame of the current engine into the window: the sun's shadows, the world
// through the main camera (or a plain backdrop without one), its world lines, then
// every UI canvas. Where the context offers it, the frame is drawn 4x multisampled
// and resolved into the window's framebuffer at the end.
#include <filesystem>

#include "engine/desktop/gl_state.h"
#include "engine/desktop/line_pass.h"
#include "engine/desktop/scene_pass.h"
#include "engine/desktop/ui_pass.h"

namespace engine::desktop {

// A multisampled colour, depth and stencil target of the screen's size.
class MultisampleTarget {
 public:
  explicit MultisampleTarget(GlState& gl);
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // The framebuffer to draw the frame into: this target at the screen's size, or the
  // window's own (0) where the context has no multisampling.
  GLuint Bind(glm::ivec2 screen);
  // Copies what was drawn into the window's framebuffer, which stays bound.
  void Resolve();
  int Samples() const { return m_samples; }

 private:
  void Drop();

  GlState& m_gl;
  int m_samples = 0;
  glm::ivec2 m_size{0};
  GLuint m_framebuffer = 0;
  GLuint m_colour = 0;
  GLuint m_depthStencil = 0;
};

class FrameRenderer {
 public:
  // Needs a current OpenGL 3.3 context. Throws FontError or ShaderError.
  FrameRenderer(const std::filesystem::path& fontFile, const std::filesystem::path& assetsDir);

  void Render(glm::ivec2 screen);
  // The draw calls and triangles of the last frame rendered.
  const DrawStats& LastFrame() const { return m_gl.Stats(); }
  // Samples per pixel of the frames drawn (0: not multisampled).
  int Samples() const { return m_target.Samples(); }

 private:
  GlState m_gl;
  MultisampleTarget m_target;
  ScenePass m_scene;
  LinePass m_lines;
  UIPass m_ui;
};

}  // namespace engine::desktop
