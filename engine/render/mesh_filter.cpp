/*
 * Hands out a shared mesh until GetMesh replaces it with a private copy; the filter owns its mesh
 * only while both pointers name the same one.
 */
#include "engine/render/mesh_filter.h"

#include "engine/core/scene_object.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  if (mesh != m_ownMesh) m_ownMesh = nullptr;
  m_sharedMesh = std::move(mesh);
}

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
  if (HasOwnMesh()) return m_ownMesh;
  if (!Owner().IsLive()) return m_sharedMesh;
  m_ownMesh = m_sharedMesh ? m_sharedMesh->Clone() : std::make_shared<Mesh>();
  m_sharedMesh = m_ownMesh;
  return m_ownMesh;
}

std::shared_ptr<Mesh> MeshFilter::UnsharedOwnMesh() const {
  // Shown and owned, the mesh is held twice by this filter alone.
  return HasOwnMesh() && m_ownMesh.use_count() == 2 ? m_ownMesh : nullptr;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
  m_ownMesh = mesh;
  m_sharedMesh = std::move(mesh);
}

}  // namespace engine
