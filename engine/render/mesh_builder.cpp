/*
 * Gathers positions, normals and indices in three lists that Build moves into a new mesh;
 * AddTriangle checks nothing, so a bad index only shows up there, as an exception from
 * SetTriangles.
 */
#include "engine/render/mesh_builder.h"

namespace engine {

int MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal) {
  m_vertices.push_back(position);
  m_normals.push_back(normal);
  return static_cast<int>(m_vertices.size()) - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c) { m_triangles.insert(m_triangles.end(), {a, b, c}); }

void MeshBuilder::AddFacet(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 cross = glm::cross(b - a, c - a);
  // Coinciding corners or corners on one line give a zero cross product, which normalize would
  // turn into NaN.
  if (glm::length(cross) <= 0.0f) return;
  const glm::vec3 normal = glm::normalize(cross);
  const int first = AddVertex(a, normal);
  AddVertex(b, normal);
  AddVertex(c, normal);
  AddTriangle(first, first + 1, first + 2);
}

void MeshBuilder::AddFacetQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
  AddFacet(a, b, c);
  AddFacet(a, c, d);
}

std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetName(name);
  mesh->SetVertices(std::move(m_vertices));
  // Positions must already be in place, since triangles and normals are checked against the mesh's
  // vertex count.
  mesh->SetTriangles(std::move(m_triangles));
  mesh->SetNormals(std::move(m_normals));
  m_vertices.clear();
  m_normals.clear();
  m_triangles.clear();
  return mesh;
}

}  // namespace engine
