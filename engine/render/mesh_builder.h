#pragma once
// Collects the vertices, normals and triangles of a mesh made in code and hands them to
// a new mesh at the end. Shared vertices give smooth shading; facets, with vertices of
// their own and their face's normal, give the crisp low-poly look.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class MeshBuilder {
 public:
  // The new vertex's index.
  int AddVertex(const glm::vec3& position, const glm::vec3& normal);
  void AddTriangle(int a, int b, int c);
  // A triangle of its own facing where (b - a) x (c - a) points; nothing when degenerate.
  void AddFacet(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
  // The quad a, b, c, d in order round its front, as two facets.
  void AddFacetQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
  std::size_t VertexCount() const { return m_vertices.size(); }
  // The mesh of everything added; the builder is empty afterwards.
  std::shared_ptr<Mesh> Build(const std::string& name);

 private:
  std::vector<glm::vec3> m_vertices;
  std::vector<glm::vec3> m_normals;
  std::vector<int> m_triangles;
};

}  // namespace engine
