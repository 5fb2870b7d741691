#include "engine/render/mesh.h"

#include <algorithm>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/types.h"

namespace engine {

WINGLINE_REGISTER_ASSET(Mesh);

namespace {

// Branch-free so that the compiler can check many indices per instruction.
bool IndicesFit(const std::vector<int>& triangles, std::size_t vertexCount) {
  if (vertexCount > static_cast<std::size_t>(std::numeric_limits<int>::max())) vertexCount = std::numeric_limits<int>::max();
  const auto limit = static_cast<unsigned>(vertexCount);
  unsigned outside = 0;
  for (int index : triangles) outside |= static_cast<unsigned>(static_cast<unsigned>(index) >= limit);
  return outside == 0;
}

// Minimum and maximum of the positions. The floats are walked as one flat array,
// four vertices (twelve floats) at a time, so that twelve running extremes fill three
// vector registers; lane k holds component k % 3.
void PositionExtremes(const std::vector<glm::vec3>& vertices, glm::vec3& min, glm::vec3& max) {
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
  const float* f = &vertices.front().x;
  const std::size_t count = 3 * vertices.size();
  float lo[12];
  float hi[12];
  for (std::size_t k = 0; k < 12; ++k) lo[k] = hi[k] = f[k % 3];
  std::size_t i = 0;
#if defined(__SSE__)
  __m128 lo0 = _mm_loadu_ps(lo), lo1 = _mm_loadu_ps(lo + 4), lo2 = _mm_loadu_ps(lo + 8);
  __m128 hi0 = lo0, hi1 = lo1, hi2 = lo2;
  for (; i + 12 <= count; i += 12) {
    const __m128 a = _mm_loadu_ps(f + i), b = _mm_loadu_ps(f + i + 4), c = _mm_loadu_ps(f + i + 8);
    lo0 = _mm_min_ps(lo0, a);
    lo1 = _mm_min_ps(lo1, b);
    lo2 = _mm_min_ps(lo2, c);
    hi0 = _mm_max_ps(hi0, a);
    hi1 = _mm_max_ps(hi1, b);
    hi2 = _mm_max_ps(hi2, c);
  }
  _mm_storeu_ps(lo, lo0);
  _mm_storeu_ps(lo + 4, lo1);
  _mm_storeu_ps(lo + 8, lo2);
  _mm_storeu_ps(hi, hi0);
  _mm_storeu_ps(hi + 4, hi1);
  _mm_storeu_ps(hi + 8, hi2);
#endif
  min = max = {f[0], f[1], f[2]};
  for (std::size_t k = 0; k < 12; ++k) {
    const int axis = static_cast<int>(k % 3);
    min[axis] = std::min(min[axis], lo[k]);
    max[axis] = std::max(max[axis], hi[k]);
  }
  for (; i < count; ++i) {
    const int axis = static_cast<int>(i % 3);
    min[axis] = std::min(min[axis], f[i]);
    max[axis] = std::max(max[axis], f[i]);
  }
}

}  // namespace

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
  if (!IndicesFit(m_triangles, vertices.size()))
    throw std::invalid_argument("mesh '" + Name() + "': the triangles refer past the new " +
                                std::to_string(vertices.size()) + " vertices; clear the mesh first");
  m_vertices = std::move(vertices);
  if (m_normals.size() != m_vertices.size()) m_normals.clear();
  RecalculateBounds();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
  if (triangles.size() % 3 != 0)
    throw std::invalid_argument("mesh '" + Name() + "': " + std::to_string(triangles.size()) +
                                " triangle indices is not a multiple of 3");
  if (!IndicesFit(triangles, m_vertices.size()))
    throw std::invalid_argument("mesh '" + Name() + "': a triangle index is outside the " +
                                std::to_string(m_vertices.size()) + " vertices");
  m_triangles = std::move(triangles);
  ++m_version;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  if (!normals.empty() && normals.size() != m_vertices.size())
    throw std::invalid_argument("mesh '" + Name() + "': " + std::to_string(normals.size()) + " normals for " +
                                std::to_string(m_vertices.size()) + " vertices");
  m_normals = std::move(normals);
  ++m_version;
}

void Mesh::RecalculateBounds() {
  if (m_vertices.empty()) {
    m_bounds = Bounds();
  } else {
    glm::vec3 min;
    glm::vec3 max;
    PositionExtremes(m_vertices, min, max);
    m_bounds = Bounds::FromMinMax(min, max);
  }
  ++m_version;
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> normals(m_vertices.size(), glm::vec3(0.0f));
  for (std::size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
    const int a = m_triangles[t], b = m_triangles[t + 1], c = m_triangles[t + 2];
    // The cross product's length is twice the area, which weights the sum.
    const glm::vec3 facing = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
    normals[a] += facing;
    normals[b] += facing;
    normals[c] += facing;
  }
  for (glm::vec3& n : normals) {
    const float length = glm::length(n);
    n = length > 1e-12f ? n / length : glm::vec3(0.0f);
  }
  m_normals = std::move(normals);
  ++m_version;
}

void Mesh::Clear() {
  m_vertices.clear();
  m_triangles.clear();
  m_normals.clear();
  RecalculateBounds();
}

std::shared_ptr<Mesh> Mesh::Clone() const {
  auto copy = std::make_shared<Mesh>();
  copy->SetName(Name());
  copy->m_vertices = m_vertices;
  copy->m_triangles = m_triangles;
  copy->m_normals = m_normals;
  copy->m_bounds = m_bounds;
  return copy;
}

}  // namespace engine
