#pragma once
// Draws line renderers as bands of their width in screen pixels. A line whose points
// are in its object's space and whose object sits on a UI canvas is a canvas line:
// its points are the canvas's reference units from its bottom-left corner, and it is
// drawn with that canvas. Every other line is in the world and seen through a camera;
// the width of a line in its object's space is scaled with the object.
#include <vector>

#include "engine/desktop/line_geometry.h"
#include "engine/desktop/shader_program.h"
#include "engine/desktop/stream_geometry.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/canvas.h"

namespace engine::desktop {

class LinePass {
 public:
  explicit LinePass(DrawStats& stats);

  // Each frame before any line: the window's size in pixels.
  void BeginFrame(int screenWidth, int screenHeight);
  // The world lines, depth-tested against the scene.
  void DrawWorldLines(const Camera& camera);
  // The canvas lines of canvas, on top of what is drawn.
  void DrawCanvasLines(const Canvas& canvas);

  // The canvas a line is drawn with, or nullptr for a world line.
  static const Canvas* CanvasOf(const LineRenderer& line);

 private:
  // Draws the band in m_triangles.
  void DrawBand(const Color& color);

  ShaderProgram m_shader;
  StreamGeometry m_geometry;
  glm::vec2 m_screen{1.0f};
  int m_stencilValue = 0;
  // One line's points and band at a time, kept for their storage.
  std::vector<LinePoint> m_points;
  std::vector<glm::vec3> m_triangles;
};

}  // namespace engine::desktop
