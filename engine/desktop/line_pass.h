#pragma once
// Draws line renderers as bands of their width in screen pixels. A line whose points
// are in its object's space and whose object sits on a UI canvas is a canvas line:
// its points are the canvas's reference units from its bottom-left corner, and it is
// drawn with that canvas. Every other line is in the world and seen through a camera;
// the width of a line in its object's space is scaled with the object.
#include <memory>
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
  explicit LinePass(GlState& gl);

  // Each frame before any line: the window's size in pixels. The frame's stencil has
  // been cleared to 0.
  void BeginFrame(int screenWidth, int screenHeight);
  // The world lines, depth-tested against the scene.
  void DrawWorldLines(const Camera& camera);
  // The canvas lines of canvas, on top of what is drawn.
  void DrawCanvasLines(const Canvas& canvas);

  // The canvas a line is drawn with, or nullptr for a world line.
  static const Canvas* CanvasOf(const LineRenderer& line);

 private:
  // The bands of the world's lines (no canvas) or of one canvas's, in one buffer that
  // is uploaded again only when one of them changes.
  struct LineSet {
    const Canvas* canvas;
    std::unique_ptr<StreamGeometry> bands;
    bool drawn;  // in the frame under way
  };
  // One line's band among them: its vertices and its colour.
  struct Band {
    GLint first;
    GLsizei count;
    Color color;
  };
  // Adds the band in m_triangles to the set being gathered.
  void AddBand(const Color& color);
  // Draws the gathered bands with the set of canvas.
  void DrawBands(const Canvas* canvas);

  GlState& m_gl;
  ShaderProgram m_shader;
  std::vector<LineSet> m_sets;
  glm::vec2 m_screen{1.0f};
  int m_stencilValue = 0;
  // Kept for their storage: one line's points and band at a time, and the set's
  // vertices and bands.
  std::vector<LinePoint> m_points;
  std::vector<glm::vec3> m_triangles;
  std::vector<float> m_floats;
  std::vector<Band> m_bands;
};

}  // namespace engine::desktop
