/*
 * Holds a mesh's vertices, triangle indices and normals and keeps them consistent: the setters
 * check their input before they store it, so a rejected call leaves the mesh as it was. Vertices
 * go in before the triangles that index them, and normals must match the vertex count or be empty.
 * The setters, the recalculations and Clear raise m_version, directly or through
 * RecalculateBounds; ResizeForRegenerate leaves version and bounds alone.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Branch-free, with signed comparisons only, so that the compiler checks several
// indices per instruction even where the vector unit has no unsigned comparison.
bool IndicesFit(const std::vector<int>& triangles, std::size_t vertexCount) {
  // Vertex counts above the int range are capped, as a plain cast could turn them negative.
  const int limit = static_cast<int>(std::min<std::size_t>(vertexCount, std::numeric_limits<int>::max()));
  int outside = 0;
  for (int index : triangles) outside |= static_cast<int>(index < 0) | static_cast<int>(index >= limit);
  return outside == 0;
}

}  // namespace

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
  if (!IndicesFit(m_triangles, vertices.size()))
    throw std::invalid_argument("mesh '" + Name() + "': the triangles refer past the new " +
                                std::to_string(vertices.size()) + " vertices; clear the mesh first");
  m_vertices = std::move(vertices);
  // Normals are kept when the count still matches, even if the points moved; RecalculateNormals
  // makes them follow.
  if (m_normals.size() != m_vertices.size()) m_normals.clear();
  RecalculateBounds();
}

void Mesh::CheckIndexCount(std::size_t indices) const {
  if (indices % 3 != 0)
    throw std::invalid_argument("mesh '" + Name() + "': " + std::to_string(indices) +
                                " triangle indices is not a multiple of 3");
}

void Mesh::CheckNormalCount(std::size_t normals, std::size_t vertices) const {
  if (normals != 0 && normals != vertices)
    throw std::invalid_argument("mesh '" + Name() + "': " + std::to_string(normals) + " normals for " +
                                std::to_string(vertices) + " vertices");
}

void Mesh::SetTriangles(std::vector<int> triangles) {
  CheckIndexCount(triangles.size());
  if (!IndicesFit(triangles, m_vertices.size()))
    throw std::invalid_argument("mesh '" + Name() + "': a triangle index is outside the " +
                                std::to_string(m_vertices.size()) + " vertices");
  m_triangles = std::move(triangles);
  ++m_version;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  CheckNormalCount(normals.size(), m_vertices.size());
  m_normals = std::move(normals);
  ++m_version;
}

void Mesh::ResizeForRegenerate(std::size_t vertexCount, std::size_t indexCount) {
  CheckIndexCount(indexCount);
  // Room first, so that a failed allocation leaves every count as it was; resizing
  // within the capacity then neither allocates nor throws.
  m_vertices.reserve(vertexCount);
  m_triangles.reserve(indexCount);
  m_normals.reserve(vertexCount);
  m_vertices.resize(vertexCount);
  m_triangles.resize(indexCount);
  m_normals.resize(vertexCount);
}

void Mesh::RecalculateBounds() {
  PointExtremes extremes;
  extremes.Add(m_vertices.data(), m_vertices.size());
  m_bounds = extremes.ToBounds();
  ++m_version;
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> normals(m_vertices.size(), glm::vec3(0.0f));
  // Written as t + 2 < size because size - 2 would wrap around on an empty mesh.
  for (std::size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
    const int a = m_triangles[t], b = m_triangles[t + 1], c = m_triangles[t + 2];
    // The cross product's length is twice the area, which weights the sum.
    const glm::vec3 facing = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
    // A face of area 2 adds a vector of length 4, one of area 0.5 a vector of length 1, so large
    // faces pull a shared normal more.
    normals[a] += facing;
    normals[b] += facing;
    normals[c] += facing;
  }
  for (glm::vec3& n : normals) {
    const float length = glm::length(n);
    // Vertices that no triangle uses, or whose faces cancel out, get a zero normal instead of a
    // division by zero.
    n = length > 1e-12f ? n / length : glm::vec3(0.0f);
  }
  m_normals = std::move(normals);
  ++m_version;
}

void Mesh::Clear() {
  m_vertices.clear();
  m_triangles.clear();
  m_normals.clear();
  // With no points left this gives the empty box and raises the version.
  RecalculateBounds();
}

std::shared_ptr<Mesh> Mesh::Clone() const {
  // The version is not copied, so it cannot be compared between a mesh and its clone.
  auto copy = std::make_shared<Mesh>();
  copy->SetName(Name());
  copy->m_vertices = m_vertices;
  copy->m_triangles = m_triangles;
  copy->m_normals = m_normals;
  copy->m_bounds = m_bounds;
  return copy;
}

}  // namespace engine
