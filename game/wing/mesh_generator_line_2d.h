#pragma once
// Sweeps a 2D cross-section along a polyline into a solid mesh: one band of quads per
// path segment and section edge, and a flat cap at each end. The section's right
// vector is fixed at (0, 0, -1); each segment's up vector is cross(right, forward), and
// inner joints take the mean of both neighbouring offsets without renormalising, so
// the section narrows at bends. Vertices are never shared between quads.
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "game/wing/section_point.h"

// What a sweep left in a mesh: which mesh (by instance id, never reused), its version
// right after the sweep, the section and the number of path segments. A segment's band
// normals and triangles depend only on the section and the segment's place, so a later
// sweep of an equal section over the same mesh, unchanged since (every change to a mesh
// grows its version), finds them already written for the segments both sweeps have.
class SweptMesh {
 public:
  // The segments whose band normals and triangles `mesh` holds as a sweep of `section`
  // writes them: 0 unless this record's sweep wrote this mesh with a section of the same
  // bits and nothing changed the mesh since.
  std::size_t KeptSegments(const engine::Mesh& mesh, const std::vector<SectionPoint>& section) const;
  // Records a sweep of `segments` path segments just written over `mesh`.
  void Record(const engine::Mesh& mesh, const std::vector<SectionPoint>& section, std::size_t segments);
  // Room to record a section of this many points, so that recording allocates nothing.
  void Reserve(std::size_t sectionPoints) { m_section.reserve(sectionPoints); }
  // Whether the last recorded sweep was over `mesh`, whatever became of it since.
  bool Wrote(const engine::Mesh& mesh) const { return m_meshId == mesh.InstanceId(); }

 private:
  // Instance ids start at 1: 0 names no mesh.
  std::uint64_t m_meshId = 0;
  std::uint64_t m_version = 0;
  std::vector<SectionPoint> m_section;
  std::size_t m_segments = 0;
};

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
  // The same, writing only what differs from the sweep `last` recorded over `mesh` (all of
  // it when that was another mesh, another section, or the mesh changed since); the same
  // mesh comes out. `last` then records this sweep; a short path leaves it as it was.
  std::shared_ptr<engine::Mesh> Regenerate(const std::vector<SectionPoint>& sectionPoints,
                                           const std::vector<glm::vec3>& pointsPositions,
                                           std::shared_ptr<engine::Mesh> mesh, SweptMesh& last);

  const std::shared_ptr<engine::Mesh>& GeneratedMesh() const { return m_GeneratedMesh; }

  // Whether sweeps may use eight-lane vectors where the processor has them (the default).
  // Without, they use four lanes, and write the same bits; for comparing the two.
  static void AllowEightLanes(bool allowed);
  static bool EightLanesAllowed();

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

  std::shared_ptr<engine::Mesh> Sweep(const std::vector<SectionPoint>& sectionPoints,
                                      const std::vector<glm::vec3>& pointsPositions, std::shared_ptr<engine::Mesh> mesh,
                                      SweptMesh* last);

  std::shared_ptr<engine::Mesh> m_GeneratedMesh;
  // Kept for vertex sharing; emptied by every Generate and never filled, since every
  // quad owns its vertices.
  std::map<glm::vec3, int, Vec3Less> m_VertexesIndexes;
};
