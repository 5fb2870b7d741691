#pragma once
// Triangle mesh data: vertex positions, one normal per vertex and a triangle list of
// vertex indices, three per triangle. Positions and normals are 32-bit floats.
//
// Facing: a triangle (a, b, c) faces the side that (b - a) x (c - a) points to, with
// the ordinary cross product (a.y*b.z - a.z*b.y, a.z*b.x - a.x*b.z, a.x*b.y - a.y*b.x).
// That side is its front. In the engine's left-handed, Y-up space the three vertices
// then appear clockwise to a viewer on the front side (and on screen, through any
// camera, with pixel y growing upwards). Solids are built with every front facing out.
//
// The bounds are derived from the vertices each time the vertices are set (or given
// with a generated mesh), and again on request (RecalculateBounds).
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render/bounds.h"

namespace engine {

class Mesh : public Asset {
 public:
  Mesh() = default;

  const std::vector<glm::vec3>& Vertices() const { return m_vertices; }
  // Replaces the positions and recomputes the bounds. std::invalid_argument when the
  // current triangles refer past the new vertex count (Clear first to rebuild a mesh).
  // Normals that no longer match the vertex count are dropped.
  void SetVertices(std::vector<glm::vec3> vertices);
  const std::vector<int>& Triangles() const { return m_triangles; }
  // std::invalid_argument unless the count is a multiple of 3 and every index names a vertex.
  void SetTriangles(std::vector<int> triangles);
  const std::vector<glm::vec3>& Normals() const { return m_normals; }
  // std::invalid_argument unless there is one normal per vertex (or none).
  void SetNormals(std::vector<glm::vec3> normals);

  // Rebuilds the whole mesh in place, for generators that write every element and follow
  // the extremes as they go (PointExtremes): the positions, the triangles and one normal
  // per vertex are sized to the given counts in the storage the mesh already holds, so
  // nothing is allocated while the counts stay within what it held before. `write`
  // receives the three spans (their old contents, zeros where they grew), must leave every
  // element as the mesh is to hold it (it may keep old contents it knows to be right, see
  // Version) and returns the positions' box. Only the index count is checked, as above;
  // the indices are taken as naming vertices and the box as the positions', so neither
  // is walked again. A rejected count or a failed allocation leaves the mesh as it was.
  template <typename Write>
  void Regenerate(std::size_t vertexCount, std::size_t indexCount, Write&& write);

  std::size_t VertexCount() const { return m_vertices.size(); }
  std::size_t TriangleCount() const { return m_triangles.size() / 3; }

  // Bounds in the mesh's own space.
  const Bounds& GetBounds() const { return m_bounds; }
  void RecalculateBounds();
  // Area-weighted vertex normals from the triangles' facing.
  void RecalculateNormals();
  void Clear();

  // Grows on every change, so that a drawing backend knows when to upload again.
  std::uint64_t Version() const { return m_version; }

  // An independent copy of the data, named after this mesh.
  std::shared_ptr<Mesh> Clone() const;

 private:
  void CheckIndexCount(std::size_t indices) const;
  void CheckNormalCount(std::size_t normals, std::size_t vertices) const;
  // Sizes the three vectors for Regenerate; throws before changing anything.
  void ResizeForRegenerate(std::size_t vertexCount, std::size_t indexCount);

  std::vector<glm::vec3> m_vertices;
  std::vector<int> m_triangles;
  std::vector<glm::vec3> m_normals;
  Bounds m_bounds;
  std::uint64_t m_version = 0;
};

template <typename Write>
void Mesh::Regenerate(std::size_t vertexCount, std::size_t indexCount, Write&& write) {
  // A writer that could throw would leave a half-written mesh behind.
  static_assert(
      std::is_nothrow_invocable_r_v<Bounds, Write&, std::span<glm::vec3>, std::span<int>, std::span<glm::vec3>>,
      "a mesh writer takes the positions, triangles and normals, returns their bounds and never throws");
  ResizeForRegenerate(vertexCount, indexCount);
  m_bounds = write(std::span<glm::vec3>(m_vertices), std::span<int>(m_triangles), std::span<glm::vec3>(m_normals));
  ++m_version;
}

}  // namespace engine
