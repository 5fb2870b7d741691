#include "engine/desktop/stream_geometry.h"

#include <cstdint>

namespace engine::desktop {

StreamGeometry::StreamGeometry(DrawStats& stats, std::initializer_list<int> attributeSizes) : m_stats(stats) {
  for (int size : attributeSizes) m_vertexFloats += size;
  glGenVertexArrays(1, &m_vertexArray);
  glGenBuffers(1, &m_buffer);
  glBindVertexArray(m_vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
  GLuint index = 0;
  std::uintptr_t offset = 0;
  const auto stride = static_cast<GLsizei>(m_vertexFloats * static_cast<int>(sizeof(float)));
  for (int size : attributeSizes) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    offset += static_cast<std::uintptr_t>(size) * sizeof(float);
    ++index;
  }
  glBindVertexArray(0);
}

StreamGeometry::~StreamGeometry() {
  glDeleteBuffers(1, &m_buffer);
  glDeleteVertexArrays(1, &m_vertexArray);
}

void StreamGeometry::DrawTriangles(std::span<const float> floats) {
  const auto vertices = static_cast<GLsizei>(floats.size() / static_cast<std::size_t>(m_vertexFloats));
  if (vertices == 0) return;
  glBindVertexArray(m_vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size() * sizeof(float)), floats.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, vertices);
  m_stats.Count(vertices / 3);
  glBindVertexArray(0);
}

}  // namespace engine::desktop
