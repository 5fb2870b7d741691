#pragma once
// Vertex and index buffers of the meshes being drawn, uploaded again when a mesh's
// version changes and let go once the mesh itself is gone.
#include <memory>
#include <unordered_map>

#include "engine/desktop/gl_state.h"

#include "engine/render/mesh.h"

namespace engine::desktop {

class GpuMesh {
 public:
  GpuMesh(GlState& gl, const Mesh& mesh);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Draw(GlState& gl) const;
  long TriangleCount() const { return m_indexCount / 3; }

 private:
  GlState& m_gl;
  GLuint m_vertexArray = 0;
  GLuint m_vertices = 0;
  GLuint m_indices = 0;
  GLsizei m_indexCount = 0;
};

class MeshCache {
 public:
  explicit MeshCache(GlState& gl) : m_gl(gl) {}

  // The buffers of mesh as it is now.
  const GpuMesh& Get(const std::shared_ptr<Mesh>& mesh);
  // Frees the buffers of meshes that no longer exist.
  void Prune();

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    std::uint64_t version = 0;
    std::unique_ptr<GpuMesh> buffers;
  };
  GlState& m_gl;
  std::unordered_map<const Mesh*, Entry> m_entries;
};

}  // namespace engine::desktop
