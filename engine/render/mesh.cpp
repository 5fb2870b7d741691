#include "engine/render/mesh.h"

#include <stdexcept>
#include <string>

#include "engine/core/types.h"

namespace engine {

WINGLINE_REGISTER_ASSET(Mesh);

namespace {

bool IndicesFit(const std::vector<int>& triangles, std::size_t vertexCount) {
  for (int index : triangles)
    if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) return false;
  return true;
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
    glm::vec3 min = m_vertices.front();
    glm::vec3 max = min;
    for (const glm::vec3& v : m_vertices) {
      min = glm::min(min, v);
      max = glm::max(max, v);
    }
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
