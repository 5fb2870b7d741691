#include "game/wing/mesh_generator_line_2d.h"

#include <stdexcept>

#include "game/wing/mesh_generator_surface.h"

namespace {

constexpr glm::vec3 kRight{0.0f, 0.0f, -1.0f};

glm::vec3 Normalize(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

glm::vec3 Offset(const glm::vec3& point, const glm::vec3& up, const SectionPoint& section) {
  return point + section.localPosition.x * kRight + section.localPosition.y * up;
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

  for (std::size_t s = 1; s < n && l >= 2; ++s) {
    const glm::vec3& start = pointsPositions[s - 1];
    const glm::vec3& end = pointsPositions[s];
    for (std::size_t j = 0; j + 1 < l; ++j) {
      const SectionPoint& a = sectionPoints[j];
      const SectionPoint& b = sectionPoints[j + 1];
      glm::vec3 a0 = Offset(start, up[s], a);
      glm::vec3 b0 = Offset(start, up[s], b);
      if (s >= 2) {
        a0 = 0.5f * (a0 + Offset(start, up[s - 1], a));
        b0 = 0.5f * (b0 + Offset(start, up[s - 1], b));
      }
      glm::vec3 a1 = Offset(end, up[s], a);
      glm::vec3 b1 = Offset(end, up[s], b);
      if (s + 1 < n) {
        a1 = 0.5f * (a1 + Offset(end, up[s + 1], a));
        b1 = 0.5f * (b1 + Offset(end, up[s + 1], b));
      }
      const int k = static_cast<int>(vertices.size());
      vertices.insert(vertices.end(), {a0, b0, a1, b1});
      triangles.insert(triangles.end(), {k + 1, k + 2, k, k + 1, k + 3, k + 2});
      const glm::vec3 na(a.localNormal, 0.0f);
      const glm::vec3 nb(b.localNormal, 0.0f);
      normals.insert(normals.end(), {na, nb, na, nb});
    }
  }

  MeshGeneratorSurface::Generate(sectionPoints, pointsPositions[n - 1], kRight, up[n - 1], forward[n - 1],
                                 static_cast<int>(vertices.size()), false, vertices, triangles, normals);

  m_GeneratedMesh->SetVertices(std::move(vertices));
  m_GeneratedMesh->SetTriangles(std::move(triangles));
  m_GeneratedMesh->SetNormals(std::move(normals));
  return m_GeneratedMesh;
}
