#include "engine/render/mesh_renderer.h"

#include "engine/core/types.h"
#include "engine/render/mesh_filter.h"

namespace engine {

WINGLINE_REGISTER_COMPONENT(MeshRenderer);

std::shared_ptr<Mesh> MeshRenderer::DisplayedMesh() const {
  const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  return filter ? filter->SharedMesh() : nullptr;
}

std::optional<Bounds> MeshRenderer::LocalBounds() const {
  const std::shared_ptr<Mesh> mesh = DisplayedMesh();
  if (!mesh) return std::nullopt;
  return mesh->GetBounds();
}

}  // namespace engine
