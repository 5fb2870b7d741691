#include "game/wing/mesh_generator_line_2d.h"

#include <stdexcept>

#include "game/wing/mesh_generator_surface.h"

namespace {

constexpr glm::vec3 kRight{0.0f, 0.0f, -1.0f};

glm::vec3 Normalize(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

// The up vector the section takes at path point i: an end point's only segment's, or
// the mean of both neighbouring segments' at an inner point (not renormalised). The
// mean of the two offset points equals the offset along the mean vector, so both
// segments meeting there share these positions exactly.
glm::vec3 JointUp(const std::vector<glm::vec3>& up, std::size_t i) {
  if (i == 0) return up[1];
  if (i + 1 == up.size()) return up[i];
  return 0.5f * (up[i] + up[i + 1]);
}

// The section's points placed at point with the given up vector.
void PlaceSection(const std::vector<SectionPoint>& section, const glm::vec3& point, const glm::vec3& up,
                  std::vector<glm::vec3>& placed) {
  for (std::size_t j = 0; j < section.size(); ++j)
    placed[j] = point + section[j].localPosition.x * kRight + section[j].localPosition.y * up;
}

// One quad per segment and section edge, in that order: A0, B0 at the segment's start,
// A1, B1 at its end, with the section's normals as they stand. Each segment's quads
// are made in a small block and appended whole; the normals and the pattern of the
// triangles are the same block for every segment.
void AppendBands(const std::vector<SectionPoint>& section, const std::vector<glm::vec3>& path,
                 const std::vector<glm::vec3>& up, std::vector<glm::vec3>& vertices, std::vector<int>& triangles,
                 std::vector<glm::vec3>& normals) {
  const std::size_t edges = section.size() - 1;
  std::vector<glm::vec3> blockNormals;
  std::vector<int> blockPattern;
  for (std::size_t j = 0; j < edges; ++j) {
    const glm::vec3 a(section[j].localNormal, 0.0f);
    const glm::vec3 b(section[j + 1].localNormal, 0.0f);
    blockNormals.insert(blockNormals.end(), {a, b, a, b});
    const int k = static_cast<int>(4 * j);
    blockPattern.insert(blockPattern.end(), {k + 1, k + 2, k, k + 1, k + 3, k + 2});
  }
  std::vector<glm::vec3> blockVertices(4 * edges);
  std::vector<int> blockTriangles(blockPattern.size());

  std::vector<glm::vec3> start(section.size());
  std::vector<glm::vec3> end(section.size());
  PlaceSection(section, path[0], JointUp(up, 0), start);
  for (std::size_t s = 1; s < path.size(); ++s) {
    PlaceSection(section, path[s], JointUp(up, s), end);
    for (std::size_t j = 0; j < edges; ++j) {
      blockVertices[4 * j] = start[j];
      blockVertices[4 * j + 1] = start[j + 1];
      blockVertices[4 * j + 2] = end[j];
      blockVertices[4 * j + 3] = end[j + 1];
    }
    const int k = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i < blockPattern.size(); ++i) blockTriangles[i] = blockPattern[i] + k;
    vertices.insert(vertices.end(), blockVertices.begin(), blockVertices.end());
    normals.insert(normals.end(), blockNormals.begin(), blockNormals.end());
    triangles.insert(triangles.end(), blockTriangles.begin(), blockTriangles.end());
    std::swap(start, end);
  }
}

}  // namespace

std::size_t MeshGeneratorLine2D::VertexCount(std::size_t pathPoints, std::size_t sectionPoints) {
  if (pathPoints < 2) return 0;
  return 2 * sectionPoints + (sectionPoints >= 2 ? 4 * (sectionPoints - 1) * (pathPoints - 1) : 0);
}

std::size_t MeshGeneratorLine2D::TriangleIndexCount(std::size_t pathPoints, std::size_t sectionPoints) {
  if (pathPoints < 2) return 0;
  const std::size_t caps = sectionPoints >= 3 ? 2 * (sectionPoints - 2) : 0;
  const std::size_t bands = sectionPoints >= 2 ? 2 * (sectionPoints - 1) * (pathPoints - 1) : 0;
  return 3 * (caps + bands);
}

std::shared_ptr<engine::Mesh> MeshGeneratorLine2D::Generate(const std::vector<SectionPoint>& sectionPoints,
                                                            const std::vector<glm::vec3>& pointsPositions) {
  m_GeneratedMesh = std::make_shared<engine::Mesh>();
  m_VertexesIndexes.clear();
  const std::size_t n = pointsPositions.size();
  if (n < 2) throw std::out_of_range("a swept mesh needs a path of at least two points");
  const std::size_t l = sectionPoints.size();

  // forward[s] and up[s] belong to the segment from point s-1 to point s (index 0 unused).
  std::vector<glm::vec3> forward(n);
  std::vector<glm::vec3> up(n);
  for (std::size_t s = 1; s < n; ++s) {
    forward[s] = Normalize(pointsPositions[s] - pointsPositions[s - 1]);
    up[s] = Normalize(glm::cross(kRight, forward[s]));
  }

  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  std::vector<glm::vec3> normals;
  vertices.reserve(VertexCount(n, l));
  normals.reserve(VertexCount(n, l));
  triangles.reserve(TriangleIndexCount(n, l));

  MeshGeneratorSurface::Generate(sectionPoints, pointsPositions[0], kRight, up[1], -forward[1], 0, true, vertices,
                                 triangles, normals);

  if (l >= 2) AppendBands(sectionPoints, pointsPositions, up, vertices, triangles, normals);

  MeshGeneratorSurface::Generate(sectionPoints, pointsPositions[n - 1], kRight, up[n - 1], forward[n - 1],
                                 static_cast<int>(vertices.size()), false, vertices, triangles, normals);

  m_GeneratedMesh->SetVertices(std::move(vertices));
  m_GeneratedMesh->SetTriangles(std::move(triangles));
  m_GeneratedMesh->SetNormals(std::move(normals));
  return m_GeneratedMesh;
}
