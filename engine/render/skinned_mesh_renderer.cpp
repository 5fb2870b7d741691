/*
 * Takes the local bounds from the shared mesh, or none without one.
 */
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

std::optional<Bounds> SkinnedMeshRenderer::LocalBounds() const {
  if (!m_sharedMesh) return std::nullopt;
  return m_sharedMesh->GetBounds();
}

}  // namespace engine
