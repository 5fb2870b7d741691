#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/types.h"

namespace engine {

WINGLINE_REGISTER_COMPONENT(SkinnedMeshRenderer);

std::optional<Bounds> SkinnedMeshRenderer::LocalBounds() const {
  if (!m_sharedMesh) return std::nullopt;
  return m_sharedMesh->GetBounds();
}

}  // namespace engine
