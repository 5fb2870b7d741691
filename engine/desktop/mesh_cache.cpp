/*
 * Copies meshes into GPU buffers and keeps them for drawing: MeshCache::Get finds or builds a
 * mesh's GpuMesh, whose Draw goes through GlState. Entries are keyed by the mesh's address but
 * hold it weakly, so the cache keeps no mesh alive. GL objects are made and deleted here directly,
 * so the context must be current whenever a GpuMesh is built or destroyed, Prune included.
 */
#include "engine/desktop/mesh_cache.h"

#include <cstddef>
#include <vector>

namespace engine::desktop {

namespace {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// Meshes without normals still shade: each vertex takes the area-weighted normal of
// the triangles around it, as Mesh::RecalculateNormals would give.
std::vector<glm::vec3> NormalsOf(const Mesh& mesh) {
  if (mesh.Normals().size() == mesh.VertexCount()) return mesh.Normals();
  std::vector<glm::vec3> normals(mesh.VertexCount(), glm::vec3(0.0f));
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
               c = static_cast<std::size_t>(t[i + 2]);
    // The cross product is twice the triangle's area long, which does the weighting: legs of 2 and
    // 3 at a right angle add a normal of length 6.
    const glm::vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  // A vertex in no triangle, or whose faces cancel out, keeps a zero normal rather than being
  // divided by zero.
  for (glm::vec3& n : normals)
    if (glm::length(n) > 0.0f) n = glm::normalize(n);
  return normals;
}

}  // namespace

GpuMesh::GpuMesh(GlState& gl, const Mesh& mesh) : m_gl(gl) {
  const std::vector<glm::vec3> normals = NormalsOf(mesh);
  std::vector<Vertex> vertices;
  vertices.reserve(mesh.VertexCount());
  for (std::size_t i = 0; i < mesh.VertexCount(); ++i) vertices.push_back({mesh.Vertices()[i], normals[i]});
  std::vector<GLuint> indices(mesh.Triangles().begin(), mesh.Triangles().end());
  m_indexCount = static_cast<GLsizei>(indices.size());

  glGenVertexArrays(1, &m_vertexArray);
  glGenBuffers(1, &m_vertices);
  glGenBuffers(1, &m_indices);
  // The vertex array is bound first because it records the index buffer and attribute layout set
  // below.
  gl.BindVertexArray(m_vertexArray);
  gl.BindArrayBuffer(m_vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
}

GpuMesh::~GpuMesh() {
  // Forgotten before deletion, since GL may reuse the names and a held one would then suppress a
  // needed bind. GlState holds no index buffer.
  for (const GLuint name : {m_vertexArray, m_vertices}) m_gl.ForgetName(name);
  glDeleteBuffers(1, &m_indices);
  glDeleteBuffers(1, &m_vertices);
  glDeleteVertexArrays(1, &m_vertexArray);
}

void GpuMesh::Draw(GlState& gl) const {
  if (m_indexCount == 0) return;
  gl.BindVertexArray(m_vertexArray);
  gl.DrawElements(m_indexCount);
}

const GpuMesh& MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  // Adds an empty entry for an unknown mesh; mesh must not be null, as it is dereferenced below.
  Entry& entry = m_entries[mesh.get()];
  // A new mesh at the address of a freed one must not reuse the old buffers.
  if (!entry.buffers || entry.mesh.lock() != mesh || entry.version != mesh->Version()) {
    entry.buffers = std::make_unique<GpuMesh>(m_gl, *mesh);
    entry.mesh = mesh;
    entry.version = mesh->Version();
  }
  return *entry.buffers;
}

void MeshCache::Prune() {
  std::erase_if(m_entries, [](const auto& item) { return item.second.mesh.expired(); });
}

}  // namespace engine::desktop
