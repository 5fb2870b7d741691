#pragma once
// A vertex buffer refilled for every draw, for geometry made each frame (lines, UI
// quads, glyphs). Vertices are runs of floats split into attributes 0, 1, 2...
#include "engine/desktop/gl.h"
#include <initializer_list>
#include <span>

namespace engine::desktop {

class StreamGeometry {
 public:
  // The float count of each attribute, in attribute order.
  explicit StreamGeometry(std::initializer_list<int> attributeSizes);
  ~StreamGeometry();
  StreamGeometry(const StreamGeometry&) = delete;
  StreamGeometry& operator=(const StreamGeometry&) = delete;

  // Draws floats as triangles; its size is a multiple of the vertex size.
  void DrawTriangles(std::span<const float> floats);

 private:
  GLuint m_vertexArray = 0;
  GLuint m_buffer = 0;
  int m_vertexFloats = 0;
};

}  // namespace engine::desktop
