#pragma once
// A vertex buffer refilled for every draw, for geometry made each frame (lines, UI
// quads, glyphs). Vertices are runs of floats split into attributes 0, 1, 2...
#include <initializer_list>
#include <span>
#include "engine/desktop/draw_stats.h"
#include "engine/desktop/gl.h"

namespace engine::desktop {

class StreamGeometry {
 public:
  // The float count of each attribute, in attribute order; draws are counted in stats.
  StreamGeometry(DrawStats& stats, std::initializer_list<int> attributeSizes);
  ~StreamGeometry();
  StreamGeometry(const StreamGeometry&) = delete;
  StreamGeometry& operator=(const StreamGeometry&) = delete;

  // Draws floats as triangles; its size is a multiple of the vertex size.
  void DrawTriangles(std::span<const float> floats);

 private:
  DrawStats& m_stats;
  GLuint m_vertexArray = 0;
  GLuint m_buffer = 0;
  int m_vertexFloats = 0;
};

}  // namespace engine::desktop
