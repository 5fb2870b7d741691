#pragma once
// A vertex buffer for geometry made on the CPU every frame (lines, UI quads and glyphs,
// particles, the sky's quad). Upload hands it the frame's vertices, which reach GL only
// when they differ from what the buffer already holds, so that geometry that stands
// still costs no upload; Draw draws a run of them. Vertices are runs of floats split
// into attributes 0, 1, 2...
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/desktop/gl_state.h"

namespace engine::desktop {

class StreamGeometry {
 public:
  // The float count of each attribute, in attribute order.
  StreamGeometry(GlState& gl, std::initializer_list<int> attributeSizes);
  ~StreamGeometry();
  StreamGeometry(const StreamGeometry&) = delete;
  StreamGeometry& operator=(const StreamGeometry&) = delete;

  // The vertices to draw from now on; floats' size is a multiple of the vertex size.
  void Upload(std::span<const float> floats);
  // Draws count of the vertices uploaded, from first on, as triangles.
  void Draw(GLint first, GLsizei count);
  // Uploads floats and draws them all.
  void DrawTriangles(std::span<const float> floats);
  // The floats of one vertex.
  int VertexFloats() const { return m_vertexFloats; }

 private:
  GlState& m_gl;
  GLuint m_vertexArray = 0;
  GLuint m_buffer = 0;
  int m_vertexFloats = 0;
  std::vector<float> m_held;  // what the buffer holds
};

}  // namespace engine::desktop
