#pragma once
// Sweeps a 2D cross-section along a polyline into a solid mesh: one band of quads per
// path segment and section edge, and a flat cap at each end. The section's right
// vector is fixed at (0, 0, -1); each segment's up vector is cross(right, forward), and
// inner joints take the mean of both neighbouring offsets without renormalising, so
// the section narrows at bends. Vertices are never shared between quads.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "game/wing/section_point.h"

class MeshGeneratorLine2D {
 public:
  MeshGeneratorLine2D() = default;

  // Builds, keeps and returns a new mesh. std::out_of_range for a path of fewer than
  // two points; m_GeneratedMesh then holds the new empty mesh.
  std::shared_ptr<engine::Mesh> Generate(const std::vector<SectionPoint>& sectionPoints,
                                         const std::vector<glm::vec3>& pointsPositions);
  // The same sweep written over `mesh` in place, in the storage it already holds (nothing
  // is allocated while it held as many vertices and triangles before); keeps and returns
  // it. std::out_of_range for a path of fewer than two points, the mesh left as it was.
  std::shared_ptr<engine::Mesh> Regenerate(const std::vector<SectionPoint>& sectionPoints,
                                           const std::vector<glm::vec3>& pointsPositions,
                                           std::shared_ptr<engine::Mesh> mesh);

  const std::shared_ptr<engine::Mesh>& GeneratedMesh() const { return m_GeneratedMesh; }

  // Vertex counts of a sweep of N path points with an L-point section.
  static std::size_t VertexCount(std::size_t pathPoints, std::size_t sectionPoints);
  static std::size_t TriangleIndexCount(std::size_t pathPoints, std::size_t sectionPoints);

 private:
  struct Vec3Less {
    bool operator()(const glm::vec3& a, const glm::vec3& b) const {
      if (a.x != b.x) return a.x < b.x;
      if (a.y != b.y) return a.y < b.y;
      return a.z < b.z;
    }
  };

  std::shared_ptr<engine::Mesh> m_GeneratedMesh;
  // Kept for vertex sharing; emptied by every Generate and never filled, since every
  // quad owns its vertices.
  std::map<glm::vec3, int, Vec3Less> m_VertexesIndexes;
};
