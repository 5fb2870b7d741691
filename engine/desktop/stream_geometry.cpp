/*
 * Keeps one vertex array over one buffer of interleaved floats, with a CPU copy of the contents to
 * compare against. The constructor fixes the vertex layout once; Upload then replaces the data and
 * Draw issues a range of it.
 */
#include "engine/desktop/stream_geometry.h"

#include <cstdint>
#include <cstring>

namespace engine::desktop {

StreamGeometry::StreamGeometry(GlState& gl, std::initializer_list<int> attributeSizes) : m_gl(gl) {
  // The stride needs the whole sum before the first attribute is described: sizes {2, 2, 4} give 8
  // floats, so 32 bytes.
  for (int size : attributeSizes) m_vertexFloats += size;
  glGenVertexArrays(1, &m_vertexArray);
  glGenBuffers(1, &m_buffer);
  m_gl.BindVertexArray(m_vertexArray);
  m_gl.BindArrayBuffer(m_buffer);
  GLuint index = 0;
  std::uintptr_t offset = 0;
  const auto stride = static_cast<GLsizei>(m_vertexFloats * static_cast<int>(sizeof(float)));
  for (int size : attributeSizes) {
    glEnableVertexAttribArray(index);
    // This call also records the bound buffer in the vertex array, so Draw binds the vertex array
    // alone.
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    offset += static_cast<std::uintptr_t>(size) * sizeof(float);
    ++index;
  }
}

StreamGeometry::~StreamGeometry() {
  for (const GLuint name : {m_vertexArray, m_buffer}) m_gl.ForgetName(name);
  glDeleteBuffers(1, &m_buffer);
  glDeleteVertexArrays(1, &m_vertexArray);
}

void StreamGeometry::Upload(std::span<const float> floats) {
  // The bytes are compared, not the values: 0.0 against -0.0 uploads again, while an unchanged NaN
  // does not.
  if (floats.size() == m_held.size() &&
      (floats.empty() || std::memcmp(floats.data(), m_held.data(), floats.size_bytes()) == 0))
    return;
  m_held.assign(floats.begin(), floats.end());
  m_gl.BindArrayBuffer(m_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size_bytes()), floats.data(), GL_STREAM_DRAW);
}

void StreamGeometry::Draw(GLint first, GLsizei count) {
  if (count <= 0) return;
  m_gl.BindVertexArray(m_vertexArray);
  m_gl.DrawArrays(first, count);
}

void StreamGeometry::DrawTriangles(std::span<const float> floats) {
  Upload(floats);
  Draw(0, static_cast<GLsizei>(floats.size() / static_cast<std::size_t>(m_vertexFloats)));
}

}  // namespace engine::desktop
